#pragma once

#include <string>
#include <vector>

#include "server/web/ledger.h"

// The pages that the game opens in a browser. All text that is passed in is escaped.
namespace quorvel::server {

inline constexpr int kLongestName = 40, kLongestComment = 1000;

// Its form posts "name" and "text" to the page's own address.
std::string CommentPage(const std::string& title, const std::vector<Comment>& comments);
std::string NoticePage(const std::string& title, const std::string& text);

}  // namespace quorvel::server
