/*
 * Shared steps and canned server data for menu tests: two functions bring a driven game to a
 * screen, the others build what a test server sends. Replies are nested, so a list of stories is
 * first written as JSON and then carried as a string in the payload of the outer record.
 */
#include "menus/support/menu_fixtures.h"

#include "core/records/typed_json.h"
#include "core/services/misc.h"
#include "core/services/preference.h"
#include "core/storage/encoding.h"
#include "core/store/game_tables.h"
#include "engine/base/format.h"
#include "menus/panels/entry.h"
#include "menus/story_service.h"

namespace quorvel {

extern template std::string ToJson(const DataStory&);

void EnterMenus(GameDriver& game) {
  game.stage().RegisterScene("l1map", [](Node&) {});
  Preference::SetPrivacyPolicyAgreed(1);
  game.ToStartMenu();
}

void OpenSaveScreen(GameDriver& game, bool to_save) {
  // Both flags are static and outlive the scene, so they are set anew on each opening.
  SaveLoadEntry::m_isSave = to_save;
  SaveLoadEntry::m_fromStart = false;
  Misc::LoadScene("loadgame");
  game.UntilScene("loadgame");
}

std::string PublishedStory(int sid, const std::string& title) {
  // Packaged story 1 supplies the fields that are not overwritten below.
  const std::unique_ptr<DataStory> story = LoadPackagedStory(1);
  story->sid = sid;
  story->info.title = title;
  // Its own words, or the pictures of the browser would show the packaged story's.
  story->info.content = PublishedStoryContent(title);
  story->info.custory = true;
  story->info.version = 3;
  return EncodeRecord(*story);
}

std::string PublishedStoryContent(const std::string& title) {
  return Format("{0}: a story that a player has published.", title);
}

std::string ReplyWith(const std::string& payload) { return ToJson(KARVResponse{.payload = payload}); }

std::string StoryListReply(int page, int pages, const std::vector<MetaDataStory>& entries) {
  return ReplyWith(ToJson(RspFetchStoryJson{page, pages, entries}));
}

}  // namespace quorvel
