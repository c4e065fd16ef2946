#pragma once

#include <memory>
#include <string>

#include "core/records/story_host.h"
#include "story/story_object.h"

namespace quorvel {

// Runs the scripts of one story in play. Whatever goes wrong in them is logged, and play goes on.
class ScriptContent final : public StoryHost {
 public:
  // The resource that holds a story's main script, which scripts know as "main.js".
  static constexpr const char* BlockJS = "blockly.js";

  static std::unique_ptr<StoryHost> CreateContent() { return std::make_unique<ScriptContent>(); }
  ScriptContent();

  void Init(DataStory& story) override;
  void Save() override;

  Task<> Handle_StoryStart() override { return CallHandlerAsync("OnStoryStart"); }
  Task<> Handle_StoryLoad() override { return CallHandlerAsync("OnStoryLoad"); }
  Task<> Handle_L1Month() override { return CallHandlerAsync("OnL1Month"); }
  Task<> Handle_L2Start() override { return CallHandlerAsync("OnL2Start"); }
  Task<> Handle_GameWin() override { return CallHandlerAsync("OnGameWin"); }
  Task<> Handle_GameOver() override { return CallHandlerAsync("OnGameOver"); }

  // Calls the global function of that name, if there is one, and waits for it and its dialogs.
  Task<> CallHandlerAsync(std::string funcname);
  // Runs a text at once; its dialogs do nothing.
  void LoadScript(std::string_view content, const std::string& filename);

 private:
  void LoadPackagedScript(const std::string& name);
  void LoadResource(const DataRes* resource);
  void LoadBlocklyStub();
  void LoadScriptFromScript(const DataStory& story, const std::string& filename);

  script::ScriptRunningMachine m_srm{script::CoreFeatures::FullFeatures};
  script::QelStub stub_;
  script::Ref<script::JsStory> story_object_;
  int load_depth_ = 0;
};

}  // namespace quorvel
