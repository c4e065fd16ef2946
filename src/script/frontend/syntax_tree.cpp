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
      return MemberWeight(node, 1);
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

namespace {

void NoteCall(std::vector<FunctionInfo::NamedCall>& calls, const Name& name, std::size_t arguments) {
  for (FunctionInfo::NamedCall& call : calls) {
    if (call.Name != name) continue;
    call.FewestArguments = std::min(call.FewestArguments, arguments);
    return;
  }
  calls.push_back({name, arguments});
}

bool IsOwnName(const Node& name, const FunctionInfo& function) {
  return name.kind == NodeKind::IDENTIFIER && function.Places.Find(name.text) != NamePlaces::kNone;
}

// Only kinds whose awaiting evaluators make no frame unless something waits, so that the two forms take the same
// steps, and none that reads a member, writes, or runs host code of its own. Unless `own` allows them, no name other
// than a parameter is read, nothing is written, and no argument holds a call; with `own`, the function's own names
// may be written, any name read, and its loops run (each loop's frame charges for an error that leaves it, which the
// caller makes up for).
bool OnlyCallsByName(const Node& node, const FunctionInfo& function, std::vector<FunctionInfo::NamedCall>& calls,
                     bool own = false) {
  if (node.HeadsLongChain()) {
    // Such a chain has a frame of its own in the awaiting form.
    if (own && node.may_wait) return false;
    // In the order of the recursion: the innermost left operand, then each right one from the inside out.
    std::vector<const Node*> links;
    const Node* left = &node;
    for (; left->chain_length > 0; left = &left->Child(0)) links.push_back(left);
    if (!OnlyCallsByName(*left, function, calls, own)) return false;
    return std::all_of(links.rbegin(), links.rend(),
                       [&](const Node* link) { return OnlyCallsByName(link->Child(1), function, calls, own); });
  }
  const auto all_children = [&] {
    return std::ranges::all_of(node.children,
                               [&](const NodePtr& child) { return OnlyCallsByName(*child, function, calls, own); });
  };
  switch (node.kind) {
    case NodeKind::CONST_VALUE:
      return true;
    case NodeKind::IDENTIFIER:
      return own || std::ranges::find(function.Args, node.text) != function.Args.end();
    case NodeKind::FUNCTION_CALL: {
      const Node& callee = node.Child(0);
      const Node* arguments = node.ChildOrNull(1);
      if (callee.kind != NodeKind::IDENTIFIER || function.Places.Find(callee.text) != NamePlaces::kNone) return false;
      if (arguments && (arguments->kind != NodeKind::ARGUMENT_LIST || (!own && arguments->may_wait))) return false;
      if (arguments && !std::ranges::all_of(arguments->children, [&](const NodePtr& argument) {
            return OnlyCallsByName(*argument, function, calls, own);
          }))
        return false;
      NoteCall(calls, callee.text, arguments ? arguments->children.size() : 0);
      return true;
    }
    case NodeKind::ASSIGNMENT:
      return own && IsOwnName(node.Child(0), function) && OnlyCallsByName(node.Child(1), function, calls, own);
    case NodeKind::PRE_UNARY_STEP:
    case NodeKind::POST_UNARY_STEP:
      return own && IsOwnName(node.Child(0), function);
    case NodeKind::DECLARATION:
      // Its first child is only the word "var".
      return own && std::all_of(node.children.begin() + 1, node.children.end(),
                                [&](const NodePtr& child) { return OnlyCallsByName(*child, function, calls, own); });
    case NodeKind::LOCAL_DECLARE_ASSIGNMENT: {
      const VariableInfo& variable = *static_cast<const VariableDefineNode&>(node).Variable;
      return own && function.Places.Find(variable.Name) != NamePlaces::kNone &&
             (!variable.InitialValueTree || OnlyCallsByName(*variable.InitialValueTree, function, calls, own));
    }
    case NodeKind::FOR_STATEMENT:
    case NodeKind::FOR_INIT:
    case NodeKind::FOR_CONDITION:
    case NodeKind::FOR_ITERATOR:
    case NodeKind::FOR_BODY:
      return own && all_children();
    case NodeKind::INVALID:
    case NodeKind::BLOCK:
    case NodeKind::IF_STATEMENT:
    case NodeKind::RETURN:
    case NodeKind::LOGICAL_AND:
    case NodeKind::LOGICAL_OR:
    case NodeKind::PLUS:
    case NodeKind::MINUS:
    case NodeKind::MUL:
    case NodeKind::DIV:
    case NodeKind::MOD:
    case NodeKind::AND:
    case NodeKind::OR:
    case NodeKind::XOR:
    case NodeKind::LSHIFT:
    case NodeKind::RSHIFT:
    case NodeKind::EQUALS:
    case NodeKind::NOT_EQUALS:
    case NodeKind::STRICT_EQUALS:
    case NodeKind::STRICT_NOT_EQUALS:
    case NodeKind::GREAT_THAN:
    case NodeKind::GREAT_EQUALS:
    case NodeKind::LESS_THAN:
    case NodeKind::LESS_EQUALS:
      return all_children();
    default:
      return false;
  }
}

}  // namespace

void FindNamedCalls(FunctionInfo& function) {
  function.NamedCalls.clear();
  const bool has_functions = function.InnerScope && !function.InnerScope->Functions.empty();
  const bool declares = has_functions || (function.InnerScope && !function.InnerScope->Variables.empty());
  function.CallsOnlyByName =
      function.BodyTree && !declares && OnlyCallsByName(*function.BodyTree, function, function.NamedCalls);
  if (function.CallsOnlyByName) {
    function.WritesOnlyOwnNames = true;
    return;
  }
  function.NamedCalls.clear();
  function.WritesOnlyOwnNames = function.BodyTree && !has_functions &&
                                OnlyCallsByName(*function.BodyTree, function, function.NamedCalls, /*own=*/true);
  if (!function.WritesOnlyOwnNames) function.NamedCalls.clear();
}

}  // namespace quorvel::script
