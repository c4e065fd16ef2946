#pragma once

#include "ui/toolkit/message_boxes.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/talk.h"

namespace quorvel {

// A layer with a scene's shared dialogs, where code without wiring of its own, such as a story's script, finds them.
// A scene adds it last, so that they lie on top.
class Refs : public Node {
 public:
  Refs();
  ~Refs() override;

  // Null in a scene that has none.
  static Refs* Instance() { return m_instance; }

  ui_sysinfo& m_sysinfo;
  ui_talk& m_talk;
  ui_msgbox& m_msgbox;
  ui_confirm& m_confirm;

  static constexpr Color m_gold_green = theme::kJade;
  static constexpr Color m_cmd_yellow = theme::kGold;

 private:
  static inline Refs* m_instance = nullptr;
};

enum class NUQ_COLOR { GOLD_GREEN = 0, CMD_YELLOW = 1 };

struct ui_nuqtext {
  static std::string ToText(NUQ_COLOR col, const std::string& text);
};

// Rich text in one colour.
std::string ColourText(Color color, const std::string& text);

}  // namespace quorvel
