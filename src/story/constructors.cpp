/*
 * Gives a script machine its global constructor functions and ties objects made by the host to
 * them. A script that calls one gets an object without a record at best; Link gives the host's own
 * objects the same constructor and prototype.
 */
#include "story/constructors.h"

namespace quorvel::script {
namespace {

Ref<AbstractFunctionObject> Register(ScriptRunningMachine& srm, const char* global, const char* name,
                                     TypedNativeFunctionObject::Factory factory) {
  const auto function = MakeRef<TypedNativeFunctionObject>(name, std::move(factory));
  srm.SetGlobalVariable(global, function);
  return function;
}

// No script can hold a record, so whatever it passes gives an object without one.
template <class Wrapper>
Value CreateEmpty(Arguments args) {
  // At least one argument is required, though its value is ignored.
  if (args.empty()) TypedNativeFunctionObject::ThrowIncorrectParameters();
  return MakeRef<Wrapper>(nullptr);
}

// Unlike the others, this refuses every call, whatever the arguments.
Value RefuseSecondStory(Arguments) { TypedNativeFunctionObject::ThrowIncorrectParameters(); }

}  // namespace

QelStub QelStub::RegisterQuorvle2Object(ScriptRunningMachine& srm) {
  return {.story = Register(srm, "StoryConstructor", "Story", RefuseSecondStory),
          .group = Register(srm, "Group", "Group", CreateEmpty<JsGroup>),
          .city = Register(srm, "City", "City", CreateEmpty<JsCity>),
          .hero = Register(srm, "Hero", "Hero", CreateEmpty<JsHero>),
          .item = Register(srm, "Item", "Item", CreateEmpty<JsItem>),
          .relation = Register(srm, "Relation", "Relation", CreateEmpty<JsRelation>)};
}

void QelStub::Link(ObjectValue& object, AbstractFunctionObject& constructor) {
  object.Constructor = &constructor;
  // Shares the function's prototype object, so methods that a script adds to it later also show on
  // objects linked before.
  object.Members.Set(KEY_PROTO, constructor.GetOwnProperty(KEY_PROTOTYPE));
}

}  // namespace quorvel::script
