#pragma once

#include <string>
#include <vector>

#include "core/records/server_records.h"
#include "drivers/game/game_driver.h"

namespace quorvel {

// Takes a booted game to its start menu, past the privacy consent, with an empty scene in the campaign's place.
void EnterMenus(GameDriver& game);
// Shows the save screen as the campaign opens it.
void OpenSaveScreen(GameDriver& game, bool to_save);

// The file of a downloadable story, and its description.
std::string PublishedStory(int sid, const std::string& title);
std::string PublishedStoryContent(const std::string& title);
// The web server's successful reply, and the one that lists stories.
std::string ReplyWith(const std::string& payload);
std::string StoryListReply(int page, int pages, const std::vector<MetaDataStory>& entries);

}  // namespace quorvel
