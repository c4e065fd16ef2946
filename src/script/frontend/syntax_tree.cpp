#include "script/frontend/syntax_tree.h"

#include <algorithm>
#include <initializer_list>

#include "engine/base/format.h"

namespace quorvel::script {
namespace {

constexpr std::size_t kMostNamesToScan = 16;

std::u16string ReplaceEscape(std::u16string_view text, char16_t letter, char16_t replacement) {
  std::u16string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool escape = text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == letter;
    result += escape ? replacement : text[i];
    i += escape;
  }
  return result;
}

std::string DescribeConstant(const Node& child) {
  if (child.kind != NodeKind::CONST_VALUE) return child.text.Utf8();
  const auto& value = static_cast<const ConstValueNode&>(child).ConstValue;
  if (const Text* text = std::get_if<Text>(&value)) return '"' + text->Utf8() + '"';
  return Format("{0}", std::get<double>(value));
}

}  // namespace

std::u16string ConvertEscapeLiterals(std::u16string_view text) {
  return ReplaceEscape(ReplaceEscape(ReplaceEscape(text, u'n', u'\n'), u't', u'\t'), u'\\', u'\\');
}

std::u16string_view Unquoted(const Node& token) {
  const std::u16string_view quoted = token.text.text().View();
  return quoted.substr(1, quoted.size() - 2);
}

std::string DescribeTree(const Node* node) {
  if (!node) return "";
  if (node->kind == NodeKind::CONST_VALUE && !node->children.empty()) return DescribeConstant(node->Child(0));
  const std::string name(TokenName(node->kind));
  if (node->children.empty()) return node->text.text().empty() ? name : node->text.Utf8();
  std::string text = "(" + (node->kind == NodeKind::INVALID ? "nil" : name);
  for (const NodePtr& child : node->children) text += " " + DescribeTree(child.get());
  return text + ")";
}

std::uint32_t NamePlaces::Add(const Name& name) {
  if (const std::uint32_t place = Find(name); place != kNone) return place;
  const auto place = size();
  names_.push_back(name);
  ++count_;
  filter_ |= FilterBit(name);
  if (!index_.empty()) {
    index_.emplace(name.Identity(), place);
  } else if (names_.size() > kMostNamesToScan) {
    for (std::uint32_t i = 0; i < names_.size(); ++i) index_.emplace(names_[i].Identity(), i);
  }
  return place;
}

std::uint32_t NamePlaces::Find(const Name& name) const {
  if (!MayHold(name)) return kNone;
  if (!index_.empty()) {
    const auto entry = index_.find(name.Identity());
    return entry == index_.end() ? kNone : entry->second;
  }
  for (std::uint32_t place = 0; place < names_.size(); ++place) {
    if (names_[place] == name) return place;
  }
  return kNone;
}

void Node::ReleaseChain() noexcept {
  // Each link is freed once its left operand has been taken out of it, so that no free reaches the next one.
  NodePtr link = std::move(children[0]);
  while (link && link.use_count() == 1 && link->chain_length > 0) {
    NodePtr next = std::move(const_cast<Node&>(*link).children[0]);
    link = std::move(next);
  }
}

bool IsChainOperator(NodeKind kind) {
  switch (kind) {
    case NodeKind::OR:
    case NodeKind::XOR:
    case NodeKind::AND:
    case NodeKind::EQUALS:
    case NodeKind::NOT_EQUALS:
    case NodeKind::STRICT_EQUALS:
    case NodeKind::STRICT_NOT_EQUALS:
    case NodeKind::LESS_THAN:
    case NodeKind::LESS_EQUALS:
    case NodeKind::GREAT_THAN:
    case NodeKind::GREAT_EQUALS:
    case NodeKind::LSHIFT:
    case NodeKind::RSHIFT:
    case NodeKind::PLUS:
    case NodeKind::MINUS:
    case NodeKind::MUL:
    case NodeKind::DIV:
    case NodeKind::MOD:
      return true;
    default:
      return false;
  }
}

bool CanWait(const Node& node) {
  switch (node.kind) {
    case NodeKind::FUNCTION_CALL:
    case NodeKind::CREATE:
    case NodeKind::TAG:
    case NodeKind::IMPORT:
    case NodeKind::FOREACH_STATEMENT:
    case NodeKind::REPLACED_TREE:
      return true;
    case NodeKind::LOCAL_DECLARE_ASSIGNMENT: {
      const NodePtr& initial = static_cast<const VariableDefineNode&>(node).Variable->InitialValueTree;
      if (initial && initial->may_wait) return true;
      break;
    }
    default:
      break;
  }
  return std::ranges::any_of(node.children, [](const NodePtr& child) { return child->may_wait; });
}

namespace {

// A subtree is fused when the tree would hand at least this many of its nodes to their evaluators one by one: fewer
// are evaluated in place already, about as fast.
constexpr int kFusedWeight = 2;

// The fused subtrees that write, which only the whole of one may do, at its end.
bool IsFusedWrite(NodeKind kind) {
  using enum NodeKind;
  return kind == ASSIGNMENT || kind == PRE_UNARY_STEP || kind == POST_UNARY_STEP || kind == LOCAL_DECLARE_ASSIGNMENT ||
         kind == DECLARATION;
}

int FusedWeight(const Node& node);

// Of an operand that a fused subtree reads: a name, a number, `this`, or a subtree of what `FusedWeight` accepts
// that writes nothing. -1 for any other.
int OperandWeight(const Node& node) {
  if (node.shape == Shape::Name || node.shape == Shape::Number || node.shape == Shape::This) return 0;
  if (node.IsLeaf() || IsFusedWrite(node.kind)) return -1;
  if (node.shape == Shape::Fused) return kFusedWeight;
  // One that weighs as much would have been fused itself, so the search below it stays short.
  const int weight = FusedWeight(node);
  return weight < kFusedWeight ? weight : -1;
}

// A node's own weight and its parts', -1 if any part cannot be fused; counted up to `kFusedWeight`.
int Weigh(int own, std::initializer_list<int> parts) {
  int weight = own;
  for (const int part : parts) {
    if (part < 0) return -1;
    weight += part;
  }
  return std::min(weight, kFusedWeight);
}

// `a.b`, whose owner, if it is a name or `this`, is read in place by the tree too.
int MemberWeight(const Node& node, int own) {
  if (node.kind != NodeKind::PROPERTY_ACCESS || node.children.size() != 2) return -1;
  const Node& owner = node.Child(0);
  return Weigh(owner.shape == Shape::Name || owner.shape == Shape::This ? own - 1 : own, {OperandWeight(owner)});
}

// How many of its nodes the tree would hand to their evaluators one by one, up to `kFusedWeight`, or -1 when the
// subtree cannot be fused.
int FusedWeight(const Node& node) {
  using enum NodeKind;
  const std::size_t count = node.children.size();
  switch (node.kind) {
    case PLUS:
    case MINUS:
    case MUL:
    case DIV:
    case MOD:
    case EQUALS:
    case STRICT_EQUALS:
    case NOT_EQUALS:
    case STRICT_NOT_EQUALS:
    case GREAT_THAN:
    case GREAT_EQUALS:
    case LESS_THAN:
    case LESS_EQUALS:
      // A long chain is evaluated in a loop, which a fused one would give up.
      if (count != 2 || node.HeadsLongChain()) return -1;
      return Weigh(1, {OperandWeight(node.Child(0)), OperandWeight(node.Child(1))});
    case PROPERTY_ACCESS:
      // The tree reads a member of a name in place, but not as fast as a fused subtree of two members.
      return MemberWeight(node, 2);
    case ARRAY_ACCESS:
      if (count != 2) return -1;
      return Weigh(1, {OperandWeight(node.Child(0)), OperandWeight(node.Child(1))});
    case ASSIGNMENT:
    case PRE_UNARY_STEP:
    case POST_UNARY_STEP: {
      if (count != 2) return -1;
      // The tree sets a name, or a member of an owner that it evaluates, in place.
      const Node& target = node.Child(0);
      const int written = target.shape == Shape::Name ? 0 : MemberWeight(target, 1);
      if (node.kind != ASSIGNMENT) return Weigh(1, {written});
      return Weigh(1, {written, OperandWeight(node.Child(1))});
    }
    case LOCAL_DECLARE_ASSIGNMENT: {
      const NodePtr& initial = static_cast<const VariableDefineNode&>(node).Variable->InitialValueTree;
      return initial ? Weigh(1, {OperandWeight(*initial)}) : -1;
    }
    case DECLARATION: {
      // `var a = b`, whose first child is only the word.
      if (count != 2 || node.Child(1).kind != LOCAL_DECLARE_ASSIGNMENT) return -1;
      const Node& declared = node.Child(1);
      return Weigh(1, {declared.shape == Shape::Fused ? kFusedWeight : FusedWeight(declared)});
    }
    default:
      return -1;
  }
}

}  // namespace

bool CanFuse(const Node& node) { return !node.IsLeaf() && FusedWeight(node) >= kFusedWeight; }
bool CanFuseSmall(const Node& node) { return !node.IsLeaf() && FusedWeight(node) >= 1; }

void FuseLoopStep(Node& node) {
  if (node.kind != NodeKind::FOR_STATEMENT || node.children.size() != 4) return;
  const Node& step = node.Child(2);
  if (step.children.size() != 1) return;
  // The loop runs its step without the statements around it, which pays even for a single node such as `k++`.
  if (const Node& only = step.Child(0); only.shape == Shape::Placed && CanFuseSmall(only))
    const_cast<Node&>(only).shape = Shape::Fused;
}

bool ReturnsOnTest(const Node& node) {
  if (node.kind != NodeKind::IF_STATEMENT || node.children.size() != 2 || node.shape > Shape::Unplaced) return false;
  const Node& test = node.Child(0);
  if (!IsLooseComparison(test.kind)) return false;
  if (test.shape != Shape::Placed || test.children.size() != 2 || test.Child(0).shape != Shape::Name) return false;
  if (const Shape right = test.Child(1).shape; right != Shape::Name && right != Shape::Number) return false;
  const Node& branch = node.Child(1);
  if (branch.kind != NodeKind::RETURN || branch.shape != Shape::Placed || branch.children.size() != 1) return false;
  const Shape returned = branch.Child(0).shape;
  return returned == Shape::Name || returned == Shape::Number;
}

bool ArithmeticOfName(const Node& node, Shape right) {
  const NodeKind kind = node.kind;
  return (kind == NodeKind::PLUS || kind == NodeKind::MINUS || kind == NodeKind::MUL || kind == NodeKind::DIV ||
          kind == NodeKind::MOD) &&
         node.shape == Shape::Placed && node.children.size() == 2 && node.Child(0).shape == Shape::Name &&
         node.Child(1).shape == right;
}

namespace {

// What the walk of a function's body has found so far.
struct CallWalk {
  const FunctionInfo& function;
  std::vector<FunctionInfo::NamedCall>& calls;
  // Whether the body may loop and pass calls as arguments, as one that runs first in the blocking form may.
  bool own;
  // Whether it is a loop, whose calls may call any of the function's own names, which hold values as it begins.
  bool loop = false;
  // A loop's calls of methods of what names hold; null where such a call is not taken.
  std::vector<FunctionInfo::MethodCall>* methods = nullptr;
  std::uint64_t written = 0;      // names other than its own, and members
  std::uint64_t own_written = 0;  // its own names
  // Whether it takes more than reading parameters and calling names, and has a long chain that may wait, which has a
  // frame of its own in the awaiting form.
  bool widened = false;
  bool waiting_chain = false;
};

constexpr std::uint64_t kAnyName = ~std::uint64_t{0};
// The members by which an object finds its prototype, and a text (through its constructor) its methods.
const Name kPrototypeLink = "__proto__";
const Name kPrototypeOfConstructor = "prototype";

void NoteCall(CallWalk& walk, const Name& name, std::size_t arguments, int place) {
  for (FunctionInfo::NamedCall& call : walk.calls) {
    if (call.Name != name || call.Place != place) continue;
    call.FewestArguments = std::min(call.FewestArguments, arguments);
    return;
  }
  walk.calls.push_back({name, arguments, place});
}

bool IsOwnName(const Node& name, const FunctionInfo& function) {
  return name.kind == NodeKind::IDENTIFIER && function.Places.Find(name.text) != NamePlaces::kNone;
}

int ParameterOf(const Name& name, const FunctionInfo& function) {
  const auto found = std::ranges::find(function.Args, name);
  return found == function.Args.end() ? -1 : static_cast<int>(found - function.Args.begin());
}

void NoteWrite(const Node& target, CallWalk& walk) {
  if (target.kind == NodeKind::IDENTIFIER) {
    (IsOwnName(target, walk.function) ? walk.own_written : walk.written) |= NamePlaces::FilterBit(target.text);
  } else if (target.kind == NodeKind::PROPERTY_ACCESS && target.children.size() == 2) {
    walk.written |= NamePlaces::FilterBit(target.Child(1).text);
  } else {
    walk.written = kAnyName;
  }
}

// The statements and operators that do nothing but evaluate their children, whose awaiting evaluators make no frame
// unless one of those waits.
bool PassesOn(NodeKind kind) {
  switch (kind) {
    case NodeKind::INVALID:
    case NodeKind::BLOCK:
    case NodeKind::IF_STATEMENT:
    case NodeKind::RETURN:
    case NodeKind::LOGICAL_AND:
    case NodeKind::LOGICAL_OR:
      return true;
    default:
      return IsChainOperator(kind);
  }
}

// Where a call of `name`, one of the function's own names, finds it: a parameter's place, or in a loop any of its
// own; -1 for a name that is none of them, and -2 for one of its own that the walk does not take.
int PlaceOfCalled(const Name& name, CallWalk& walk) {
  const FunctionInfo& function = walk.function;
  const std::uint32_t own_place = function.Places.Find(name);
  if (own_place == NamePlaces::kNone) return -1;
  const int parameter = ParameterOf(name, function);
  if (parameter < 0 && !walk.loop) return -2;
  walk.widened = true;
  return parameter < 0 ? static_cast<int>(own_place) : static_cast<int>(function.ParameterPlaces[parameter]);
}

// Notes what a subtree in which nothing can wait writes. Both forms evaluate it alike.
void NoteWritesIn(const Node& node, CallWalk& walk);

// A loop's call of a method of what a name holds, `name.method(...)`, whose values cannot wait: what it calls depends
// only on what the name holds as the loop begins, and on the members by the method's name that lead there.
bool NoteMethodCall(const Node& call, CallWalk& walk) {
  const Node& callee = call.Child(0);
  const Node* arguments = call.ChildOrNull(1);
  if (callee.kind != NodeKind::PROPERTY_ACCESS || callee.children.size() != 2) return false;
  const Node& owner = callee.Child(0);
  if (owner.kind != NodeKind::IDENTIFIER || owner.shape != Shape::Name) return false;
  if (arguments && (arguments->kind != NodeKind::ARGUMENT_LIST || arguments->may_wait)) return false;
  const int place = PlaceOfCalled(owner.text, walk);
  if (place == -2) return false;
  if (arguments) NoteWritesIn(*arguments, walk);
  const Name& method = callee.Child(1).text;
  const auto same = [&](const FunctionInfo::MethodCall& known) {
    return known.Owner == owner.text && known.Place == place && known.Method == method;
  };
  if (std::ranges::none_of(*walk.methods, same)) walk.methods->push_back({owner.text, place, method});
  return true;
}

// Whether a subtree in which nothing can wait is one that the walk took before it took any such subtree: constants,
// parameters, and what `PassesOn` names.
bool ReadsOnlyParameters(const Node& node, const FunctionInfo& function);

void NoteWritesIn(const Node& node, CallWalk& walk) {
  const Node* at = &node;
  // A chain's operators write nothing: only its operands are walked, without a level for each link.
  for (; at->chain_length > 0 && at->children.size() == 2; at = &at->Child(0)) NoteWritesIn(at->Child(1), walk);
  switch (at->kind) {
    case NodeKind::ASSIGNMENT:
    case NodeKind::PRE_UNARY_STEP:
    case NodeKind::POST_UNARY_STEP:
      NoteWrite(at->Child(0), walk);
      break;
    case NodeKind::LOCAL_DECLARE_ASSIGNMENT: {
      const VariableInfo& variable = *static_cast<const VariableDefineNode&>(*at).Variable;
      walk.own_written |= NamePlaces::FilterBit(variable.Name);
      if (variable.InitialValueTree) NoteWritesIn(*variable.InitialValueTree, walk);
      break;
    }
    case NodeKind::TRY_CATCH:
      // The name that `catch` binds.
      if (const Node* name = at->children.size() > 1 ? at->Child(1).ChildOrNull(1) : nullptr) NoteWrite(*name, walk);
      break;
    case NodeKind::DELETE_PROP:
      walk.written = kAnyName;
      break;
    default:
      break;
  }
  for (const NodePtr& child : at->children) NoteWritesIn(*child, walk);
}

// Only kinds whose awaiting evaluators make no frame unless something waits, so that the two forms take the same
// steps, and none that reads a member by a call, or writes other than by name, before a call. A subtree in which
// nothing can wait is evaluated alike in both forms; only its writes are noted. Unless the walk is `own`, no argument
// holds a call and no loop holds one; with `own`, the function's loops run (each loop's frame charges for an error
// that leaves it, which the caller makes up for).
bool OnlyCallsByName(const Node& node, CallWalk& walk) {
  if (!node.may_wait) {
    NoteWritesIn(node, walk);
    walk.widened = walk.widened || !ReadsOnlyParameters(node, walk.function);
    return true;
  }
  const FunctionInfo& function = walk.function;
  const bool own = walk.own;
  if (node.HeadsLongChain()) {
    // Such a chain has a frame of its own in the awaiting form.
    if (own) return false;
    walk.waiting_chain = true;
    // In the order of the recursion: the innermost left operand, then each right one from the inside out.
    std::vector<const Node*> links;
    const Node* left = &node;
    for (; left->chain_length > 0; left = &left->Child(0)) links.push_back(left);
    if (!OnlyCallsByName(*left, walk)) return false;
    return std::all_of(links.rbegin(), links.rend(),
                       [&](const Node* link) { return OnlyCallsByName(link->Child(1), walk); });
  }
  const auto all_children = [&] {
    return std::ranges::all_of(node.children, [&](const NodePtr& child) { return OnlyCallsByName(*child, walk); });
  };
  switch (node.kind) {
    case NodeKind::FUNCTION_CALL: {
      const Node& callee = node.Child(0);
      const Node* arguments = node.ChildOrNull(1);
      if (callee.kind != NodeKind::IDENTIFIER) return walk.methods && NoteMethodCall(node, walk);
      // A parameter holds what the call passed; whether it is never written is seen once the body is walked.
      const int place = PlaceOfCalled(callee.text, walk);
      if (place == -2) return false;
      if (arguments && (arguments->kind != NodeKind::ARGUMENT_LIST || (!own && arguments->may_wait))) return false;
      if (arguments && !std::ranges::all_of(arguments->children,
                                            [&](const NodePtr& argument) { return OnlyCallsByName(*argument, walk); }))
        return false;
      NoteCall(walk, callee.text, arguments ? arguments->children.size() : 0, place);
      return true;
    }
    case NodeKind::ASSIGNMENT:
      if (!IsOwnName(node.Child(0), function)) return false;
      NoteWrite(node.Child(0), walk);
      walk.widened = true;
      return OnlyCallsByName(node.Child(1), walk);
    case NodeKind::DECLARATION:
      // Its first child is only the word "var".
      return std::all_of(node.children.begin() + 1, node.children.end(),
                         [&](const NodePtr& child) { return OnlyCallsByName(*child, walk); });
    case NodeKind::LOCAL_DECLARE_ASSIGNMENT: {
      const VariableInfo& variable = *static_cast<const VariableDefineNode&>(node).Variable;
      if (function.Places.Find(variable.Name) == NamePlaces::kNone) return false;
      walk.own_written |= NamePlaces::FilterBit(variable.Name);
      walk.widened = true;
      return !variable.InitialValueTree || OnlyCallsByName(*variable.InitialValueTree, walk);
    }
    case NodeKind::FOR_STATEMENT:
    case NodeKind::FOR_INIT:
    case NodeKind::FOR_CONDITION:
    case NodeKind::FOR_ITERATOR:
    case NodeKind::FOR_BODY:
      return own && all_children();
    default:
      return PassesOn(node.kind) && all_children();
  }
}

bool ReadsOnlyParameters(const Node& node, const FunctionInfo& function) {
  const Node* at = &node;
  for (; at->chain_length > 0 && at->children.size() == 2; at = &at->Child(0)) {
    if (!ReadsOnlyParameters(at->Child(1), function)) return false;
  }
  switch (at->kind) {
    case NodeKind::CONST_VALUE:
      return true;
    case NodeKind::IDENTIFIER:
      return ParameterOf(at->text, function) >= 0;
    default:
      if (!PassesOn(at->kind)) return false;
  }
  return std::ranges::all_of(at->children, [&](const NodePtr& child) { return ReadsOnlyParameters(*child, function); });
}

// The filter of the names that `calls` calls by name, or all bits when one of them calls a name of its own that
// `own_written` may write.
std::uint64_t CalledFilter(const std::vector<FunctionInfo::NamedCall>& calls, std::uint64_t own_written) {
  std::uint64_t called = 0;
  for (const FunctionInfo::NamedCall& call : calls) {
    const std::uint64_t bit = NamePlaces::FilterBit(call.Name);
    if (call.Place < 0) {
      called |= bit;
    } else if (call.MadeBy < 0 && (own_written & bit)) {
      return kAnyName;
    }
  }
  return called;
}

// Walks the body; false when it is of neither kind, or when it writes a parameter that it calls.
bool WalkBody(FunctionInfo& function, bool own) {
  function.NamedCalls.clear();
  CallWalk walk{function, function.NamedCalls, own};
  if (!OnlyCallsByName(*function.BodyTree, walk)) return false;
  function.HasWaitingChain = walk.waiting_chain;
  // A long chain that may wait takes a frame that only calls of the first kind as it was first known went without.
  if (walk.widened && walk.waiting_chain) return false;
  function.CalledNames = CalledFilter(function.NamedCalls, walk.own_written);
  function.WrittenNames = walk.written;
  return function.CalledNames != kAnyName;
}

bool CallsName(const Node& node, const Name& name) {
  if (node.kind == NodeKind::FUNCTION_CALL && node.Child(0).kind == NodeKind::IDENTIFIER && node.Child(0).text == name)
    return true;
  return std::ranges::any_of(node.children, [&](const NodePtr& child) { return CallsName(*child, name); });
}

// Whether a statement of a loop's body binds a name as `var name = maker(...)`: the name, or null.
const VariableInfo* MadeName(const Node& statement) {
  if (statement.kind != NodeKind::DECLARATION || statement.children.size() != 2 ||
      statement.Child(1).kind != NodeKind::LOCAL_DECLARE_ASSIGNMENT)
    return nullptr;
  const VariableInfo& variable = *static_cast<const VariableDefineNode&>(statement.Child(1)).Variable;
  const Node* value = variable.InitialValueTree.get();
  return value && value->kind == NodeKind::FUNCTION_CALL && value->Child(0).kind == NodeKind::IDENTIFIER ? &variable
                                                                                                         : nullptr;
}

// Marks the calls of `loop` by a name of its own that a statement of its body binds as `var name = maker(...)`, where
// nothing before that statement in a round calls the name (`MadeBy`). Returns `own_written`, the loop's own names
// that it may write, less what those bindings write, which only sets what the calls find: a name that the loop
// writes anywhere else stays in it, and then keeps the loop as the awaiting form runs it.
std::uint64_t NoteMadeNames(const Node& loop, std::vector<FunctionInfo::NamedCall>& calls, const FunctionInfo& function,
                            std::uint64_t own_written) {
  const Node& body = loop.Child(3).Child(0);
  if (body.kind != NodeKind::BLOCK) return own_written;
  std::vector<const Node*> bindings;
  for (std::size_t at = 0; at < body.children.size(); ++at) {
    const VariableInfo* variable = MadeName(body.Child(at));
    if (!variable) continue;
    const Node& value = *variable->InitialValueTree;
    const auto call = std::ranges::find_if(calls, [&](const auto& named) { return named.Name == variable->Name; });
    const auto maker = std::ranges::find_if(calls, [&](const auto& named) {
      return named.Name == value.Child(0).text && named.Place < 0 && named.Name != variable->Name;
    });
    if (call == calls.end() || call->Place < 0 || call->MadeBy >= 0 || maker == calls.end()) continue;
    bool called_before = CallsName(value, variable->Name);
    for (std::size_t part = 0; part < 3; ++part)
      called_before = called_before || CallsName(loop.Child(part), variable->Name);
    for (std::size_t other = 0; other < at; ++other)
      called_before = called_before || CallsName(body.Child(other), variable->Name);
    if (called_before) continue;
    call->MadeBy = static_cast<int>(maker - calls.begin());
    bindings.push_back(&body.Child(at));
  }
  if (bindings.empty()) return own_written;
  std::vector<FunctionInfo::NamedCall> none;
  CallWalk others{function, none, /*own=*/true};
  for (std::size_t part = 0; part < 3; ++part) NoteWritesIn(loop.Child(part), others);
  for (const NodePtr& statement : body.children) {
    const bool binds = std::ranges::find(bindings, statement.get()) != bindings.end();
    NoteWritesIn(binds ? *MadeName(*statement)->InitialValueTree : *statement, others);
  }
  return others.own_written;
}

// Notes each `for` loop that may wait and is of the second kind by itself, outside the functions that it makes.
void FindLoops(const Node& node, FunctionInfo& function) {
  if (!node.may_wait) return;
  const Node* at = &node;
  for (; at->chain_length > 0 && at->children.size() == 2; at = &at->Child(0)) FindLoops(at->Child(1), function);
  if (at->kind == NodeKind::FOR_STATEMENT) {
    FunctionInfo::Loop loop{at};
    CallWalk walk{function, loop.Calls, /*own=*/true};
    walk.loop = true;
    walk.methods = &loop.Methods;
    if (OnlyCallsByName(*at, walk)) {
      const std::uint64_t own_written = NoteMadeNames(*at, loop.Calls, function, walk.own_written);
      loop.CalledNames = CalledFilter(loop.Calls, own_written);
      for (const FunctionInfo::MethodCall& call : loop.Methods) {
        loop.CalledNames |= NamePlaces::FilterBit(call.Owner);
        loop.MethodNames |= NamePlaces::FilterBit(call.Method) | NamePlaces::FilterBit(kPrototypeLink) |
                            NamePlaces::FilterBit(kPrototypeOfConstructor);
      }
      loop.WrittenMembers = walk.written;
      // A closure made before the loop may call a name of this call's that the loop writes, or write one that the
      // loop calls.
      loop.WrittenNames = walk.written | own_written;
      for (const FunctionInfo::NamedCall& call : loop.Calls) {
        if (call.Place >= 0) loop.CalledNames |= NamePlaces::FilterBit(call.Name);
      }
      if (loop.CalledNames != kAnyName) function.Loops.push_back(std::move(loop));
    }
  }
  for (const NodePtr& child : at->children) FindLoops(*child, function);
}

}  // namespace

void FindNamedCalls(FunctionInfo& function) {
  const bool has_functions = function.InnerScope && !function.InnerScope->Functions.empty();
  function.CallsOnlyByName = function.BodyTree && !has_functions && WalkBody(function, /*own=*/false);
  function.WritesOnlyOwnNames =
      function.CallsOnlyByName || (function.BodyTree && !has_functions && WalkBody(function, /*own=*/true));
  if (!function.WritesOnlyOwnNames) {
    function.NamedCalls.clear();
    function.CalledNames = function.WrittenNames = 0;
    function.HasWaitingChain = false;
    // What a body in which nothing can wait writes, so that a loop that calls it knows.
    if (function.BodyTree && !function.BodyTree->may_wait) {
      std::vector<FunctionInfo::NamedCall> none;
      CallWalk walk{function, none, /*own=*/true};
      NoteWritesIn(*function.BodyTree, walk);
      function.WrittenNames = walk.written;
    }
  }
  function.Loops.clear();
  if (function.BodyTree) FindLoops(*function.BodyTree, function);
}

}  // namespace quorvel::script
