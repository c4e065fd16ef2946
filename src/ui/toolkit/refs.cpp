/*
 * Registers a scene's shared dialogs under one static pointer and wraps text in colour tags.
 */
#include "ui/toolkit/refs.h"

namespace quorvel {

Refs::Refs()
    : m_sysinfo(Add<ui_sysinfo>("sysinfo")),
      m_talk(Add<ui_talk>("talk")),
      m_msgbox(Add<ui_msgbox>("msgbox")),
      m_confirm(Add<ui_confirm>("confirm")) {
  Fill();
  m_instance = this;
}

Refs::~Refs() {
  // A new scene's layer may register before the old one is destroyed; the comparison keeps the
  // newer pointer from being cleared.
  if (m_instance == this) m_instance = nullptr;
}

std::string ColourText(Color color, const std::string& text) {
  return Format("<color=#{0:X8}>{1}</color>", color.ToRgba(), text);
}

std::string ui_nuqtext::ToText(NUQ_COLOR col, const std::string& text) {
  // Any value but the two named colours gives white.
  if (col == NUQ_COLOR::GOLD_GREEN) return ColourText(Refs::m_gold_green, text);
  return ColourText(col == NUQ_COLOR::CMD_YELLOW ? Refs::m_cmd_yellow : kWhite, text);
}

}  // namespace quorvel
