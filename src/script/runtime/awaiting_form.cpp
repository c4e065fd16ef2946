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

// Whether a call of `function` with `passed` arguments can be run as the blocking form runs it: when its body, and
// the body of each function that it can reach, calls only script functions that global names hold now, and changes
// no name. Nothing that runs can then rebind those names (host conversions of operands do not), so the run reaches
// no host function that waits, no `for`-`in` and no import, and the forms cannot be told apart. A call that passes
// fewer arguments than its function has parameters is left alone, since it would read the missing ones further out.
[[gnu::noinline]] bool RunsAsBlocking(ScriptContext& context, const FunctionObject& function, std::size_t passed) {
  constexpr std::size_t kMostFunctions = 8;
  std::array<const FunctionObject*, kMostFunctions> seen{};
  std::size_t count = 0;
  const auto settles = [&](const auto& self, const FunctionObject& callee, std::size_t arguments) -> bool {
    const FunctionInfo& info = *callee.Info;
    // Such a function looks its names up in other calls' places.
    if (!info.CallsOnlyByName || info.IsInner || callee.Closure || arguments < info.Args.size()) return false;
    if (std::find(seen.begin(), seen.begin() + count, &callee) != seen.begin() + count) return true;
    if (count == kMostFunctions) return false;
    seen[count++] = &callee;
    for (const FunctionInfo::NamedCall& call : info.NamedCalls) {
      const Value* named = context.GlobalObject().Members.Find(call.Name);
      const auto* next = named ? named->As<FunctionObject>() : nullptr;
      if (!next || !next->Info || !self(self, *next, call.FewestArguments)) return false;
    }
    return true;
  };
  if (settles(settles, function, passed)) return true;
  // A body that writes only its own names, as a loop over calls does, when every function that it calls is of the
  // first kind: then only this body would run in the awaiting form, and nothing can tell the forms apart but what
  // its loops charge for an error that leaves them, which `LoopsAsAwaiting` makes up for.
  const FunctionInfo& info = *function.Info;
  if (!info.WritesOnlyOwnNames || info.IsInner || function.Closure || passed < info.Args.size()) return false;
  count = 0;
  for (const FunctionInfo::NamedCall& call : info.NamedCalls) {
    const Value* named = context.GlobalObject().Members.Find(call.Name);
    const auto* next = named ? named->As<FunctionObject>() : nullptr;
    if (!next || !next->Info || next == &function || !settles(settles, *next, call.FewestArguments)) return false;
  }
  return true;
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
