// The evaluators in the awaiting form: coroutines wherever a subtree can wait.

#include <algorithm>
#include <array>

#include "script/runtime/conversions.h"
#include "script/runtime/evaluators.h"
#include "script/runtime/operators.h"

#define QEL_AWAITING 1
#define QEL_FORM Form::Awaiting
// What an evaluator that evaluates other nodes returns, and what one returns that may finish without them.
#define QEL_EVALUATOR Task<Value>
#define QEL_EVALUATION Evaluation
#define QEL_AWAIT(...) (co_await (__VA_ARGS__))
#define QEL_RETURN co_return

namespace quorvel::script::awaiting {

namespace {

// What a call of `callee` finds under `name` as it begins, nothing having changed since: a closure looks in the calls
// that made it, then among the globals.
const Value* NamedValue(ScriptContext& context, const FunctionObject& callee, const Name& name) {
  if (callee.Closure) {
    // Looking "__args__" up would make its list.
    if (name == KEY_ARGS) return nullptr;
    for (CallScope* scope = callee.Closure.get(); scope; scope = scope->Outer.get()) {
      std::uint32_t hint = NamePlaces::kNone;
      if (const Value* value = scope->Find(name, hint)) return value;
    }
  }
  return context.GlobalObject().Members.Find(name);
}

// Whether the call whose scope has been made, with `passed` arguments, can be run as the blocking form
// runs it: when its body, and the body of each function that it can reach, calls only script functions that names
// hold now (or, in its own body, its parameters), and writes no name that any of them calls. Nothing that runs can
// then rebind those names (host conversions of operands do not), so the run reaches no host function that waits, no
// `for`-`in` and no import, and the forms cannot be told apart. A call that passes fewer arguments than its function
// has parameters is left alone, since it would read the missing ones further out.
[[gnu::noinline]] bool RunsAsBlocking(ScriptContext& context, CallScope& scope, std::size_t passed) {
  const auto& function = static_cast<const FunctionObject&>(*scope.CurrentFunction);
  if (!function.Info->WritesOnlyOwnNames) return false;
  constexpr std::size_t kMostFunctions = 8;
  std::array<const FunctionObject*, kMostFunctions> seen{};
  std::size_t count = 0;
  std::uint64_t called = 0;
  std::uint64_t written = 0;
  // The script function that a call in `callee`'s body finds; only the call that begins knows its parameters.
  const auto target = [&](const FunctionObject& callee, const FunctionInfo::NamedCall& call,
                          CallScope* top) -> const FunctionObject* {
    const Value* value = call.Parameter < 0 ? NamedValue(context, callee, call.Name)
                         : top              ? top->FindBoundAt(call.Name, callee.Info->ParameterPlaces[call.Parameter])
                                            : nullptr;
    const auto* next = value ? value->As<FunctionObject>() : nullptr;
    return next && next->Info ? next : nullptr;
  };
  const auto settles = [&](const auto& self, const FunctionObject& callee, std::size_t arguments,
                           CallScope* top) -> bool {
    const FunctionInfo& info = *callee.Info;
    // Such a function looks its names up in other calls' places.
    if (!info.CallsOnlyByName || info.IsInner || arguments < info.Args.size()) return false;
    // A closure was left to the awaiting form before, where such a chain has a frame of its own.
    if (callee.Closure && info.HasWaitingChain) return false;
    if (!top && std::ranges::any_of(info.NamedCalls, [](const auto& call) { return call.Parameter >= 0; }))
      return false;
    if (std::find(seen.begin(), seen.begin() + count, &callee) != seen.begin() + count) return true;
    if (count == kMostFunctions) return false;
    seen[count++] = &callee;
    called |= info.CalledNames;
    written |= info.WrittenNames;
    for (const FunctionInfo::NamedCall& call : info.NamedCalls) {
      const FunctionObject* next = target(callee, call, top);
      if (!next || !self(self, *next, call.FewestArguments, nullptr)) return false;
    }
    return true;
  };
  if (settles(settles, function, passed, &scope)) return (called & written) == 0;
  // A body that writes only its own names, as a loop over calls does, when every function that it calls is of the
  // first kind: then only this body would run in the awaiting form, and nothing can tell the forms apart but what
  // its loops charge for an error that leaves them, which `LoopsAsAwaiting` makes up for.
  const FunctionInfo& info = *function.Info;
  if (!info.WritesOnlyOwnNames || info.IsInner || passed < info.Args.size()) return false;
  count = 0;
  called = info.CalledNames;
  written = info.WrittenNames;
  for (const FunctionInfo::NamedCall& call : info.NamedCalls) {
    const FunctionObject* next = target(function, call, &scope);
    if (!next || next == &function || !settles(settles, *next, call.FewestArguments, nullptr)) return false;
  }
  return (called & written) == 0;
}

}  // namespace

#include "script/runtime/evaluator_list.inc"

#include "script/runtime/calls.inc"
#include "script/runtime/construction.inc"
#include "script/runtime/dispatch.inc"
#include "script/runtime/expressions.inc"
#include "script/runtime/places.inc"
#include "script/runtime/statements.inc"
#include "script/runtime/tags.inc"

}  // namespace quorvel::script::awaiting
