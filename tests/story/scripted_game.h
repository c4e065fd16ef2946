#pragma once

#include <gmock/gmock.h>

#include <map>

#include "campaign/support/campaign_driver.h"
#include "core/storage/encoding.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"
#include "story/script_content.h"

namespace quorvel {

// The real game with a packaged story that carries the test's scripts. Faction 1 is the player's.
class ScriptedGame : public testing::Test {
 protected:
  using Lines = std::vector<std::string>;
  static constexpr int kStory = 2;

  ScriptedGame() { game.StartBareStory(kStory); }

  static DataRes Script(int id, const std::string& name, const std::string& text) {
    return {id, name, ResType::SCRIPT, std::string(script_head) + Base64encode(text)};
  }

  void Begin(const std::string& main, const std::vector<DataRes>& others = {}) {
    game.stage().LoadSceneNow("bare");
    ASSERT_TRUE(store().SelectStory(kStory, true));
    story().res = {};
    story().res.Add(100, Script(100, ScriptContent::BlockJS, main));
    for (const DataRes& resource : others) story().res.Add(resource.id, resource);
    story().GetGroup(1)->isplayer = true;
    log.Clear();
    ASSERT_TRUE(store().ActiveStory(true));
  }

  void SaveAndLoad() {
    ASSERT_TRUE(store().Save(1));
    game.stage().LoadSceneNow("bare");
    ASSERT_TRUE(store().SelectStory(1, false) && store().ActiveStory(false));
  }

  // What the scripts have printed since the last call, without the place that a hook's lines begin with.
  Lines Printed() {
    constexpr std::string_view kPrefix = "[JS]:";
    Lines lines;
    for (const std::string& line : std::exchange(log.infos, {})) {
      if (!line.starts_with(kPrefix)) continue;
      const std::string text = line.substr(kPrefix.size());
      lines.push_back(text.starts_with("[at ") ? text.substr(text.find(']') + 1) : text);
    }
    return lines;
  }

  // The value of an expression as text, after the statements, or "error".
  std::string Value(const std::string& expression, const std::string& statements = "") {
    Printed();
    host().LoadScript(
        "try { " + statements + " console.log('' + (" + expression + ")); } catch { console.log('error'); }", "test");
    const Lines lines = Printed();
    return lines.empty() ? "nothing printed" : lines.back();
  }

  static Datacenter& store() { return Datacenter::Instance(); }
  static DataStory& story() { return CurrentStory(); }
  static ScriptContent& host() { return dynamic_cast<ScriptContent&>(*story().m_scriptContent); }

  GameDriver game;
  LogCapture log;
};

}  // namespace quorvel
