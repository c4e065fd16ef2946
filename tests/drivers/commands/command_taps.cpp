/*
 * Turns a line of short steps into taps on the campaign scene. Each word is resolved to a city
 * marker, an officer's row or a control, and a couple of frames run before the next word is looked
 * at. BackOut and EnterTurn both end when a button of the command bar can be tapped, which serves
 * as the sign that the scene is ready for a new line of steps.
 */
#include "drivers/commands/command_taps.h"

#include <iterator>
#include <sstream>

#include "campaign/rules/entry_reason.h"
#include "core/store/datacenter.h"
#include "ui/toolkit/table_view.h"
#include "ui/views/campaign/campaign_map.h"

namespace quorvel {
namespace {

constexpr const char* kBarButton = "command_bar/domestic";

void TapCity(GameDriver& game, int id) {
  const std::string marker = Format("map/city_{0}", id);
  auto& map = dynamic_cast<l1_ui_map&>(*game.stage().Canvas().Find("map"));
  // A map still gliding would carry the marker away from the tapped spot, so the map must rest
  // both before the marker is tested and before it is tapped.
  game.Until([&] { return !map.AutoScrolling(); });
  if (!game.CanTap(marker)) map.ScrollingToCity(id);
  game.Until([&] { return !map.AutoScrolling(); }).Tap(marker);
}

void TapOfficer(GameDriver& game, int id) {
  game.UntilShown("pickers/list").Frames();
  auto& table = game.Get<ui_listv3>("pickers/list");
  for (;;) {
    // Inactive cells are skipped, and the first visible row whose text contains the officer's name
    // is taken, so a name contained in another may match the wrong row.
    for (Node* row : table.m_ui_cells) {
      const std::string path = "list/" + row->name;
      if (row->ActiveSelf() && game.TextOf(path).find(CurrentStory().GetHero(id)->Name()) != std::string::npos) {
        game.Tap(path);
        return;
      }
    }
    // The end is tested after the visible rows, so the last stretch is searched too. The search
    // goes downward from the current scroll position and does not return to rows above it.
    if (table.m_slider_v->Value() >= table.m_slider_v->Max()) throw game.Failure(Format("no row for officer {0}", id));
    game.Wheel(table.CanvasRect().Centre(), -1);
  }
}

}  // namespace

std::vector<std::string> SplitSteps(const std::string& steps) {
  std::istringstream words(steps);
  // Any run of whitespace separates steps, so a control's path cannot contain a space, and an
  // empty line gives no steps.
  return {std::istream_iterator<std::string>(words), {}};
}

void PlaySteps(GameDriver& game, const std::string& steps) {
  for (const std::string& step : SplitSteps(steps)) {
    if (step.starts_with('@')) {
      // The rest of the word must begin with a number, or the conversion throws.
      TapCity(game, std::stoi(step.substr(1)));
    } else if (step.starts_with('#')) {
      TapOfficer(game, std::stoi(step.substr(1)));
    } else {
      game.Tap(step);
    }
    game.Frames(2);
  }
}

void BackOut(GameDriver& game) {
  game.Until([&] {
    for (const char* way_out : {"confirm/back", "list/back", "calc/back", "back", "yesno/no"}) {
      if (!game.CanTap(way_out)) continue;
      game.Tap(way_out);
      // One tap per poll: the next poll looks at the new screen from the top of the list, and the
      // bar counts only when no way out is left.
      return false;
    }
    return game.CanTap(kBarButton);
  });
}

void EnterTurn(GameDriver& game, int faction, int commands) {
  DataStory& story = CurrentStory();
  story.GetGroup(faction)->isplayer = true;
  story.player.groupid = faction;
  story.player.cmdnum = commands;
  // The faction, its commands and the kind of entry must be in place before the scene loads.
  CampaignEntry::m_interrupt = L1_INTERRUPT::LOAD;
  game.stage().LoadSceneNow("l1map");
  game.Until([&] {
    if (game.CanTap("confirm/back")) game.Tap("confirm/back");
    if (game.CanTap("talk")) game.Tap("talk");
    return game.CanTap(kBarButton);
  });
}

}  // namespace quorvel
