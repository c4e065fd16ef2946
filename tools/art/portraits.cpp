/*
 * Collects a set of traits for every face number, draws the "portrait" part with each, and encodes
 * the pack faces as one record. Traits are layered: blank or default ones first, then those from
 * officers.csv, then single overrides from faces.csv.
 */
#include "art/portraits.h"

#include <algorithm>

#include "art/proofs.h"
#include "core/records/file_records.h"
#include "core/records/resource.h"
#include "core/storage/encoding.h"
#include "sources/source_table.h"

namespace quorvel::art {
namespace {

constexpr int kOfficerFaces = 500;  // drawn whether or not an officer has the number, for the officer editor
constexpr int kFirstSpeaker = 500, kLastSpeaker = 507;
constexpr int kLastOfficer = 999;
// A pack's face overrides the packaged one of the same number, so the pack keeps clear of those.
constexpr int kFirstPackFace = 1000;
constexpr int kPackFaces = 48;
constexpr int kOneWomanIn = 4;
constexpr double kWidth = 64, kHeight = 80;
constexpr double kPackScale = 2;  // a pack holds PNG files; this matches the usual window
constexpr int kYoungestAge = 18, kHermitAge = 68, kLadyAge = 24;

bool Has(const std::vector<std::string>& words, std::string_view word) {
  return std::ranges::find(words, word) != words.end();
}

// One portrait serves every story, so it shows the officer a third of the way through his career.
Variables RosterTraits(const SourceRow& officer) {
  const auto career = officer.Words("career");
  const auto temper = officer.Words("temper");
  const std::string& calling = officer.Text("calling");
  // Born in 160, first active in 190 and dead in 220, he is shown at 190 + 30 / 3 - 160 = 40. A
  // debut before the age of 18 is moved up to it, and a death that reads as 0 adds no years.
  const int born = std::stoi(officer.Text("born"));
  const int debut = std::max(career.empty() ? 0 : std::stoi(career.front()), born + kYoungestAge);
  int age = debut + std::max(0, std::atoi(officer.Cell("died").c_str()) - debut) / 3 - born;
  if (calling == "hermit") age = std::max(age, kHermitAge);
  if (calling == "lady") age = kLadyAge;
  return {{"sex", officer.Text("sex")},
          {"calling", calling},
          {"age", ToText(age)},
          {"house", career.empty() ? "" : career.back().substr(career.back().find(':') + 1)},
          {"fierce", ToText(Has(temper, "rash") || Has(temper, "cruel"))},
          {"gentle", ToText(Has(temper, "kind") || Has(temper, "timid"))}};
}

}  // namespace

void DrawPortraits(const Studio& studio, const Path& content, Pictures& pictures) {
  std::map<int, Variables> cast;
  for (int id = 0; id < kOfficerFaces; ++id) cast[id] = {};
  // Every fourth pack face is a woman, starting with number 1003: 12 of the 48.
  for (int i = 0; i < kPackFaces; ++i) cast[kFirstPackFace + i] = {{"sex", (i + 1) % kOneWomanIn == 0 ? "f" : "m"}};
  for (const SourceRow& officer : ReadSourceTable(content / "officers.csv")) {
    const int id = officer.Number("id", 1, kLastOfficer);
    if (id >= kFirstSpeaker && id <= kLastSpeaker) throw ArtError("officers.csv: no officer takes a speaker's face");
    // Replaces the blank entry whole, so this loop must run before the overrides below.
    cast[id] = RosterTraits(officer);
  }
  for (const SourceRow& chosen : ReadSourceTable(content / "art/faces.csv")) {
    // Indexing creates a missing entry, so a row here is enough to give a number a face, including
    // a speaker's.
    Variables& traits = cast[chosen.Number("id", 0, kLastOfficer)];
    for (const std::string& trait : chosen.Words("traits")) {
      const size_t equals = trait.find('=');
      if (equals == std::string::npos) throw ArtError("faces.csv: '" + trait + "' is not name=value");
      traits[trait.substr(0, equals)] = trait.substr(equals + 1);
    }
  }
  for (auto& [id, traits] : cast) {
    // Set last, so the seed is the face's own number even if faces.csv names another.
    traits["seed"] = ToText(id);
    pictures[(id < kFirstPackFace ? "face/" : "pack/") + ToText(id)] =
        studio.DrawPart("portrait", traits, kWidth, kHeight);
  }
}

std::string EncodePortraitPack(const Pictures& pictures) {
  DataResPack pack{.rid = 1, .app = "quorvel", .title = "Portraits", .ver = 1, .author = "Quorvel"};
  for (int id = kFirstPackFace; id < kFirstPackFace + kPackFaces; ++id) {
    // at() throws if a pack face is missing, so `pictures` must have been through DrawPortraits.
    pack.faces[id] = std::string(pngbase_head) + Base64encode(EncodePng(pictures.at("pack/" + ToText(id)), kPackScale));
  }
  return EncodeRecord(pack);
}

}  // namespace quorvel::art
