#pragma once

#include "core/records/battle.h"
#include "ui/toolkit/notices.h"

namespace quorvel {

// Shows a war between two computer factions while it is fought out.
class ui_simwar : public Dialog {
 public:
  explicit ui_simwar(ui_sysinfo& system_line);

  // Ends when the war is decided; the outcome is then in the linked record.
  Task<> SimWar(DataBattle& battle);
  void Close() { Dismiss(); }

 private:
  struct Side {
    Text* lord;
    Text* soldiers;
    Bar* strength;
    int total = 0;
  };

  Side AddSide(const std::string& side, Color color);
  void Refresh(const DataBattle& battle);

  ui_sysinfo& system_line_;
  Text& m_time_remain;
  Side attacker_, defender_;
};

}  // namespace quorvel
