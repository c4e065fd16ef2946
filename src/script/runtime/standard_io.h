#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "script/runtime/value.h"

namespace quorvel::script {

// Receives what scripts print.
class IStandardOutputListener {
 public:
  virtual ~IStandardOutputListener() = default;
  virtual void WriteLine(const std::string& line) = 0;
  virtual void Write(const Value& value) = 0;
};

// Answers `__stdin__` and `__stdinln__`. This one, the default, is always at the end of input: a game has no console.
class IStandardInputProvider {
 public:
  virtual ~IStandardInputProvider() = default;
  virtual std::uint8_t Read() { return 0; }
  virtual std::optional<std::string> ReadLine() { return std::nullopt; }
};

struct NativeAdapter {
  // Writes "[JS]:" and the text to the engine log.
  static void Log(std::string_view text);
};

}  // namespace quorvel::script
