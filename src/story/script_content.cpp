/*
 * Runs the scripts of one story on a machine of its own. Init loads the packaged scripts, sets the
 * globals LoadScript, UI and Story, and then runs the patch's stub and the story's main script.
 * Texts from resources and from development folders alike end in LoadScript, which logs errors and
 * counts nesting. Handlers and Save work on what Init has set up, so Init must come first.
 */
#include "story/script_content.h"

#include "core/storage/encoding.h"
#include "core/store/datacenter.h"
#include "core/store/run_mode.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/resources.h"
#include "engine/base/utf8.h"
#include "engine/scene/stage.h"
#include "story/arguments.h"
#include "story/ui_object.h"

namespace quorvel {
namespace {

constexpr const char* kConstantsScript = "qel/quorvel1const";
constexpr const char* kMainScript = "main.js";
constexpr const char* kStubScript = "blocklystub.js";
// Sixteen loads may be open at once; a seventeenth inside them is refused.
constexpr int kDeepestLoad = 16;

class OutputListener final : public script::IStandardOutputListener {
 public:
  void WriteLine(const std::string& line) override { script::NativeAdapter::Log(line); }
  void Write(const script::Value& value) override { WriteLine(script::ToText(value).Utf8()); }
};

void LogScriptError(const std::exception& error) {
  const auto* in_script = dynamic_cast<const script::QelScriptException*>(&error);
  LogError("Error: " + (in_script ? in_script->GetFullErrorInfo() : error.what()));
}

// In a development run, a file in a folder of the data folder stands in for the story's own script.
std::optional<std::string> DevelopmentOverride(const Path& folder, const std::string& filename) {
  if (!RunMode::dev || !GameDB::GetScriptPath(filename)) return std::nullopt;
  return GameDB::ReadTextFile(GameDB::GetPersistenPath(folder / filename));
}

}  // namespace

ScriptContent::ScriptContent() : stub_(script::QelStub::RegisterQuorvle2Object(m_srm)) {
  m_srm.SetWorkMode(script::kStoryWorkMode);
  m_srm.WorkPath = GameDB::GetPersistenPath();
  m_srm.AddStdOutputListener(std::make_shared<OutputListener>());
  m_srm.Timers.StartInScene = [](const auto& start) { return Stage::Current().StartAsync(start); };
}

// The order matters, since a script finds only the globals set before it runs. The stub runs
// before LoadData, so whatever it puts in Story.storage is replaced, while the main script finds
// the stored data in place.
void ScriptContent::Init(DataStory& story) {
  using namespace script;
  LoadPackagedScript(kCoreScriptName);
  LoadPackagedScript(kConstantsScript);
  // Holds the story by reference, so the story must live as long as scripts can call LoadScript.
  const auto load_script = [this, &story](ScriptContext&, const Value&, Arguments args) {
    if (!args.empty()) LoadScriptFromScript(story, TextArgument(args, 0));
    return Value();
  };
  m_srm.SetGlobalVariable("LoadScript", MakeRef<NativeFunctionObject>("LoadScript", load_script));
  JsUI::RegObject(m_srm, story);
  story_object_ = MakeRef<JsStory>(m_srm, stub_, story);
  m_srm.SetGlobalVariable("Story", story_object_);
  LoadBlocklyStub();
  story_object_->LoadData();
  LoadScriptFromScript(story, kMainScript);
}

void ScriptContent::Save() {
  try {
    const script::Budget::Entry entry(m_srm.Limits);
    story_object_->SaveData();
  } catch (const std::exception& error) {
    LogScriptError(error);
  }
}

// The story, and this host with it, may be gone by the time the script has ended.
Task<> ScriptContent::CallHandlerAsync(std::string funcname) {
  LogInfo("call:" + funcname);
  try {
    // Nothing after this wait may touch a member; LogScriptError is a free function and needs
    // none.
    co_await m_srm.InvokeFunctionIfExistedAsync(script::Name(funcname));
  } catch (const std::exception& error) {
    LogScriptError(error);
  }
}

void ScriptContent::LoadScript(std::string_view content, const std::string& filename) {
  // Thrown before the count goes up and outside the try, so it goes straight to the caller.
  if (load_depth_ == kDeepestLoad) throw script::ScriptAbortedException("LoadScript is nested too deeply.");
  LogInfo("load script:" + filename);
  ++load_depth_;
  try {
    m_srm.Run(content, filename);
  } catch (const script::ScriptAbortedException& error) {
    // A runaway script takes those that loaded it along, or they could start it again and again.
    if (load_depth_ > 1) {
      // The throw skips the decrement at the end. Without this one the count would creep up to the
      // limit and block later loads.
      --load_depth_;
      throw;
    }
    LogScriptError(error);
  } catch (const std::exception& error) {
    LogScriptError(error);
  }
  --load_depth_;
}

void ScriptContent::LoadPackagedScript(const std::string& name) {
  const std::optional<std::string> text = ReadResource(name);
  text ? LoadScript(*text, name) : LogError("Error: the packaged script " + name + " is missing");
}

void ScriptContent::LoadResource(const DataRes* resource) {
  if (!resource) return;
  // Any head of the right length will do.
  const std::string_view head = std::string_view(resource->data).substr(0, script_head.size());
  // The head was cut from the data itself, so only its length can fall short, which the next line
  // checks.
  const std::optional<std::string> text = DecodeDataUri(resource->data, head);
  if (!text || head.size() < script_head.size()) return LogError("Error: " + resource->filename + " is damaged");
  LoadScript(WithoutByteOrderMark(*text), resource->filename);
}

void ScriptContent::LoadBlocklyStub() {
  const Datacenter& store = Datacenter::Instance();
  if (store.patch.version == 0 && store.patch.res.empty()) return;
  // An empty override counts as none here, and the patch's own stub runs instead.
  const std::string text = DevelopmentOverride({}, kStubScript).value_or("");
  text.empty() ? LoadResource(store.GetResByFilenameFromPatch(kStubScript)) : LoadScript(text, kStubScript);
}

void ScriptContent::LoadScriptFromScript(const DataStory& story, const std::string& filename) {
  // Story 7 looks in the folder story_7 under the name that the script used; only the lookup at
  // the end swaps main.js for BlockJS.
  if (const std::optional<std::string> text = DevelopmentOverride(Format("story_{0}", story.sid), filename)) {
    // An empty override still replaces the story's script, so nothing runs.
    if (!text->empty()) LoadScript(*text, filename);
    return;
  }
  LoadResource(story.getScript(filename == kMainScript ? BlockJS : filename));
}

}  // namespace quorvel
