/*
 * Lists the published stories of the folders and reads again only those whose files changed.
 * Stories compares the stamps of each story and its details with `cache_`, and has TryStory read
 * what differs. ReadStory checks the story and fills its entry, which ReadDetails may then amend;
 * an error from either becomes a log line and an empty result. The pointers handed out lead into
 * `cache_`, so a new call must wait until their users are done.
 */
#include "server/web/story_shelf.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "core/records/story.h"
#include "core/storage/encoding.h"
#include "core/storage/install.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel::server {
namespace {

// The path is taken by value, so only this copy changes: "a.dat" gives "a.json".
Path DetailsPath(Path story) { return story.replace_extension(".json"); }

std::string ReadOrThrow(const Path& path) {
  std::optional<std::string> text = ReadFile(path);
  if (!text) throw std::runtime_error("cannot read " + path.filename().string());
  return std::move(*text);
}

STORY_PUBLIC_STATE VisibilityNamed(const std::string& name) {
  if (name == "public") return STORY_PUBLIC_STATE::PUBLIC;
  if (name == "hidden") return STORY_PUBLIC_STATE::HIDE;
  if (name == "announced") return STORY_PUBLIC_STATE::PRE;
  throw std::runtime_error("its visibility must be public, hidden or announced");
}

// Strict, since a slip of the pen must not give a guarded story away.
void ReadDetails(const Path& path, PublishedStory& story) {
  const Json details = ParseJson(ReadOrThrow(path));
  if (!details.is_object()) throw std::runtime_error("its details must be a JSON object");
  for (const auto& [key, value] : details.items()) {
    if (!value.is_string()) throw std::runtime_error("each of its details must be a text");
    const std::string text = value;
    if (key == "author") {
      story.entry.auth = text;
    } else if (key == "visibility") {
      story.entry.pub = VisibilityNamed(text);
    } else if (key == "code") {
      story.code = text;
    } else {
      // Ignoring an unknown key would be risky: with "Code" written for "code" the story would
      // have no code and open to all.
      throw std::runtime_error("its details may only be author, visibility and code");
    }
  }
}

PublishedStory ReadStory(const Path& path) {
  // The file is kept in its encoded form, and the size in the entry is that of this form; decoding
  // serves only to read the fields.
  PublishedStory published{.file = ReadOrThrow(path), .updated = std::filesystem::last_write_time(path)};
  DataStory story;
  ReadJson(decode(published.file), story);
  // A sid equal to the bound is refused as well.
  if (story.sid <= kBuiltInStories || !story.info.custory) {
    throw std::runtime_error(Format("it needs a sid above {0} and custory set", kBuiltInStories));
  }
  published.entry = {.sid = story.sid,
                     .title = story.info.title,
                     .version = story.info.version,
                     .syear = story.info.year,
                     .smonth = story.info.month,
                     .description = story.info.content,
                     .size = static_cast<int>(published.file.size()),
                     .reqminexver = story.info.reqminver,
                     .pub = STORY_PUBLIC_STATE::PUBLIC};
  // Must follow the assignment of `entry`, which would wipe the author and visibility set here.
  // Without a details file the story stays public and has no code.
  if (std::filesystem::exists(DetailsPath(path))) ReadDetails(DetailsPath(path), published);
  return published;
}

std::optional<PublishedStory> TryStory(const Path& path) {
  try {
    return ReadStory(path);
  } catch (const std::runtime_error& error) {
    // The empty result is cached like a story, so a faulty file is logged once for each change and
    // not at every call.
    LogWarning(Format("{0} is not published: {1}", path.string(), error.what()));
    return std::nullopt;
  }
}

}  // namespace

bool PublishedStory::OpensWith(std::string_view offered) const {
  // The sizes are compared first because sodium_memcmp takes a single length for both. It runs in
  // constant time, so the duration does not tell how much of a guess was right.
  return code.empty() ||
         (offered.size() == code.size() && sodium_memcmp(offered.data(), code.data(), code.size()) == 0);
}

std::map<int, const PublishedStory*> StoryShelf::Stories() {
  // Entries are moved back one by one as their files are found; those of deleted files stay in
  // `earlier` and vanish with it.
  std::map<Path, Cached> earlier = std::exchange(cache_, {});
  std::map<int, const PublishedStory*> stories;
  for (const Path& folder : folders_) {
    for (const Path& path : ListFiles(folder, "*.dat")) {
      std::vector<Stamp> stamps;
      for (const Path& file : {path, DetailsPath(path)}) {
        std::error_code absent;
        // With an error code, a missing file gives fixed values in place of an exception. Absent
        // details thus compare equal from call to call, and adding or deleting them counts as a
        // change.
        stamps.emplace_back(std::filesystem::last_write_time(file, absent), std::filesystem::file_size(file, absent));
      }
      // A new path gets an entry without stamps, which cannot equal the two just taken, so it is
      // read below.
      Cached& cached = cache_[path] = std::move(earlier[path]);
      // The stamps were taken before the reading, so a file that changes meanwhile differs at the
      // next call and is read again.
      if (cached.stamps != stamps) cached = {stamps, TryStory(path)};
      // emplace keeps the first story of an id, which gives earlier folders precedence. The
      // pointer stays good while the map grows, since std::map does not move its elements.
      if (cached.story) stories.emplace(cached.story->entry.sid, &*cached.story);
    }
  }
  return stories;
}

}  // namespace quorvel::server
