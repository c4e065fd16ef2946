#include "drivers/tour/tour.h"

#include "core/services/preference.h"
#include "engine/base/format.h"
#include "engine/canvas/painter.h"

namespace quorvel {
namespace {

GameOptions InLanguage(GameOptions options, const std::string& language) {
  options.system_language = language == "jp" ? "ja" : language == "kr" ? "ko" : language;
  return options;
}

}  // namespace

std::map<std::string, TourRoute::Walk>& TourRoute::All() {
  static std::map<std::string, Walk> routes;
  return routes;
}

Tour::Tour(TourPass& pass, GameOptions options)
    : GameDriver(InLanguage(std::move(options), pass.language)), pass_(pass) {
  Boot();
  using enum DeviceHelper::ORIENTATION;
  Preference::SetScreenOrientation(pass.portrait ? PORTRAIT : LANDSCAPE);
  Frames();
}

Tour::~Tour() { ReadLog("the end"); }

std::string Tour::FullName(const std::string& screen) const {
  return Format("{0}-{1}-{2}", screen, pass_.portrait ? "portrait" : "landscape", pass_.language);
}

Tour& Tour::Look(const std::string& screen) {
  Frames().Until([&] { return !stage().Covering(); });
  if (pass_.out.empty()) {
    Painter::Paint(stage());
  } else {
    SaveFrame(pass_.out / (FullName(screen) + ".png"));
  }
  for (const std::string& fault : LayoutFaults()) pass_.findings.push_back(FullName(screen) + ": " + fault);
  ReadLog(screen);
  ++pass_.screens;
  return *this;
}

void Tour::ReadLog(const std::string& screen) {
  std::vector<std::string> lines = log.errors;
  std::ranges::copy_if(log.warnings, std::back_inserter(lines), ReportsSomethingMissing);
  for (const std::string& line : lines) pass_.findings.push_back(FullName(screen) + ": " + line);
  log.Clear();
}

}  // namespace quorvel
