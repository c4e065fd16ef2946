#pragma once

#include <functional>
#include <string>

#include "engine/base/files.h"

namespace quorvel {

// The user's language as its two letters, such as "zh" or "en"; "en" when none is set.
std::string SystemLanguage();

// Whether any network interface is up; the loopback counts, since the game's server may be on this machine.
bool NetworkReachable();

// Opens a page in the user's browser. Anything but an http or https address is logged and refused.
bool OpenPage(const std::string& url);

// Receives the pages in place of the browser; null restores it.
void DivertPages(std::function<void(const std::string& url)> receiver);

}  // namespace quorvel
