/*
 * Passes log text on to the engine log at information level.
 */
#include "script/runtime/standard_io.h"

#include "engine/base/engine_log.h"

namespace quorvel::script {

void NativeAdapter::Log(std::string_view text) { LogInfo("[JS]:" + std::string(text)); }

}  // namespace quorvel::script
