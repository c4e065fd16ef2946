#include "app/wiring.h"

namespace quorvel {

void WireGame([[maybe_unused]] Stage& stage) {}

}  // namespace quorvel
