// The evaluators in the awaiting form: coroutines wherever a subtree can wait.

#include <algorithm>
#include <array>

#include "script/runtime/builtins.h"
#include "script/runtime/conversions.h"
#include "script/runtime/evaluators.h"
#include "script/runtime/in_place.h"
#include "script/runtime/operators.h"

#define QEL_AWAITING 1
#define QEL_FORM Form::Awaiting
// What an evaluator that evaluates other nodes returns, and what one returns that may finish without them.
#define QEL_EVALUATOR Task<Value>
#define QEL_EVALUATION Evaluation
#define QEL_AWAIT(...) (co_await (__VA_ARGS__))
#define QEL_RETURN co_return

namespace quorvel::script {
namespace blocking {
Value ForStatementNodeParser(const Node& node, ScriptContext& context);
// `RunRounds` in this form, whose statements that the tree evaluates are evaluated as this form evaluates them: the
// loop's evaluation, which goes on in a frame of its own from a statement that waits (fused_rounds.cpp). For a loop
// whose step and test cannot wait; false when it is left to the tree.
bool RunRoundsAwaiting(const Node& loop, ScriptContext& context, Evaluation& evaluation);
}  // namespace blocking

namespace awaiting {

namespace {

// What a call of `callee` finds under `name` as it begins, nothing having changed since: a closure looks in the calls
// that made it, then among the globals.
const Value* NamedValue(ScriptContext& context, CallScope* scope, const Name& name) {
  // Looking "__args__" up would make its list.
  if (scope && name == KEY_ARGS) return nullptr;
  for (; scope; scope = scope->Outer.get()) {
    std::uint32_t hint = NamePlaces::kNone;
    if (const Value* value = scope->Find(name, hint)) return value;
  }
  return context.GlobalObject().Members.Find(name);
}

const FunctionObject* ScriptFunctionIn(const Value* value) {
  const auto* function = value ? value->As<FunctionObject>() : nullptr;
  return function && function->Info ? function : nullptr;
}

// What the calls that a run may make can reach, found as it begins: only script functions whose bodies call no other
// functions than those that names hold then (or that the first call's parameters hold), and that write no name that
// any of them calls. Nothing that runs can then rebind those names (host conversions of operands do not), so the run
// reaches no host function that waits, no `for`-`in` and no import, and the forms cannot be told apart.
class Reach {
 public:
  explicit Reach(ScriptContext& context) : context_(context) {}

  // A call of `callee` with `arguments`; `top` is the scope of the call that begins, whose places its body may call.
  // A call that passes fewer arguments than its function has parameters is left alone, since it would read the
  // missing ones further out.
  bool Settles(const FunctionObject& callee, std::size_t arguments, CallScope* top) {
    const FunctionInfo& info = *callee.Info;
    if (!info.BodyTree->may_wait) {
      written_ |= info.WrittenNames;
      reached_written_ |= info.WrittenNames;
      return true;
    }
    // Such a function looks its names up in other calls' places.
    if (!info.CallsOnlyByName || info.IsInner || arguments < info.Args.size()) return false;
    // A closure was left to the awaiting form before, where such a chain has a frame of its own.
    if (callee.Closure && info.HasWaitingChain) return false;
    if (!top && std::ranges::any_of(info.NamedCalls, [](const auto& call) { return call.Place >= 0; })) return false;
    if (std::find(seen_.begin(), seen_.begin() + count_, &callee) != seen_.begin() + count_) return true;
    if (count_ == kMostFunctions) return false;
    seen_[count_++] = &callee;
    reached_written_ |= info.WrittenNames;
    return Calls(info.NamedCalls, info.CalledNames, info.WrittenNames, callee.Closure.get(), top, nullptr);
  }

  // The calls of a body or a loop, whose names are looked up from `outer` and whose places are `top`'s; `except`, if
  // any, is a function that they may not call.
  bool Calls(const std::vector<FunctionInfo::NamedCall>& calls, std::uint64_t called, std::uint64_t written,
             CallScope* outer, CallScope* top, const FunctionObject* except) {
    called_ |= called;
    written_ |= written;
    for (const FunctionInfo::NamedCall& call : calls) {
      // What such a call finds is not what its name holds now, and only `SettlesAtOnce` follows it.
      if (call.MadeBy >= 0) return false;
      const Value* value = call.Place < 0 ? NamedValue(context_, outer, call.Name)
                           : top          ? top->FindBoundAt(call.Name, static_cast<std::uint32_t>(call.Place))
                                          : nullptr;
      const FunctionObject* next = ScriptFunctionIn(value);
      if (!next || next == except || !Settles(*next, call.FewestArguments, nullptr)) return false;
    }
    return true;
  }

  // Whether no function that the run reaches writes a name that one of them calls.
  bool Undisturbed() const { return (called_ & written_) == 0; }
  // Whether neither `written` nor the functions that the run reaches write any of `methods`.
  bool Leaves(std::uint64_t methods, std::uint64_t written) const {
    return (methods & (written | reached_written_)) == 0;
  }

 private:
  static constexpr std::size_t kMostFunctions = 8;
  ScriptContext& context_;
  std::array<const FunctionObject*, kMostFunctions> seen_{};
  std::size_t count_ = 0;
  std::uint64_t called_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t reached_written_ = 0;  // by the functions that it reaches alone
};

// Whether the call whose scope has been made, with `passed` arguments, can be run as the blocking form runs it.
[[gnu::noinline]] bool RunsAsBlocking(ScriptContext& context, CallScope& scope, std::size_t passed) {
  const auto& function = static_cast<const FunctionObject&>(*scope.CurrentFunction);
  const FunctionInfo& info = *function.Info;
  if (!info.WritesOnlyOwnNames) return false;
  if (Reach reach(context); reach.Settles(function, passed, &scope)) return reach.Undisturbed();
  // A body that writes only its own names, as a loop over calls does, when every function that it calls is of the
  // first kind: then only this body would run in the awaiting form, and nothing can tell the forms apart but what
  // its loops charge for an error that leaves them, which `LoopsAsAwaiting` makes up for.
  if (info.IsInner || passed < info.Args.size()) return false;
  Reach reach(context);
  return reach.Calls(info.NamedCalls, info.CalledNames, info.WrittenNames, function.Closure.get(), &scope, &function) &&
         reach.Undisturbed();
}

// What `Reach::Calls` finds for the calls of a loop of the call `scope` when each calls a function in whose body
// nothing can wait, as most loops' calls do: such a function reaches nothing further. A call of a name that each round
// binds to what a call returns calls a closure that that call's function makes, in which nothing can wait either.
// Adds what they write to `written`; false where a call's name holds anything else, which `Reach` then looks at.
bool SettlesAtOnce(ScriptContext& context, CallScope* scope, const std::vector<FunctionInfo::NamedCall>& calls,
                   std::uint64_t& written) {
  for (const FunctionInfo::NamedCall& call : calls) {
    const FunctionInfo::NamedCall& named = call.MadeBy < 0 ? call : calls[static_cast<std::size_t>(call.MadeBy)];
    const Value* value = named.Place < 0 ? NamedValue(context, scope, named.Name)
                                         : scope->FindBoundAt(named.Name, static_cast<std::uint32_t>(named.Place));
    const FunctionObject* function = ScriptFunctionIn(value);
    if (!function || function->Info->BodyTree->may_wait) return false;
    const FunctionInfo* info = call.MadeBy < 0 ? function->Info : function->Info->ReturnsFunction;
    if (!info) return false;
    written |= info->WrittenNames;
  }
  return true;
}

// What the call of a method finds in `owner` under `name`, looked up as a call looks it up but without a charge:
// among the object's members, then its prototype's, or among a text's methods. Null where the call would find it
// further, or by a getter.
const Value* MethodIn(ScriptContext& context, const Value& owner, const Name& name) {
  if (owner.IsText()) {
    if (name == KEY_LENGTH) return nullptr;
    const Value* link = context.Srm().Builtins().StringFunction->Members.Find(KEY_PROTOTYPE);
    auto* prototype = link ? link->As<ObjectValue>() : nullptr;
    return prototype && !prototype->ComputesMembers() ? prototype->Members.Find(name) : nullptr;
  }
  auto* object = owner.As<ObjectValue>();
  if (!object || object->ComputesMembers()) return nullptr;
  if (const Value* own = object->Members.Find(name)) return own;
  const Value* link = object->Members.Find(KEY_PROTO);
  auto* prototype = link ? link->As<ObjectValue>() : nullptr;
  return prototype && !prototype->ComputesMembers() ? prototype->Members.Find(name) : nullptr;
}

// Whether each method that a loop's calls of methods find as it begins is a built-in that `RunsNoScript`: then each
// round finds the same, unless it writes a name or a member that leads there, which the loop's names tell.
bool MethodsRunNoScript(ScriptContext& context, CallScope* scope,
                        const std::vector<FunctionInfo::MethodCall>& methods) {
  for (const FunctionInfo::MethodCall& call : methods) {
    const Value* owner = call.Place < 0 ? NamedValue(context, scope, call.Owner)
                                        : scope->FindBoundAt(call.Owner, static_cast<std::uint32_t>(call.Place));
    const Value* method = owner ? MethodIn(context, *owner, call.Method) : nullptr;
    const auto* native = method ? method->As<NativeFunctionObject>() : nullptr;
    if (!native || !native->RunsNoScript || !native->BodyAtOnce(Form::Awaiting)) return false;
  }
  return true;
}

}  // namespace

// The same for a `for` loop of the current call as it begins, whose calls are found from that call's names: then only
// this loop would run in the awaiting form, and what its loops charge for an error is made up for as above.
bool LoopRunsAsBlocking(const Node& loop, ScriptContext& context) {
  CallScope* scope = context.CurrentCallScope();
  if (!scope || !scope->CurrentFunction || !FunctionObject::HasTag(*scope->CurrentFunction, FunctionObject::kTag))
    return false;
  const FunctionInfo* info = static_cast<const FunctionObject&>(*scope->CurrentFunction).Info;
  if (!info) return false;
  for (const FunctionInfo::Loop& known : info->Loops) {
    if (known.Statement != &loop) continue;
    if (!known.Methods.empty() && !MethodsRunNoScript(context, scope, known.Methods)) return false;
    if (std::uint64_t reached = 0; SettlesAtOnce(context, scope, known.Calls, reached)) {
      return (known.CalledNames & (known.WrittenNames | reached)) == 0 &&
             (known.MethodNames & (known.WrittenMembers | reached)) == 0;
    }
    Reach reach(context);
    return reach.Calls(known.Calls, known.CalledNames, known.WrittenNames, scope, scope, nullptr) &&
           reach.Undisturbed() && reach.Leaves(known.MethodNames, known.WrittenMembers);
  }
  return false;
}

namespace {}  // namespace

#include "script/runtime/evaluator_list.inc"

#include "script/runtime/calls.inc"
#include "script/runtime/calls_awaited.inc"
#include "script/runtime/construction.inc"
#include "script/runtime/dispatch.inc"
#include "script/runtime/expressions.inc"
#include "script/runtime/places.inc"
#include "script/runtime/statements.inc"
#include "script/runtime/tags.inc"

}  // namespace awaiting
}  // namespace quorvel::script
