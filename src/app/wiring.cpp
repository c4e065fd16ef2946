#include "app/wiring.h"

#include "ui/toolkit/info_panels.h"

namespace quorvel {

void WireGame(Stage& stage) { RegisterToolkitTemplates(stage); }

}  // namespace quorvel
