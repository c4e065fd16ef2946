#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records/server_records.h"
#include "server/web/database.h"

namespace quorvel::server {

struct Comment {
  std::string name, text;
};

struct Feedback {
  std::string email, appver, description;
  std::string save;  // the attached saved game, if any
};

// The bytes that it takes on disk, as the feedback's bounds count them.
std::int64_t Bytes(const Feedback& feedback);

// What players leave on the server: downloads, likes, comments and feedback.
class Ledger {
 public:
  static constexpr int kCommentsShown = 100;

  explicit Ledger(const Path& file);

  void CountDownload(int sid);
  void CountLike(int sid);
  void AddComment(int sid, const Comment& comment);
  void AddFeedback(const Feedback& feedback);
  // What all stored feedback holds, in bytes.
  std::int64_t FeedbackBytes();

  void FillCounts(MetaDataStory& entry);
  // The newest first.
  std::vector<Comment> Comments(int sid);

 private:
  Database database_;
};

}  // namespace quorvel::server
