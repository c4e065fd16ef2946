#pragma once

#include "engine/scene/stage.h"

namespace quorvel {

// The one place where the layers meet: registers every scene after the boot and every template, and fills the
// interfaces through which a lower layer calls up, such as `Datacenter::CreateContent`.
void WireGame(Stage& stage);

}  // namespace quorvel
