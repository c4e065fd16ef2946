#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "multiplayer/wire/protocol.h"
#include "ui/views/battle/battle_screen.h"

// The panels of the networked battle. Their fixed Chinese texts are the same in every language.
namespace quorvel {

// The bar above the field: city, days left, the turn's countdown, whose turn it is, the sky and both sides' soldiers.
class l2_ui_MP_info : public Node {
 public:
  l2_ui_MP_info();

  void Init();
  void SetCityName(std::string name) { m_text_cityname.text = std::move(name); }
  void SetTimeRemain(int days);
  // Starts the countdown; it stops by itself at zero, and nothing is sent then.
  void SetTurnRemain(int seconds);
  void SetTurnTime(int seconds);
  void StopTurnRemain();
  // Stops the countdown where it stands.
  void HoldTurnRemain() { timers.Cancel("countdown"); }
  void SetShibing(int attacker, int defender);
  // Outside 1 to 4 the icon stays as it is.
  void SetWeather(int weather);
  void SetWindDir(int wind);
  void SetCurPlayerName(std::string name) { m_text_curplayer.text = std::move(name); }

  Text &m_text_attacker1shibing, &m_text_defender1shibing, &m_text_cityname, &m_text_timeremain, &m_text_turnremain,
      &m_text_curplayer;
  Image &m_image_weather, &m_image_winddir;
  int m_turnremain = 0;

 private:
  void TurnRemainTimer();
};

// A veil over the whole screen with one line, while the battle is being joined or left.
class ui_status : public Image {
 public:
  ui_status();
  void Show(std::string text);
  void Close() { SetActive(false); }

  Text& m_text;
};

// The line of the bar below.
class ui_bottom_info {
 public:
  explicit ui_bottom_info(Text& line) : m_text(line) {}
  void Show(std::string text) { m_text.text = std::move(text); }

  Text& m_text;
};

// An army's officer and figures. It hides itself after three seconds.
class ui_mp_armyinfo : public Row {
 public:
  ui_mp_armyinfo();
  void Show(const DataArmy& army);
  void Close() { SetActive(false); }

  ui_headimg& m_image_head;
  Text &m_text_name, &m_text_owner, &m_text_zhenxingname, &m_text_wu, &m_text_zhi, &m_text_tili, &m_text_qili;
  std::array<Text*, 6> m_text_skills{};
  Text &m_text_shibing, &m_text_shangbing;
};

// A cell's terrain and place. It hides itself after two seconds.
class ui_mp_terrian : public Column {
 public:
  ui_mp_terrian();
  // Terrain codes outside 0 to 8 count as none.
  void Show(int terrain, GRIDXY xy);
  void Close() { SetActive(false); }

  Image& m_image_terrian;
  Text &m_text_terrian, &m_text_xy;
};

using PlayerMap = std::map<int, std::unique_ptr<DataMultiPlayer>>;

// The four seats with each participant's name, state and troops.
class ui_mp_detail : public Dialog {
 public:
  ui_mp_detail();
  void Show(const PlayerMap& players, const std::string& current);
  // Nothing for a slot above 3.
  void SetPlayerInfo(int pos, const DataMultiPlayer& player);
  void Close() { Dismiss(); }

  Button& m_btn_ok;
  std::array<Text*, kSeats> m_text_nickname{}, m_text_shibing{}, m_text_shangbing{}, m_text_status{};
  Text& m_cur_player;
};

// What the end of a networked battle says beneath its picture: who won, how, and what each side lost.
struct BattleSummary {
  struct Side {
    int first = 0;  // soldiers and wounded when the battle was first shown
    int left = 0, wounded = 0, armies = 0, armies_lost = 0;
    int Fallen() const { return std::max(first - left - wounded, 0); }
  };
  bool win = false;  // for this player
  bool attackers_won = false;
  std::string winners;              // the winning side's players
  std::optional<BattleEnd> ending;  // when the field shows it
  int days = 0;                     // the battle's length
  Side attacker, defender;
};

// Victory or defeat with the battle's report, until OK is pressed.
class ui_mp_battlers : public Image {
 public:
  ui_mp_battlers();
  void Show(const BattleSummary& summary);
  void Close() { SetActive(false); }

  Button& m_btn_ok;
  Image& m_image_rs;
  Text &m_text_winner, &m_text_ending;
  bool Clicked = false;

 private:
  static constexpr int kLines = 5;
  std::array<Text*, kLines> attacker_{}, defender_{};
};

// The side mark of the bar and the boards, in the player's language.
Text& AddSideMark(Node& parent, bool attacker, float size);

// The slot of a participant on the players board: the attackers first, each side's second player after its first.
int SeatSlot(const DataMultiPlayer& player);

}  // namespace quorvel
