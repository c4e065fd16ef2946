// A method whose body only computes with the members of `this`, its parameters and numbers, run without its call.
//
// The call is the reference. A method such as `grow(n) { this.soldiers = this.soldiers + n; }` or `strength() {
// return this.soldiers * 2; }` has a body of one fused subtree, or of the `return` of one. Once a call of it has
// lowered that subtree, a call site whose arguments are numbers or names runs the subtree's steps with `this` and
// the parameters at hand, and charges at once what the call would charge: its block, the call, the values bound, the
// body and the arguments entered, and the steps. Wherever the budget would be due anywhere inside, the call would
// overflow the stack, or an operand is one that the steps do not handle, it takes its charges back before it has
// changed anything and the call runs. So every step, place and result is the call's own.

#include "script/runtime/bodies_in_place.h"
#include "script/runtime/fused_shapes.h"

namespace quorvel::script::blocking {
namespace fused {
namespace {

using enum NodeKind;

// Of the values passed to such a method; a method that takes more is called.
constexpr std::size_t kMostParameters = 4;

// What a call of the function needs to know to run its body without its block, kept with the body's node.
struct MethodBody final : NodeCache {
  bool runs = false;     // false for a body that is no such subtree, which is always called
  bool returns = false;  // the body is a `return` of the subtree, rather than the subtree alone
  const Node* subtree = nullptr;
  std::uint8_t parameters = 0;
  // What the call charges besides its arguments and the steps: its block, the call itself, the values bound, and the
  // body (and its `return`) entered.
  std::uint64_t steps = 0;
  // The subtree's, with each name read at the entry of its parameter: entry 0 is `this`, entry 1 onwards the values
  // passed.
  Program program;
  // Each name that the steps read, with its parameter's place: the call finds it there only if its node found it
  // there last.
  std::vector<std::pair<const Node*, std::uint32_t>> names;
};

// The place of the parameter that a name of the body reads; -1 for any other name.
int ParameterOf(const FunctionInfo& info, const Node& name) {
  if (name.shape != Shape::Name || name.placeless) return -1;
  const std::uint32_t place = info.Places.Find(name.text);
  return place < info.Args.size() && info.Args[place] == name.text ? static_cast<int>(place) : -1;
}

// Gives the program's steps that read names the entries of their parameters; false where one reads any other name.
bool ReadParameters(const FunctionInfo& info, MethodBody& body) {
  for (Step& step : body.program.steps) {
    const Node* name = nullptr;
    switch (step.op) {
      case Op::NameNumber:
      case Op::NameValue:
        name = step.node;
        break;
      case Op::NameMemberNumber:
      case Op::NameMemberValue:
      case Op::PlusNameMember:
      case Op::LessNameMember:
        name = step.owner;
        break;
      case Op::OuterNameNumber:
        return false;
      default:
        continue;
    }
    const int place = ParameterOf(info, *name);
    if (place < 0) return false;
    step.local = static_cast<std::uint8_t>(place + 1);
    body.names.emplace_back(name, static_cast<std::uint32_t>(place));
  }
  return true;
}

// Whether the function's body is one that runs without its call, and what that needs, once its subtree is lowered.
// False, with `lowered` false, where a call has not lowered it yet.
bool Find(const FunctionInfo& info, MethodBody& body, bool& lowered) {
  lowered = true;
  const Node& block = *info.BodyTree;
  // A call that binds the values passed in the parameters' places, and nothing else.
  if (block.children.size() != 1 || info.IsInner || info.BindsInPlacesUpTo < 0 ||
      static_cast<std::size_t>(info.BindsInPlacesUpTo) != info.Args.size() || info.Args.size() > kMostParameters)
    return false;
  const Node& statement = block.Child(0);
  body.returns = statement.kind == RETURN;
  if (body.returns) {
    if (info.FinalReturn != &statement || !info.OnlyReturns || statement.shape != Shape::Placed ||
        statement.children.size() != 1)
      return false;
    body.subtree = &statement.Child(0);
    // Which a `return` computes in place of its steps.
    if (body.subtree->name_and_number) return false;
  } else {
    if (info.FinalReturn) return false;
    body.subtree = &statement;
  }
  if (body.subtree->shape != Shape::Fused || body.subtree->fused_misses >= Node::kMostFusedMisses) return false;
  const auto* program = static_cast<const Program*>(body.subtree->cache.get());
  if (!program) {
    lowered = false;
    return false;
  }
  if (program->write != Write::None && program->write != Write::Member && program->write != Write::StepMember)
    return false;
  body.program.steps = program->steps;
  body.program.entered = program->entered;
  body.program.last = program->last;
  body.program.result = program->result;
  body.program.write = program->write;
  body.program.target = program->target;
  body.program.whole = program->whole;
  if (!ReadParameters(info, body)) return false;
  body.parameters = static_cast<std::uint8_t>(info.Args.size());
  body.steps =
      CallScope::StepsToMake(info, info.Args.size()) + kStepsPerCall + body.parameters + 1 + (body.returns ? 1 : 0);
  body.runs = true;
  return true;
}

// The function's body, if it runs without its call.
[[gnu::always_inline]] inline const MethodBody* BodyOf(const FunctionInfo& info) {
  const Node* block = info.BodyTree.get();
  // A block has no other use for its cache.
  if (!block || block->kind != BLOCK) return nullptr;
  return KnownBody<MethodBody>(block->cache, info);
}

}  // namespace
}  // namespace fused

using namespace fused;

namespace fused {
namespace {

// The steps, with `this` and the parameters at their entries; `inherited`, where a member may be the prototype's, and
// `plain`, where `this` is an object whose members are not computed.
template <bool inherited, bool plain = false>
[[gnu::noinline]] Outcome PerformAt(const Program& program, ScriptContext& context, Value& result,
                                    const Local* locals) {
  return Perform<inherited, true, true, plain>(program, context, result, locals);
}

}  // namespace
}  // namespace fused

namespace {

// A call at `call` that ran after all for what it met, not for the budget: past `kMostFusedMisses` its site calls.
[[gnu::noinline]] bool Missed(const Node& call) {
  if (call.fused_misses < Node::kMostFusedMisses) ++call.fused_misses;
  return false;
}

// Inline where the owner and the method have just been found, so that such a call makes one frame, not two. `plain`
// where the owner is an object whose members are not computed.
[[gnu::always_inline]] inline bool RunInPlace(const Node& call, ScriptContext& context, const Value& owner,
                                              const FunctionInfo& info, Value& result, bool plain) {
  if (call.fused_misses >= Node::kMostFusedMisses) return false;
  const MethodBody* body = BodyOf(info);
  // A body left to the tree is the call's own.
  if (!body || body->subtree->fused_misses >= Node::kMostFusedMisses) return Missed(call);
  const Node* list = call.ChildOrNull(1);
  const std::size_t count = list ? list->children.size() : 0;
  if (count != body->parameters) return Missed(call);
  for (const auto& [name, place] : body->names) {
    if (name->slot_hint != place) return Missed(call);
  }
  // A call that would not begin is the call's own too.
  if (context.Depth() >= ScriptContext::MAX_STACK) return false;
  const std::uint64_t start = Meter::steps;
  std::uint8_t holding = 0;
  CallScope::MarkHolding(&holding);
  // Numbers passed need no ending, and names are read where they are held: the body writes no variable.
  union Passed {
    Passed() {}
    ~Passed() {}
    Value number;
  } numbers[kMostParameters];
  Local locals[kMostParameters + 1];
  locals[0] = {const_cast<Value*>(&owner), &holding};
  for (std::size_t i = 0; i < count; ++i) {
    // Each argument as the tree evaluates a leaf, a name where the call finds it at once.
    const Node& argument = list->Child(i);
    Value* value = nullptr;
    if (argument.shape == Shape::Number) {
      value = ::new (&numbers[i].number) Value(NumberOf(argument));
    } else if (argument.shape == Shape::Name) {
      value = const_cast<Value*>(context.LookUpAt(argument));
    }
    if (!value) {
      Meter::steps = start;
      return Missed(call);
    }
    locals[i + 1] = {value, &holding};
  }
  // The arguments entered and what the call charges besides.
  Meter::Charge(body->steps + count);
  const std::uint64_t charged = Meter::steps;
  if (double number = 0;
      body->program.whole == Whole::ThisMemberAdded &&
      AddToMemberOfThis<true>(body->program, context, locals[0].value->As<ObjectValue>(), locals, number)) [[likely]] {
    context.TopScope().PointAt(call.line, call.column);
    result = body->returns ? Value(number) : Value();
    return true;
  }
  Outcome outcome = plain ? PerformAt<false, true>(body->program, context, result, locals)
                          : PerformAt<false>(body->program, context, result, locals);
  if (outcome == Outcome::Odd) [[unlikely]] {
    Meter::steps = charged;
    outcome = PerformAt<true>(body->program, context, result, locals);
  }
  if (outcome != Outcome::Done) [[unlikely]] {
    Meter::steps = start;
    return outcome == Outcome::Odd ? Missed(call) : false;
  }
  // The caller's frame points at the call, as the call's start leaves it.
  context.TopScope().PointAt(call.line, call.column);
  // A body that gives no value gives null.
  if (!body->returns) result = Value();
  return true;
}

}  // namespace

bool RunMethodInPlace(const Node& call, ScriptContext& context, const Value& owner, const FunctionInfo& info,
                      Value& result) {
  const auto* self = owner.As<ObjectValue>();
  return RunInPlace(call, context, owner, info, result, self && !self->ComputesMembers());
}

bool EvaluateMethodInPlace(const Node& call, ScriptContext& context, Value& result, const Local* place) {
  const Node& member = call.Child(0);
  const Node& name = member.Child(0);
  if (name.shape != Shape::Name || call.fused_misses >= Node::kMostFusedMisses) return false;
  const std::uint64_t start = Meter::steps;
  // The owner and its method as the call finds them, charged as it charges them: its own step, the name entered and
  // found, and the prototype's link followed.
  const Value* owner = place ? LookUp<true>(name, 0, place, context) : context.LookUpAt(name);
  if (owner && owner->kind() == Value::Kind::Object) {
    const Value* stored =
        PropertyAccessHelper::StoredAt(*owner, member.Child(1).text, call.slot_hint, call.lacking_shape);
    const auto* method = stored ? stored->As<FunctionObject>() : nullptr;
    Meter::Charge(2);
    if (method && method->Info) {
      // Found by its owner's members, which are not computed.
      if (RunInPlace(call, context, *owner, *method->Info, result, true)) return true;
      Meter::steps = start;
      return false;
    }
  }
  Meter::steps = start;
  return Missed(call);
}

Value SummedOther(const Node& sum, double first, const Value& value, ScriptContext& context) {
  return Calc(sum.kind, Value(first), value, context);
}

}  // namespace quorvel::script::blocking
