/*
 * Picks the operator's or the packaged file at each call and turns it into the configuration, the
 * help document or an encoded record. FirstSound walks the candidates, and the parser given to it
 * rejects a file by throwing. Only the guide is indispensable: Guide throws when neither copy will
 * do, while the others fall back to a default record. Configuration reads the guide and the patch
 * too, so it also fails without a guide.
 */
#include "server/web/documents.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/records/file_records.h"
#include "core/records/resource.h"
#include "core/storage/encoding.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/numbers.h"
#include "engine/base/utf8.h"

namespace quorvel::server {
namespace {

constexpr std::string_view kLanguages[] = {"cn", "en", "jap", "kor"};
constexpr std::string_view kVersionMark = "version ", kLanguageMark = "language ", kTopicMark = "== ";

// The first of the files that exists and that `parse` accepts.
template <typename Value>
std::optional<Value> FirstSound(std::initializer_list<Path> files, Value (*parse)(std::string_view)) {
  // The order of the list is the order of preference. An absent file is skipped without a log
  // line, and only a std::runtime_error counts as a rejection; any other exception leaves the
  // function.
  for (const Path& file : files) {
    try {
      if (const std::optional<std::string> text = ReadFile(file)) return parse(*text);
    } catch (const std::runtime_error& error) {
      LogWarning(Format("{0} is passed over: {1}", file.string(), error.what()));
    }
  }
  return std::nullopt;
}

// "version N", then topics, each a line "== Title" and its text. A line "language cn" (or en, jap, kor) says in which
// language the topics after it are written; the guide lists them under "languages", so that each player reads his own.
Json ParseGuide(std::string_view source) {
  // A byte order mark left in place would keep the first line from starting with the version mark.
  std::istringstream lines{std::string(WithoutByteOrderMark(source))};
  std::string line, title;
  std::getline(lines, line);
  // A missing mark and an unreadable number both become 0, which the next check refuses together
  // with real values below 1.
  const int version = line.starts_with(kVersionMark) ? ParseNumber(line.substr(kVersionMark.size())).value_or(0) : 0;
  if (version < 1) throw std::runtime_error("its first line must be \"version N\", from 1");

  Json guide = {{"version", version}};
  std::string language;
  while (std::getline(lines, line)) {
    // A language line with an unknown name is no switch: it falls through and is kept as text of
    // the current topic. A valid one leaves `title` alone, so text before the next heading still
    // joins the topic above.
    if (line.starts_with(kLanguageMark) &&
        std::ranges::find(kLanguages, line.substr(kLanguageMark.size())) != std::end(kLanguages)) {
      language = line.substr(kLanguageMark.size());
      // The list is made only once, so a guide may return to a language later and add to its
      // topics.
      if (!guide["languages"].contains(language)) guide["languages"][language] = Json::array();
    } else if (line.starts_with(kTopicMark)) {
      title = line.substr(kTopicMark.size());
      // The guide's own keys share this object with the titles, so a topic called "version" is
      // refused like a repeated one. The throw rejects the whole file, not just the topic.
      if (guide.contains(title)) throw std::runtime_error("the title " + title + " is taken");
      if (!language.empty()) guide["languages"][language].push_back(title);
      // "== Battle" followed by "Attack." ends as {"Battle": {"Battle": "Attack.\n"}}. Lines
      // before the first heading are dropped.
      guide[title][title] = "";  // the game shows a topic as headings with their texts
    } else if (!title.empty()) {
      guide[title][title].get_ref<std::string&>() += line + '\n';
    }
  }
  return guide;
}

Json Guide(const Path& data_dir, const Path& packaged) {
  const std::optional<Json> guide = FirstSound({data_dir / "guide.txt", packaged / "guide.txt"}, ParseGuide);
  if (!guide) throw std::runtime_error("there is no guide in " + packaged.string());
  return *guide;
}

// Decodes only to let a bad document throw; the result is discarded and the file's own text is
// passed on unchanged.
template <class Record>
std::string Checked(std::string_view document) {
  DecodeRecord<Record>(document);
  return std::string(document);
}

template <class Record>
std::string StoredOrEmpty(const Path& file) {
  // The fallback is an encoded default record and not an empty string, so that Configuration can
  // decode what Patch returns in either case.
  return FirstSound({file}, Checked<Record>).value_or(EncodeRecord(Record()));
}

}  // namespace

ServerCfg Documents::Configuration(std::string_view language) const {
  const auto known = std::ranges::find(kLanguages, language);
  // The file name is built from the fixed list and not from the caller's text: "kor" gives
  // config_kor.json, "fr" gives config_en.json.
  const std::string name = Format("config_{0}.json", std::string(known == std::end(kLanguages) ? "en" : *known));
  // The operator's file for the language wins over his common config.json, and that one over the
  // packaged file for the language.
  ServerCfg cfg = FirstSound({data_dir_ / name, data_dir_ / "config.json", packaged_ / name}, FromJson<ServerCfg>)
                      .value_or(ServerCfg());
  // Set after loading, so these two replace whatever the configuration file says about them.
  cfg.docs = ServerDocs{Guide(data_dir_, packaged_)["version"]};
  cfg.patch = PatchInfo{DecodeRecord<DataPatch>(Patch()).version};
  return cfg;
}

std::string Documents::HelpDocument() const { return WriteJson(Guide(data_dir_, packaged_)); }

std::string Documents::Patch() const { return StoredOrEmpty<DataPatch>(data_dir_ / "patch.dat"); }

std::string Documents::PlayerOfficers() const { return StoredOrEmpty<DataPlayerHero>(data_dir_ / "playerheros.dat"); }

}  // namespace quorvel::server
