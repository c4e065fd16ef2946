#pragma once

#include "script/runtime/value.h"

namespace quorvel::script {

// `String.format`: fills `{index[,width][:style]}` with text forms. Numbers take the styles of the engine's `Format`
// and pictures such as "00" and "#,##0.0#". A malformed pattern or a missing value is a `HostError`.
Text FormatComposite(std::u16string_view pattern, Arguments values);

}  // namespace quorvel::script
