#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "server/web/documents.h"
#include "server/web/feedback_room.h"
#include "server/web/ledger.h"
#include "server/web/story_shelf.h"
#include "server/web/throttle.h"

namespace quorvel::server {

struct WebRequest {
  std::string path;
  bool post = false;
  std::multimap<std::string, std::string> fields;  // of the query, and of a posted form
  std::string address;                             // where it comes from
};

struct WebReply {
  std::string body;
  std::string type = "application/json";
  int status = 200;
  std::string location;  // of a redirection
  int retry_after = 0;   // seconds, for a write held back
};

// How often one address may write (like, send feedback, comment), and how much feedback may fill the disk.
struct WebLimits {
  ThrottleRule writes = {.free = 30, .delay = 1, .longest = 300, .leak = 2};
  FeedbackBounds feedback;
  std::function<double()> clock;  // seconds; the steady clock when empty
};

// A command's failure as the game reads it: status 200 and a non-zero "rc".
WebReply CommandFailure(const std::string& reason);

// What the web server answers, apart from its sockets.
class WebService {
 public:
  // Throws with a one-line reason when the data folder or the packaged files are unusable.
  // With `rooms`, the configuration tells the game where the room server listens, which turns multiplayer on.
  explicit WebService(const Path& data_dir, std::optional<ServerMultiplay> rooms = std::nullopt, WebLimits limits = {});

  // From any thread. It neither throws nor logs a request's fields.
  WebReply Answer(const WebRequest& request);

 private:
  WebReply Route(const WebRequest& request);
  // A reply in place of a write that the asker's address may not make now.
  std::optional<WebReply> HoldBack(const WebRequest& request);
  WebReply Command(const WebRequest& request);
  RspFetchStoryJson StoryList(const WebRequest& request);
  std::string Download(const WebRequest& request);
  WebReply TakeFeedback(const WebRequest& request);
  WebReply Comments(const WebRequest& request);
  const PublishedStory& Story(int sid);

  std::mutex mutex_;
  Documents documents_;
  StoryShelf shelf_;
  Ledger ledger_;
  std::optional<ServerMultiplay> rooms_;
  std::function<double()> clock_;
  Throttle writes_;
  FeedbackRoom feedback_;
  double recounted_;  // when the feedback's bytes were last counted on disk
};

}  // namespace quorvel::server
