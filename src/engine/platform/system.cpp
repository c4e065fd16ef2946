/*
 * Answers questions about the user's system and opens web pages. Pages go to the browser or, while
 * one is set, to a receiver shared by the whole program.
 */
#include "engine/platform/system.h"

#include <SDL_misc.h>
#include <ifaddrs.h>
#include <net/if.h>

#include "engine/base/engine_log.h"
#include "engine/base/environment.h"

namespace quorvel {
namespace {

std::function<void(const std::string&)> page_receiver;

}  // namespace

std::string SystemLanguage() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string locale = Environment(name);
    // Cuts at the first separator: "zh_CN.UTF-8" gives "zh", and the list "de:en" gives "de".
    // "C.UTF-8" gives "C", which counts as English. An empty result moves on to the next variable.
    const std::string language = locale.substr(0, locale.find_first_of("_.:@-"));
    if (!language.empty()) return language == "C" || language == "POSIX" ? "en" : language;
  }
  return "en";
}

bool NetworkReachable() {
  ifaddrs* interfaces = nullptr;
  if (::getifaddrs(&interfaces) != 0) return false;
  bool up = false;
  for (const ifaddrs* at = interfaces; at; at = at->ifa_next) up |= (at->ifa_flags & IFF_UP) != 0;
  ::freeifaddrs(interfaces);
  return up;
}

bool OpenPage(const std::string& url) {
  // Checked before the receiver is looked at, so diverted pages obey the same rule.
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    LogWarning("refused to open a page that is not http or https");
    return false;
  }
  // SDL hands the address to the desktop's opener as one argument, without a shell.
  if (!page_receiver) return SDL_OpenURL(url.c_str()) == 0;
  page_receiver(url);
  return true;
}

void DivertPages(std::function<void(const std::string&)> receiver) { page_receiver = std::move(receiver); }

}  // namespace quorvel
