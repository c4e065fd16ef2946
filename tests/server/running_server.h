/*
 * Test fixture that has a web server running from construction on, over a temporary folder that
 * tests fill through `Put` and `Publish`. `Restart` destroys the old server before it builds the
 * next on the same folder, so the files stay but the port may change.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "menus/support/menu_fixtures.h"
#include "server/web/web_server.h"

namespace quorvel {

// The real web server on a free port, in an empty data folder.
struct RunningServer : testing::Test {
  RunningServer() { Restart(); }

  void Restart() { web.emplace(server::WebOptions{.data_dir = folder.path(), .port = 0}); }
  void Put(const std::string& name, const std::string& text) { ASSERT_TRUE(ReplaceFile(folder.path() / name, text)); }
  void Publish(int sid, const std::string& title, const std::string& details = "{}") {
    Put(Format("stories/{0}.json", sid), details);
    Put(Format("stories/{0}.dat", sid), PublishedStory(sid, title));
  }

  LogCapture log;
  TemporaryFolder folder;
  std::optional<server::WebServer> web;
};

}  // namespace quorvel
