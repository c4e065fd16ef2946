/*
 * Gives scripts the global UI, whose functions open dialogs, move the campaign camera and play
 * sounds. Lines and pages are turned into texts, at a cost to the budget, before a dialog opens.
 * The scene's dialogs are looked up during the call, so one registration serves scene after scene;
 * where there are none, nothing is shown. The dialog functions are tasks that wait for what they
 * open.
 */
#include "story/ui_object.h"

#include "campaign/turn/controller.h"
#include "core/services/media.h"
#include "core/services/sound_manager.h"
#include "engine/base/engine_log.h"
#include "story/arguments.h"
#include "ui/toolkit/refs.h"

namespace quorvel::script {
namespace {

using Texts = std::vector<std::string>;

// Decoding a sound is slow, so an endless loop of them must run out of budget early.
constexpr int kStepsPerSound = 1'000'000;

Texts TextsOf(Arguments values) {
  Texts texts;
  for (const Value& value : values) {
    texts.push_back(ToText(value).Utf8());
    // A text costs its length in bytes plus one, so empty ones count too: 3 bytes cost 4. Charging
    // inside the loop stops a huge array partway.
    Budget::Spend(1 + texts.back().size());
  }
  return texts;
}

// A value or an array of any values.
Texts Lines(const Value& value) {
  if (const auto* array = value.As<ArrayObject>()) return TextsOf(array->List());
  if (const auto* list = value.As<HostList>()) return TextsOf(list->Elements);
  // Null gives no lines; any other single value gives one.
  return value.IsNull() ? Texts() : TextsOf({&value, 1});
}

// A value or an array of texts.
Texts Pages(const Value& value) {
  const auto is_page = [](const Value& page) { return page.IsNull() || IsPrimitiveString(page); };
  const auto* array = value.As<ArrayObject>();
  // Null pages pass and are converted like the rest. A lone value is converted without this check.
  if (array && !std::ranges::all_of(array->List(), is_page)) throw HostError("Every page must be a text.");
  return Lines(value);
}

// Lets a null or an empty array still open the dialog, with one empty text.
Texts AtLeastOne(Texts texts) {
  if (texts.empty()) texts.emplace_back();
  return texts;
}

Task<Value> PlaySysInfo(ScriptContext&, const Value&, Arguments args) {
  const auto seconds = static_cast<float>(ConvertToDouble(Argument(args, 1)));
  const Texts lines = AtLeastOne(Lines(args[0]));
  for (const std::string& line : lines) {
    // Looked up again for each line, since the scene may change while an earlier line is on show.
    if (Refs* refs = Refs::Instance()) co_await refs->m_sysinfo.Open(line, seconds);
  }
  co_return Value();
}

Task<Value> PlayMsgbox(ScriptContext&, const Value&, Arguments args) {
  const Texts pages = AtLeastOne(Pages(Argument(args, 0)));
  if (Refs* refs = Refs::Instance()) co_await refs->m_msgbox.Open(pages);
  co_return Value();
}

Task<Value> PlayTalk(ScriptContext&, const Value&, Arguments args) {
  const int speaker = IdArgument(args, 0);
  const Texts pages = Pages(Argument(args, 1));
  if (Refs* refs = Refs::Instance()) co_await refs->m_talk.Open(speaker, pages);
  co_return Value();
}

Task<Value> PlayConfirm(ScriptContext&, const Value&, Arguments args) {
  const std::string question = TextArgument(args, 0);
  Refs* refs = Refs::Instance();
  // With no dialogs the answer is null, not false, so a script can tell it from a refusal.
  if (!refs) co_return Value();
  const bool agreed = co_await refs->m_confirm.Open(question);
  co_return agreed;
}

Task<Value> L1MoveTo(ScriptContext&, const Value&, Arguments args) {
  const int city = IdArgument(args, 0);
  if (l1_logic* logic = l1_logic::Instance()) {
    if (!logic->story().cities.Contains(city)) throw HostError(Format("There is no city {0} on the map.", city));
    logic->MoveCamToCity(city);
  }
  co_return Value();
}

Value PlaySFX(const DataStory& story, Arguments args) {
  // Charged before the lookup, so a call that finds no sound costs as much as one that decodes it.
  Budget::Spend(kStepsPerSound);
  const std::string reference = args.empty() ? "" : TextArgument(args, 0);
  const std::optional<int> id = GetResId(reference);
  if (const DataRes* sound = id ? story.GetRes(*id, ResType::AUDIO) : nullptr) {
    SoundManager::Instance().PlayClip(ResHelper::loadAsAudioClip(sound->data));
  } else {
    LogWarning("PlaySFX: the story has no sound '" + reference + "'");
  }
  return {};
}

}  // namespace

void JsUI::RegObject(ScriptRunningMachine& srm, const DataStory& story) {
  const Ref<ObjectValue> ui = srm.CreateNewObject();
  DefineAsyncFunction(*ui, "SysInfo", PlaySysInfo);
  DefineAsyncFunction(*ui, "MsgBox", PlayMsgbox);
  DefineAsyncFunction(*ui, "Talk", PlayTalk);
  DefineAsyncFunction(*ui, "Confirm", PlayConfirm);
  DefineAsyncFunction(*ui, "CamMoveToCityL1", L1MoveTo);
  // Keeps a reference to the story, which must outlive this function.
  DefineFunction(*ui, "PlaySFX",
                 [&story](ScriptContext&, const Value&, Arguments args) { return PlaySFX(story, args); });
  srm.SetGlobalVariable("UI", ui);
}

}  // namespace quorvel::script
