#pragma once

#include <string>

#include "engine/base/files.h"

namespace quorvel {

// A variable of the environment; empty when it is not set.
std::string Environment(const char* name);

// The application's folder under the XDG data folder.
Path DefaultDataFolder(const std::string& application);

}  // namespace quorvel
