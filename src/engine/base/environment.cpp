/*
 * Reads environment variables and derives the data folder from them.
 */
#include "engine/base/environment.h"

#include <cstdlib>

namespace quorvel {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

Path DefaultDataFolder(const std::string& application) {
  const Path chosen = Environment("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored like an unset one, leaving $HOME/.local/share.
  return (chosen.is_absolute() ? chosen : Path(Environment("HOME")) / ".local/share") / application;
}

}  // namespace quorvel
