/*
 * Plain records for the server's replies, each with a list of stored fields from which reading and
 * writing follow. ServerCfg gathers the small records above it into one configuration. The story
 * list comes in two shapes: pages of MetaDataStory in RspFetchStoryJson, and ServerStory entries
 * in ServerResponesStoryList. STORED takes the key from the field's name, so renaming a field here
 * changes the format as well.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/stored_fields.h"

// What the web server sends.
namespace quorvel {

// The reply to most commands.
struct KARVResponse {
  int rc = 0;  // 0 is success
  std::string info;
  std::string payload;
  QUORVEL_STORED_FIELDS(KARVResponse, STORED(rc), STORED(info), STORED(payload));
};
using KARVWWWResponse = KARVResponse;
using DbUpdateRs = KARVResponse;

struct ServerLog {
  int runlogen = 0;
  int runloglen = 0;
  int errlogen = 0;
  int errloglen = 0;
  QUORVEL_STORED_FIELDS(ServerLog, STORED(runlogen), STORED(runloglen), STORED(errlogen), STORED(errloglen));
};

struct ServerReleaseNotes {
  int exver = 0;
  std::string content;
  QUORVEL_STORED_FIELDS(ServerReleaseNotes, STORED(exver), STORED(content));
};

struct ServerNews {
  int id = 0;
  std::string date;
  std::string type;
  std::string content;
  QUORVEL_STORED_FIELDS(ServerNews, STORED(id), STORED(date), STORED(type), STORED(content));
};

struct ServerContentPage {
  std::string title;
  // A number, while the date of a ServerNews entry is text, so the two cannot share handling.
  int date = 0;
  std::string content;
  QUORVEL_STORED_FIELDS(ServerContentPage, STORED(title), STORED(date), STORED(content));
};

// The room server's address.
struct ServerMultiplay {
  std::string ip;
  int port = 0;
  QUORVEL_STORED_FIELDS(ServerMultiplay, STORED(ip), STORED(port));
};

struct ServerMore {
  std::string title;
  std::string url;
  QUORVEL_STORED_FIELDS(ServerMore, STORED(title), STORED(url));
};

struct ServerCustomStory {
  bool allowcomment = false;
  std::string comment_url;
  QUORVEL_STORED_FIELDS(ServerCustomStory, STORED(allowcomment), STORED(comment_url));
};

struct ServerDocs {
  int helpdoc_ver = 0;
  QUORVEL_STORED_FIELDS(ServerDocs, STORED(helpdoc_ver));
};

struct PatchInfo {
  int version = 0;
  QUORVEL_STORED_FIELDS(PatchInfo, STORED(version));
};

// The server configuration, fetched at every start.
struct ServerCfg {
  // The optional sections can be missing altogether, which is not the same as present with zero
  // fields; test one before reading it.
  std::optional<ServerLog> log;
  std::vector<ServerReleaseNotes> releasenotes;
  std::vector<ServerNews> news;
  std::vector<ServerContentPage> pages;
  std::vector<ServerMore> morelist;
  std::optional<ServerCustomStory> customstory;
  std::optional<ServerDocs> docs;
  std::optional<ServerMultiplay> multiplay;  // its presence switches multiplayer on
  std::optional<PatchInfo> patch;
  QUORVEL_STORED_FIELDS(ServerCfg, STORED(log), STORED(releasenotes), STORED(news), STORED(pages), STORED(morelist),
                        STORED(customstory), STORED(docs), STORED(multiplay), STORED(patch));
};

enum class STORY_PUBLIC_STATE { HIDE = 0, PUBLIC = 1, PRE = 2 };

// One entry of the story server's list.
struct MetaDataStory {
  int sid = 0;
  std::string title;
  int version = 0;
  int syear = 0;
  int smonth = 0;
  std::string auth;
  std::string description;
  int downloads = 0;
  int size = 0;
  int comments = 0;
  int stars = 0;
  int star_counts = 0;
  int reqminexver = 0;
  // An entry whose state is never filled in counts as hidden.
  STORY_PUBLIC_STATE pub = STORY_PUBLIC_STATE::HIDE;
  QUORVEL_STORED_FIELDS(MetaDataStory, STORED(sid), STORED(title), STORED(version), STORED(syear), STORED(smonth),
                        STORED(auth), STORED(description), STORED(downloads), STORED(size), STORED(comments),
                        STORED(stars), STORED(star_counts), STORED(reqminexver), STORED(pub));

  // Set by the story browser.
  std::string alert;
  // Neither this nor `alert` is in the stored list, so CopyStoredFields leaves both as they are in
  // the target record. The flag is false until it is set.
  bool allowed_download = false;
};

// The orders of the story list. SPEC is one story, found by its id and code.
enum class TOPMODE { TOTAL = 0, LASTUPDATE = 1, SPEC = 2, STAR = 3, COMMENT = 4, PRE = 5 };

// One page of the story list.
struct RspFetchStoryJson {
  int cur_page = 0;
  int pages = 0;
  std::vector<MetaDataStory> list;
  QUORVEL_STORED_FIELDS(RspFetchStoryJson, STORED(cur_page), STORED(pages), STORED(list));
};

struct ServerResponesInfo {
  int count = 0;
  // Stands until a reply overwrites it, so an unfilled record shows an error and not a blank
  // notice.
  std::string notice = "ERROR";
  QUORVEL_STORED_FIELDS(ServerResponesInfo, STORED(count), STORED(notice));
};

// Overlaps with MetaDataStory but under other keys: `name` for `title`, `startyear` for `syear`,
// `startmonth` for `smonth`. One cannot be read in place of the other.
struct ServerStory {
  int sid = 0;
  int version = 0;
  std::string name;
  int startyear = 0;
  int startmonth = 0;
  std::string description;
  int downloads = 0;
  std::string auth;
  int comments = 0;
  int stars = 0;
  int star_counts = 0;
  QUORVEL_STORED_FIELDS(ServerStory, STORED(sid), STORED(version), STORED(name), STORED(startyear), STORED(startmonth),
                        STORED(description), STORED(downloads), STORED(auth), STORED(comments), STORED(stars),
                        STORED(star_counts));
};

struct ServerResponesStoryList {
  // Starts at -1 where KARVResponse starts at 0, so a record that was never filled does not carry
  // that reply's success code.
  int rc = -1;
  ServerResponesInfo info;
  std::vector<ServerStory> payload;
  QUORVEL_STORED_FIELDS(ServerResponesStoryList, STORED(rc), STORED(info), STORED(payload));
};

}  // namespace quorvel
