#pragma once

#include <string>

#include "script/runtime/conversions.h"
#include "script/runtime/errors.h"

// The arguments of the functions that the game gives to scripts. A missing or unfit one fails the call.
namespace quorvel::script {

inline const Value& Argument(Arguments args, std::size_t index) {
  if (index >= args.size()) throw HostError("Argument " + std::to_string(index + 1) + " is missing.");
  return args[index];
}

inline int IdArgument(Arguments args, std::size_t index) { return ConvertToInt32(Argument(args, index)); }

inline std::string TextArgument(Arguments args, std::size_t index) { return ToText(Argument(args, index)).Utf8(); }

}  // namespace quorvel::script
