/*
 * Boots the game for one pass and checks the screens that a route brings up. Look waits for a
 * cover to go, draws or saves the frame, gathers layout faults and words in the wrong script, and
 * then drains the log. What it finds goes into the pass, prefixed with the screen's full name. The
 * pass is held by reference and must outlive the tour, since the destructor still writes to it.
 */
#include "drivers/tour/tour.h"

#include "core/services/preference.h"
#include "core/services/release_version.h"
#include "core/store/datacenter.h"
#include "engine/base/format.h"
#include "engine/canvas/painter.h"

namespace quorvel {
namespace {

// Words of Latin letters that every language shows: the game's name, the release tag after its version, and the
// symbols of sizes, which go with their numbers.
const std::set<std::string> kSharedWords = {"Quorvel", ReleaseVersion::exver, "KB", "MB", "GB"};

GameOptions InLanguage(GameOptions options, const std::string& language) {
  options.system_language = language == "jp" ? "ja" : language == "kr" ? "ko" : language;
  return options;
}

}  // namespace

std::string ServerLanguage(const std::string& language) {
  const std::string codes[] = {LANGUAGE::CN, LANGUAGE::EN, LANGUAGE::JAP, LANGUAGE::KOR};
  // The position found here indexes `codes`, so both lists must keep the same order: "jp" stands
  // at 2 and gives LANGUAGE::JAP.
  const auto found = std::ranges::find(kTourLanguages, language);
  if (found == kTourLanguages.end()) throw std::invalid_argument("no language " + language);
  return codes[found - kTourLanguages.begin()];
}

std::map<std::string, TourRoute::Walk>& TourRoute::All() {
  static std::map<std::string, Walk> routes;
  return routes;
}

Tour::Tour(TourPass& pass, GameOptions options)
    : GameDriver(InLanguage(std::move(options), pass.language)), pass_(pass) {
  // The member `log` exists before this body runs, so errors logged while booting are reported
  // with the first screen.
  Boot();
  using enum DeviceHelper::ORIENTATION;
  Preference::SetScreenOrientation(pass.portrait ? PORTRAIT : LANDSCAPE);
  Frames();
}

// Members are destroyed after this body, so `log` can still be read for what came after the last
// Look.
Tour::~Tour() { ReadLog("the end"); }

std::string Tour::FullName(const std::string& screen) const {
  return Format("{0}-{1}-{2}", screen, pass_.portrait ? "portrait" : "landscape", pass_.language);
}

Tour& Tour::Look(const std::string& screen, Readers readers) {
  Frames().Until([&] { return !stage().Covering(); });
  if (pass_.out.empty()) {
    Painter::Paint(stage());
  } else {
    SaveFrame(pass_.out / (FullName(screen) + ".png"));
  }
  std::vector<std::string> faults = LayoutFaults();
  if (readers == Readers::Players) {
    std::set<std::string> names = RecordNames();
    // Japanese is written with Han characters too.
    if (pass_.language == "en" || pass_.language == "kr")
      std::ranges::move(HanOutside(names), std::back_inserter(faults));
    // Korean gets both checks, English only the one for Han, Chinese and Japanese only the one for
    // Latin.
    if (pass_.language != "en") {
      names.insert(kSharedWords.begin(), kSharedWords.end());
      std::ranges::move(LatinOutside(names), std::back_inserter(faults));
    }
  }
  for (const std::string& fault : faults) pass_.findings.push_back(FullName(screen) + ": " + fault);
  ReadLog(screen);
  ++pass_.screens;
  return *this;
}

std::set<std::string> Tour::RecordNames() const {
  std::set<std::string> names = pass_.outside_names;
  // Without a datacenter there are no records to read, and only the route's own names count.
  if (!Datacenter::Initialized()) return names;
  const Datacenter& store = Datacenter::Instance();
  const auto add_officers = [&](const RecordTable<DataHero>& officers) {
    for (const DataHero* officer : officers) names.insert(officer->Name());
  };
  const auto add_story = [&](const DataStory* story) {
    if (!story) return;
    add_officers(story->heros);
    for (const DataCity* city : story->cities) names.insert(city->Name());
    for (const DataItem* item : story->items) names.insert(item->Name());
    names.insert(LANG::phrase(story->info.title));
  };
  add_story(store.CurStory.get());
  for (const auto& [sid, story] : store.m_storylist) add_story(story.get());
  for (const auto& save : store.m_saves) add_story(save.get());
  add_officers(store.m_customHeros.heros);
  add_officers(store.m_playerheros.heros);
  return names;
}

void Tour::ReadLog(const std::string& screen) {
  // Errors all count, but warnings only if they report something missing.
  std::vector<std::string> lines = log.errors;
  std::ranges::copy_if(log.warnings, std::back_inserter(lines), ReportsSomethingMissing);
  for (const std::string& line : lines) pass_.findings.push_back(FullName(screen) + ": " + line);
  // Without this the next screen would report the same lines again.
  log.Clear();
}

}  // namespace quorvel
