#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "script/frontend/meter.h"
#include "script/frontend/node_kind.h"
#include "script/frontend/text.h"

namespace quorvel::script {

struct Node;
// What evaluation needs to know of a node before its evaluator runs. A leaf is one of the most common kinds, which
// evaluate nothing else and always hold a token; evaluation handles them without a call. Any other node notes its
// place when it is evaluated, if it has one.
enum class Shape : std::uint8_t {
  Placed,    // no leaf, with a place
  Unplaced,  // no leaf, without a place
  Fused,     // no leaf, and a subtree that can be evaluated as one operation (`CanFuse`)
  Name,
  Number,    // a constant that is a number
  Constant,  // any other constant
  This,
  Script,  // the name "script", which is always the global object
};
// Trees never change once built, so functions, templates and compound assignments share subtrees.
using NodePtr = std::shared_ptr<const Node>;

// What the runtime derives from a node as it first evaluates it, and keeps with the node (or with a function).
class NodeCache {
 public:
  NodeCache() = default;
  NodeCache(const NodeCache&) = delete;
  virtual ~NodeCache() = default;
};
// Owns a node's cache. A copy of a node starts without one.
class NodeCacheHolder {
 public:
  NodeCacheHolder() = default;
  NodeCacheHolder(const NodeCacheHolder&) noexcept {}
  NodeCacheHolder& operator=(const NodeCacheHolder&) noexcept { return *this; }
  ~NodeCacheHolder() { delete cache_; }

  NodeCache* get() const { return cache_; }
  void Keep(std::unique_ptr<NodeCache> cache) const {
    delete cache_;
    cache_ = cache.release();
  }

 private:
  mutable NodeCache* cache_ = nullptr;
};

// The entry in the tables of evaluators of a call of a member, as `a.b()`, past those of the kinds.
inline constexpr std::uint8_t kMethodCallEntry = MAX_TOKENS;
// The same for an assignment of a name plus or minus such a call to that name, as `total += army.strength()`.
inline constexpr std::uint8_t kAddMethodEntry = MAX_TOKENS + 1;
// The same for one of a call by a plain name without values, as `total += next()`.
inline constexpr std::uint8_t kAddCallEntry = MAX_TOKENS + 2;

// A node of a syntax tree. Its kind tells which of the classes below it is.
struct Node {
  const Node& Child(std::size_t index) const { return *children[index]; }
  const Node* ChildOrNull(std::size_t index) const { return index < children.size() ? children[index].get() : nullptr; }

  NodeKind kind = NodeKind::INVALID;
  // Where its token stands, or else its first child. Lines count from 1, columns from 0, in UTF-16 units.
  int line = 0;
  int column = 0;
  // Where this name was last found among an object's members or a call's places; only a guess that speeds up the
  // next lookup. The tree builder starts a function's own names at their places.
  mutable std::uint32_t slot_hint = 0;
  // False when nothing in the subtree can wait, so that the awaiting form may evaluate it as the blocking form does.
  // Only the tree builder clears it.
  bool may_wait = true;
  // For a call: false when neither what it calls nor its arguments can wait, though the call itself still may.
  bool parts_may_wait = true;
  // For a name in a function's body: true when the function's calls have no place of that name, so that a call
  // finds it only among the names that `eval` adds to it, or further out.
  bool placeless = false;
  // Set by the tree builder, once the node has its place.
  Shape shape = Shape::Unplaced;
  // For a fused subtree, or an operator of two leaves: how often its operands were such that the tree had to
  // evaluate it after all. Past `kMostFusedMisses` the node is left to the tree.
  mutable std::uint8_t fused_misses = 0;
  static constexpr std::uint8_t kMostFusedMisses = 16;
  // For an `if` without `else` whose test compares a name with a name or a number and whose branch returns a name or
  // a number, as the first lines of a function most often are: a call runs it in place of the tree.
  bool returns_on_test = false;
  // For an operator of a name and a number, as in `n - 1` or `i % 7`: a call passes it as an argument in place of
  // the tree. Also for one of two names that a `return` returns, as in `return a + b;`, which it gives so.
  bool name_and_number = false;
  // Which evaluator of its form's table runs it: its kind's, or the one that a call of a member has of its own
  // (`kMethodCallEntry`), or an assignment of a name plus or minus one (`kAddMethodEntry`) or a plain call
  // (`kAddCallEntry`), so that such a node is not told apart from the others as it runs.
  std::uint8_t entry = 0;
  bool IsLeaf() const { return shape >= Shape::Name; }
  // For a two-operand operator of the ladder, such as `+`: how many of them make up the left-deep tree that it heads,
  // itself included, as in `a + b - c`; 0 for any other node. A long one is built, evaluated and freed in a loop.
  std::uint32_t chain_length = 0;
  union {
    // For a call of a member: a shape of the runtime's tables of members that lack its name, as the call found one
    // last; a table of that shape is not searched for it. At first a number that no table has.
    mutable std::uint32_t lacking_shape = UINT32_MAX;
    // For a name in a function's body that only the function's calls evaluate (not a template's): its place in them,
    // which is read without a check of whose name it holds; `NamePlaces::kNone` for any other name. No node is both
    // a name and a call, so the two share their room.
    std::uint32_t own_place;
  };
  bool HeadsLongChain() const { return chain_length > kLongestRecursiveChain; }
  static constexpr std::uint32_t kLongestRecursiveChain = 32;
  // The token's text, or the kind's name for a node without a token.
  Name text;
  MeteredVector<NodePtr> children;
  // For a fused subtree, the operation that it was lowered to.
  NodeCacheHolder cache;

  ~Node() {
    if (HeadsLongChain()) ReleaseChain();
  }

 private:
  void ReleaseChain() noexcept;
};

// The two-operand operators of the ladder between `|` and `*`, which a chain such as `1 + 2 - 3` is made of.
bool IsChainOperator(NodeKind kind);
// The comparisons that turn their operands to numbers or texts: `<`, `<=`, `>`, `>=`, `==` and `!=`.
constexpr bool IsLooseComparison(NodeKind kind) {
  switch (kind) {
    case NodeKind::LESS_THAN:
    case NodeKind::LESS_EQUALS:
    case NodeKind::GREAT_THAN:
    case NodeKind::GREAT_EQUALS:
    case NodeKind::EQUALS:
    case NodeKind::NOT_EQUALS:
      return true;
    default:
      return false;
  }
}

// Names at fixed places. A search by name scans a few of them, and goes through an index once there are many.
class NamePlaces {
 public:
  static constexpr std::uint32_t kNone = -1;

  // The name's place, new or the one that it has already.
  std::uint32_t Add(const Name& name);
  std::uint32_t Find(const Name& name) const;
  // False for most names that it does not hold, and true for all that it does: a quick test before a search.
  bool MayHold(const Name& name) const { return (filter_ & FilterBit(name)) != 0; }
  std::uint64_t Filter() const { return filter_; }
  static std::uint64_t FilterBit(const Name& name) { return std::uint64_t{1} << name.FilterIndex(); }
  const Name& operator[](std::uint32_t place) const { return names_[place]; }
  const Name* data() const { return names_.data(); }
  std::uint32_t size() const { return count_; }

 private:
  std::vector<Name> names_;
  // The size of `names_`, kept beside it as each call reads it.
  std::uint32_t count_ = 0;
  std::unordered_map<const void*, std::uint32_t> index_;  // only once there are too many to scan
  std::uint64_t filter_ = 0;
};

enum class MemberScopeModifier { Public, Internal, Protected, Private };

struct StaticFunctionScope;

// One declared variable.
struct VariableInfo {
  bool HasInitialValue() const { return InitialValueTree != nullptr; }

  script::Name Name;
  int CharIndex = 0;
  int Line = 0;
  NodePtr InitialValueTree;
};

// One declared function, named or anonymous.
struct FunctionInfo {
  script::Name Name;
  std::vector<script::Name> Args;
  bool IsAnonymous = false;
  bool IsInner = false;                                             // named, and declared inside another function
  MemberScopeModifier ScopeModifier = MemberScopeModifier::Public;  // recorded, never enforced
  int CharIndex = 0;
  int Line = 0;
  std::string Filename;
  NodePtr BodyTree;
  std::shared_ptr<const StaticFunctionScope> InnerScope;  // none for an arrow function with an expression body
  std::weak_ptr<const StaticFunctionScope> OuterScope;
  // The names that each call keeps in places of its own, found by position: the parameters, the inner functions,
  // the variables, the names that `catch` and `for`-`in` bind, and last "__args__". A name that a call has not
  // bound (yet) leaves its place empty, and is then looked for further out.
  NamePlaces Places;
  std::vector<std::uint32_t> ParameterPlaces;  // the place of each of `Args`
  std::uint32_t ArgumentsPlace = 0;            // of "__args__"
  // True when each parameter's place is its position and no inner function or "__args__" shares one, so that a call
  // finds all of them empty as it binds them.
  bool PlainParameters = false;
  // True when a call binds nothing but its parameters: the function links to no caller and has no inner function.
  bool BindsOnlyParameters = false;
  // With both this and `PlainParameters`, the count of parameters, and -1 otherwise: a call that passes no more values
  // can bind each parameter as its value is passed. One test of the count then decides it.
  std::int64_t BindsWhilePassingUpTo = -1;
  // The inner functions of a function that would bind so but for them, as a maker of closures, which are all
  // anonymous: a call binds no name for them, and charges a step for each as it begins. 0 for any other function.
  std::uint32_t AnonymousInnerFunctions = 0;
  // The `return` with a value that ends a body that is a block, which every call then runs without looking for what
  // the body's statements may be; null for any other body.
  const Node* FinalReturn = nullptr;
  // The function that the body's only `return` makes, when nothing can wait in the body or in that function's body:
  // each call returns a fresh closure of it, in which nothing can wait either. Null for any other body.
  const FunctionInfo* ReturnsFunction = nullptr;
  bool OnlyReturns = false;  // the body is that `return` alone
  // True when the body is that `return` alone and its value can read no "__args__", so that a call that is made
  // again and again, as a sort's comparer, need keep no copies of its values for it.
  bool ReturnsWithoutArguments = false;
  // `BindsWhilePassingUpTo` when the body can write none of the parameters (`KeepsParameters`), and -1 otherwise: a
  // call that passes no more values then keeps no copies of them for "__args__", whose list it makes of the
  // parameters.
  std::int64_t BindsInPlacesUpTo = -1;
  static constexpr std::size_t kMostParametersKept = 0xffff;
  // True when the body writes no names but its own, names that `WrittenNames` holds and members by such names, and
  // calls only functions named by plain names that are none of its own, or by parameters that it never writes;
  // `NamedCalls` then lists those names, each with the fewest arguments that a call of it passes. What such a call
  // can reach then depends only on what those names and parameters hold when it begins, if nothing that it reaches
  // writes a name that it calls.
  struct NamedCall {
    script::Name Name;
    std::size_t FewestArguments = 0;
    // Of a parameter (or, in a loop's calls, any name of its own) that the call calls, which is found in the call's
    // places; -1 for any other name.
    int Place = -1;
    // In a loop's calls, for a name of its own that each round binds, before any call of it, to what a call of the
    // loop's call at this index returns: what the name holds as the loop begins does not matter then, unless the loop
    // writes it elsewhere too (which its written names tell). -1 for any other call.
    int MadeBy = -1;
  };
  bool CallsOnlyByName = false;
  // True also when the body may loop and pass calls as arguments, with `NamedCalls` as above: a call of it that calls
  // only functions of the first kind can run as the blocking form runs it too.
  bool WritesOnlyOwnNames = false;
  std::vector<NamedCall> NamedCalls;
  // The filter bits (`NamePlaces::FilterBit`) of the names that the body calls by name, and of those, other than its
  // own, that it may write, as variables or members; all bits for one that it may write by a computed name.
  std::uint64_t CalledNames = 0;
  std::uint64_t WrittenNames = 0;
  // Whether the body has a long chain of operators that may wait, which has a frame of its own in the awaiting form.
  bool HasWaitingChain = false;
  // In a loop's calls, a call of a method of what a name holds, as `list.push(x)`, whose values cannot wait.
  struct MethodCall {
    script::Name Owner;
    int Place = -1;  // as a `NamedCall`'s
    script::Name Method;
  };
  // A `for` loop of the body, itself of the second kind: what it calls, as its names hold them when it begins, and
  // the names that it may write, as above. Such a loop can then run as the blocking form runs it. The owners whose
  // methods it calls are among the names that it calls.
  struct Loop {
    const Node* Statement = nullptr;
    std::vector<NamedCall> Calls;
    std::vector<MethodCall> Methods;
    std::uint64_t CalledNames = 0;
    std::uint64_t WrittenNames = 0;
    // The filter bits of the methods in `Methods`, and of "__proto__" and "prototype", through which they are found;
    // and of the names that it may write that are not its own, and of the members, which alone can change them.
    std::uint64_t MethodNames = 0;
    std::uint64_t WrittenMembers = 0;
  };
  std::vector<Loop> Loops;
  // What the runtime keeps with the function between its calls: the blocks of calls that have ended, and what a call
  // by its plain name needs to run its body without its block, where it can.
  NodeCacheHolder Calls;
  NodeCacheHolder Plain;
};

// What a program or one function body declares, in the order in which the definitions end.
struct StaticFunctionScope {
  std::vector<std::shared_ptr<const FunctionInfo>> Functions;
  std::vector<std::shared_ptr<const VariableInfo>> Variables;
};

// Kinds FUNCTION_DEFINE and ANONYMOUS_FUNCTION.
struct FunctionDefineNode : Node {
  std::shared_ptr<const FunctionInfo> Function;
};

// Kind LOCAL_DECLARE_ASSIGNMENT.
struct VariableDefineNode : Node {
  std::shared_ptr<const VariableInfo> Variable;
};

// A folded number or string literal. It has the kind CONST_VALUE, like the node whose only child it is.
struct ConstValueNode : Node {
  std::variant<double, Text> ConstValue;
};

// The number of a leaf of the shape `Shape::Number`.
inline double NumberOf(const Node& leaf) {
  const auto& constant = static_cast<const ConstValueNode&>(leaf.Child(0)).ConstValue;
  if (constant.index() != 0) __builtin_unreachable();
  return *std::get_if<double>(&constant);
}

template <typename Class = Node>
std::shared_ptr<Class> MakeNode(NodeKind kind) {
  auto node = std::allocate_shared<Class>(MeteredAllocator<Class>());
  node->kind = kind;
  node->entry = static_cast<std::uint8_t>(kind);
  if (kind == NodeKind::IDENTIFIER) node->own_place = NamePlaces::kNone;
  node->shape = kind == NodeKind::IDENTIFIER    ? Shape::Name
                : kind == NodeKind::CONST_VALUE ? Shape::Constant
                : kind == NodeKind::THIS        ? Shape::This
                                                : Shape::Unplaced;
  return node;
}

// Resolves \n, \t and \\ in this order, each over the whole text. There are no other escapes.
std::u16string ConvertEscapeLiterals(std::u16string_view text);

// The text of a STRING_LITERATE token less its quotes.
std::u16string_view Unquoted(const Node& token);

// Whether evaluating the node can reach a wait, its children having been marked: through a call, `new`, markup or
// `import`, or in a `for`-`in`, whose variable the two forms set differently.
bool CanWait(const Node& node);

// Whether evaluating the node, its children having been marked, always enters the same nodes, charges only for them
// and for finding its names, and at most writes one name or member at its very end: an operator with a rule for
// two numbers, a member or element read, or an assignment, `++`, `--` or `var` of such operands. The runtime then
// evaluates it as one operation, and hands it to the tree whenever an operand is one that the tree alone handles.
bool CanFuse(const Node& node);
// Marks a `for` loop's step as such a subtree even when it is smaller, as `k++` is.
void FuseLoopStep(Node& node);
// Whether a test that is no such subtree only because it is smaller, as `k < list.length` is, could be one: a loop
// that runs its rounds as one list of steps may run it as one.
bool CanFuseSmall(const Node& node);
// Whether an `if`, its children having been marked, is one that returns on its test (`Node::returns_on_test`).
bool ReturnsOnTest(const Node& node);
// Whether a node, its children having been marked, is an arithmetic operator of a name and a node of the shape
// `right`: with a number, one that is passed or returned in place (`Node::name_and_number`); with a name, one that a
// `return` gives in place too.
bool ArithmeticOfName(const Node& node, Shape right);

// Sets `CallsOnlyByName`, `WritesOnlyOwnNames`, `NamedCalls` and the filters of the names that it calls and writes,
// for a function whose body has been built and whose names have their places.
void FindNamedCalls(FunctionInfo& function);

// One line, as in `(PLUS a (MUL 2 b))`.
std::string DescribeTree(const Node* node);

}  // namespace quorvel::script
