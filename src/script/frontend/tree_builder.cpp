#include "script/frontend/tree_builder.h"

#include <antlr3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "engine/base/format.h"
#include "script/frontend/lexer.h"

namespace quorvel::script {
namespace {

using enum NodeKind;

// A node of the generated parser's tree.
class Source {
 public:
  explicit Source(pANTLR3_BASE_TREE tree) : tree_(tree) {}

  NodeKind Kind() const { return IsList() ? INVALID : static_cast<NodeKind>(tree_->getType(tree_)); }
  bool IsList() const { return tree_->isNilNode(tree_); }
  bool IsError() const { return !IsList() && Kind() == INVALID; }
  unsigned Count() const { return tree_->getChildCount(tree_); }
  Source operator[](unsigned index) const {
    return Source(static_cast<pANTLR3_BASE_TREE>(tree_->getChild(tree_, index)));
  }

  // None for a node that the grammar made up.
  const Token* GetToken() const {
    const pANTLR3_COMMON_TOKEN token = tree_->getToken(tree_);
    return token ? static_cast<const Token*>(token->custom) : nullptr;
  }
  Name GetText() const { return GetToken() ? Name(GetToken()->text) : Name(); }

 private:
  pANTLR3_BASE_TREE tree_;
};

// Ends a conversion that can give no tree.
struct Abandoned {
  SyntaxError error;
  bool fatal;
};

std::optional<NodeKind> OperatorOfCompound(NodeKind kind) {
  switch (kind) {
    case ASSIGN_PLUS:
      return PLUS;
    case ASSIGN_MINUS:
      return MINUS;
    case ASSIGN_MUL:
      return MUL;
    case ASSIGN_DIV:
      return DIV;
    case ASSIGN_REM:
      return MOD;
    case ASSIGN_AND:
      return AND;
    case ASSIGN_OR:
      return OR;
    case ASSIGN_REV:
      return XOR;
    case ASSIGN_LSHIFT:
      return LSHIFT;
    case ASSIGN_RSHIFT:
      return RSHIFT;
    default:
      return std::nullopt;
  }
}

MemberScopeModifier GetScopeModifier(NodeKind kind) {
  if (kind == INTERNAL) return MemberScopeModifier::Internal;
  if (kind == PROTECTED) return MemberScopeModifier::Protected;
  return kind == PRIVATE ? MemberScopeModifier::Private : MemberScopeModifier::Public;
}

// The name under which a call's body finds all of its arguments.
const Name kArgumentsName = "__args__";
const Name kGlobalObjectName = "script";

// Whether evaluating `node` can read no "__args__": it makes no function, which could keep the call's scope, and
// calls none, which could be `eval`.
bool ReadsNoArguments(const Node& node) {
  switch (node.kind) {
    case NodeKind::IDENTIFIER:
      if (node.text == kArgumentsName) return false;
      break;
    case NodeKind::PROPERTY_ACCESS:
    case NodeKind::ARRAY_ACCESS:
    case NodeKind::NUMBER_LITERATE:
    case NodeKind::STRING_LITERATE:
    case NodeKind::LIT_TRUE:
    case NodeKind::LIT_FALSE:
    case NodeKind::LIT_NULL:
    case NodeKind::PLUS:
    case NodeKind::MINUS:
    case NodeKind::MUL:
    case NodeKind::DIV:
    case NodeKind::MOD:
    case NodeKind::GREAT_THAN:
    case NodeKind::GREAT_EQUALS:
    case NodeKind::LESS_THAN:
    case NodeKind::LESS_EQUALS:
    case NodeKind::EQUALS:
    case NodeKind::NOT_EQUALS:
    case NodeKind::STRICT_EQUALS:
    case NodeKind::STRICT_NOT_EQUALS:
    case NodeKind::LOGICAL_AND:
    case NodeKind::LOGICAL_OR:
    case NodeKind::NOT:
    case NodeKind::CONDITION:
    case NodeKind::PRE_UNARY:
      break;
    default:
      return false;
  }
  for (const NodePtr& child : node.children)
    if (!ReadsNoArguments(*child)) return false;
  return true;
}

// Whether evaluating `node` in a call of `function` can write none of its parameters: it makes no function, which
// could write them later, applies no markup or template, imports nothing and deletes no name. What may write a
// call's names from outside it, `eval` and a named inner function that it calls, first keeps the values passed
// (`CallScope::KeepPassedValues`).
bool KeepsParameters(const Node& node, const FunctionInfo& function) {
  const auto parameter = [&function](const Name& name) {
    return std::ranges::find(function.Args, name) != function.Args.end();
  };
  const Node* at = &node;
  // A chain's operators write nothing: only its operands are walked, without a level for each link.
  for (; at->chain_length > 0 && at->children.size() == 2; at = &at->Child(0)) {
    if (!KeepsParameters(at->Child(1), function)) return false;
  }
  switch (at->kind) {
    case NodeKind::FUNCTION_DEFINE:
    case NodeKind::ANONYMOUS_FUNCTION:
    case NodeKind::LAMBDA_FUNCTION:
    case NodeKind::TAG:
    case NodeKind::TEMPLATE_DEFINE:
    case NodeKind::TEMPLATE_TAG:
    case NodeKind::IMPORT:
    case NodeKind::DELETE_PROP:
      return false;
    // An odd target, such as `[1] = 3`, binds the name of its kind.
    case NodeKind::ASSIGNMENT:
    case NodeKind::PRE_UNARY_STEP:
    case NodeKind::POST_UNARY_STEP:
      if (!at->children.empty() && parameter(at->Child(0).text)) return false;
      break;
    case NodeKind::LOCAL_DECLARE_ASSIGNMENT: {
      const VariableInfo& variable = *static_cast<const VariableDefineNode&>(*at).Variable;
      if (parameter(variable.Name)) return false;
      if (variable.InitialValueTree && !KeepsParameters(*variable.InitialValueTree, function)) return false;
      break;
    }
    case NodeKind::TRY_CATCH:
      if (const Node* name = at->children.size() > 1 ? at->Child(1).ChildOrNull(1) : nullptr;
          name && parameter(name->text))
        return false;
      break;
    case NodeKind::FOREACH_STATEMENT:
      if (!at->children.empty() && parameter(at->Child(0).text)) return false;
      break;
    default:
      break;
  }
  return std::ranges::all_of(at->children, [&](const NodePtr& child) { return KeepsParameters(*child, function); });
}

bool IsPostfixStep(NodeKind kind) {
  return kind == FUNCTION_CALL || kind == PROPERTY_ACCESS || kind == ARRAY_ACCESS || kind == COMBINE_OBJECT;
}

double ReadDecimal(std::string_view digits) {
  double number = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec == std::errc()) return number;
  const bool tiny = digits[digits.find_first_not_of('0')] == '.';
  return tiny ? 0 : std::numeric_limits<double>::infinity();
}

// The digits after "0x" or "0b" are the bits of a signed 32-bit integer.
double ReadBitPattern(const Token& token, int radix) {
  std::uint32_t bits = 0;
  if (std::from_chars(token.text.data() + 2, token.text.data() + token.text.size(), bits, radix).ec != std::errc()) {
    throw Abandoned{SyntaxErrorAt(token.line, token.column, ", number does not fit in 32 bits"), true};
  }
  return static_cast<std::int32_t>(bits);
}

class TreeBuilder {
  // What the body of a function being built uses and binds, besides what its scope record lists.
  struct OpenFunction {
    std::vector<Node*> names;
    std::vector<Name> bound;
    // Names evaluated in a scope other than this function's call: a template's, in the call that applies it.
    std::vector<Node*> elsewhere;
  };

 public:
  explicit TreeBuilder(std::string filename) : filename_(std::move(filename)) { PushLocalStack(); }

  std::shared_ptr<const StaticFunctionScope> RootScope() const { return scopes_.front(); }

  NodePtr Build(Source source) {
    if (const Token* token = source.GetToken()) last_token_ = token;
    if (++depth_ > kMaxTreeDepth) {
      const Token at = last_token_ ? *last_token_ : Token{INVALID, "", 1, 0};
      throw Abandoned{SyntaxErrorAt(at.line, at.column, ", nested too deeply"), false};
    }
    NodePtr node = IsChainLink(source) && IsChainLink(source[0]) ? BuildChain(source) : Convert(source);
    Mark(node);
    --depth_;
    return node;
  }

  // Leaves out the pairs that failed to parse.
  NodePtr BuildJsonObject(Source object) {
    MeteredVector<NodePtr> pairs;
    for (unsigned i = 0; object.Kind() == OBJECT_LITERAL && i < object.Count(); ++i) {
      if (object[i].Kind() != COLON) continue;
      pairs.push_back(Build(object[i][0]));
      pairs.push_back(Build(object[i][1]));
    }
    return Imaginary(OBJECT_LITERAL, std::move(pairs));
  }

 private:
  // An operator of a chain such as `1 + 2 - 3`, whose left operand may be one too.
  static bool IsChainLink(Source source) {
    return IsChainOperator(source.Kind()) && !source.IsError() && source.GetToken() && source.Count() == 2;
  }

  // A chain is as deep as it is long, as a sum of many terms or a text joined over many lines is: it is built in a
  // loop and counts as one level. Its links are entered from the outermost, as `Build` would enter them.
  NodePtr BuildChain(Source head) {
    std::vector<Source> links{head};
    for (Source link = head[0]; IsChainLink(link); link = link[0]) {
      last_token_ = link.GetToken();
      links.push_back(link);
    }
    NodePtr tree = Build(links.back()[0]);
    for (auto link = links.rbegin(); link != links.rend(); ++link) {
      MeteredVector<NodePtr> operands;
      operands.reserve(2);
      operands.push_back(std::move(tree));
      operands.push_back(Build((*link)[1]));
      tree = FromToken(link->Kind(), *link->GetToken(), std::move(operands));
      if (link + 1 != links.rend()) Mark(tree);
    }
    return tree;
  }

  static std::shared_ptr<Node> FromToken(NodeKind kind, const Token& token, MeteredVector<NodePtr> children) {
    auto node = MakeNode(kind);
    node->text = token.text;
    node->line = token.line;
    node->column = token.column;
    node->children = std::move(children);
    return node;
  }

  NodePtr Convert(Source source) {
    const NodeKind kind = source.Kind();
    if (source.IsError()) return MakeNode(INVALID);
    if (kind == FUNCTION_DEFINE) return DefineLocalFunction(source);
    if (kind == ANONYMOUS_FUNCTION) return DefineAnonymousFunction(source);
    if (kind == LOCAL_DECLARE_ASSIGNMENT) return DefineLocalVariable(source);
    if (kind == CONST_VALUE) return Imaginary(CONST_VALUE, {ConstLiteral(source[0])});

    const std::size_t first_name = functions_.empty() ? 0 : functions_.back().names.size();
    MeteredVector<NodePtr> children = BuildChildren(source);
    if (kind == TEMPLATE_DEFINE && !functions_.empty()) {
      auto& open = functions_.back();
      open.elsewhere.insert(open.elsewhere.end(), open.names.begin() + first_name, open.names.end());
    }
    if (const auto operation = OperatorOfCompound(kind)) {
      return Imaginary(ASSIGNMENT, {children[0], Imaginary(*operation, children)});
    }
    if (!functions_.empty()) NoteBinding(kind, children);
    const Token* token = source.GetToken();
    if (!token) return Imaginary(kind, std::move(children));
    auto node = FromToken(kind, *token, std::move(children));
    if (kind == IDENTIFIER && !functions_.empty()) functions_.back().names.push_back(node.get());
    return node;
  }

  // `catch (e)` and `for (var x in ...)` bind a name of the function that they stand in.
  void NoteBinding(NodeKind kind, const MeteredVector<NodePtr>& children) {
    const Node* name = nullptr;
    if (kind == TRY_CATCH && children.size() > 1) name = children[1]->ChildOrNull(1);
    if (kind == FOREACH_STATEMENT && children.size() > 3) name = children[0].get();
    if (name && name->kind == IDENTIFIER) functions_.back().bound.push_back(name->text);
  }

  // Gives each of the function's own names a place in its calls, and starts each use of such a name at its place.
  static void PlaceNames(FunctionInfo& function, OpenFunction& body) {
    NamePlaces& places = function.Places;
    for (const Name& parameter : function.Args) function.ParameterPlaces.push_back(places.Add(parameter));
    if (function.InnerScope) {
      for (const auto& inner : function.InnerScope->Functions) {
        if (!inner->IsAnonymous) places.Add(inner->Name);
      }
      for (const auto& variable : function.InnerScope->Variables) places.Add(variable->Name);
    }
    for (const Name& name : body.bound) places.Add(name);
    function.ArgumentsPlace = places.Add(kArgumentsName);
    bool plain = !function.InnerScope || std::ranges::all_of(function.InnerScope->Functions,
                                                             [](const auto& inner) { return inner->IsAnonymous; });
    for (std::uint32_t i = 0; i < function.ParameterPlaces.size(); ++i)
      plain = plain && function.ParameterPlaces[i] == i;
    function.PlainParameters = plain && function.ArgumentsPlace >= function.Args.size();
    std::ranges::sort(body.elsewhere);
    for (Node* use : body.names) {
      const bool elsewhere = std::ranges::binary_search(body.elsewhere, use);
      if (const std::uint32_t place = places.Find(use->text); place != NamePlaces::kNone) {
        use->slot_hint = place;
        if (!elsewhere) use->own_place = place;
      } else if (!elsewhere) {
        use->placeless = true;
      }
    }
  }

  MeteredVector<NodePtr> BuildChildren(Source source) {
    const unsigned count = source.Count();
    const unsigned first = IsPostfixStep(source.Kind()) ? count - 1 : 0;
    MeteredVector<NodePtr> children;
    children.reserve(count);
    for (unsigned i = 0; i < count; ++i) children.push_back(Build(source[(first + i) % count]));
    return children;
  }

  NodePtr Imaginary(NodeKind kind, MeteredVector<NodePtr> children) {
    auto node = MakeNode(kind);
    Name& name = kind_names_[static_cast<int>(kind)];
    if (kind != INVALID && name == Name()) name = TokenName(kind);
    node->text = name;
    if (!children.empty()) {
      node->line = children[0]->line;
      node->column = children[0]->column;
    }
    // Errors and stack lines need a place even for `for (;;) {}`, which holds no token: the last one before it.
    if (node->line == 0 && last_token_) {
      node->line = last_token_->line;
      node->column = last_token_->column;
    }
    node->children = std::move(children);
    Mark(node);
    return node;
  }

  // Every node passes through here once its children are marked. The tree is still ours to change.
  static void Mark(const NodePtr& node) {
    Node& marked = const_cast<Node&>(*node);
    marked.may_wait = CanWait(marked);
    if (IsChainOperator(marked.kind) && marked.children.size() == 2)
      marked.chain_length = marked.Child(0).chain_length + 1;
    if (marked.shape == Shape::Unplaced && marked.line != 0) marked.shape = Shape::Placed;
    if (!marked.IsLeaf() && CanFuse(marked)) marked.shape = Shape::Fused;
    FuseLoopStep(marked);
    // So that no other name is compared with it as it is read.
    if (marked.shape == Shape::Name && marked.text == kGlobalObjectName) marked.shape = Shape::Script;
    if (marked.kind == CONST_VALUE && !marked.children.empty()) {
      // A folded literal has the same kind as the node around it.
      const Node& literal = marked.Child(0);
      if (literal.kind == CONST_VALUE &&
          std::holds_alternative<double>(static_cast<const ConstValueNode&>(literal).ConstValue))
        marked.shape = Shape::Number;
    }
    if (marked.kind == IF_STATEMENT) marked.returns_on_test = ReturnsOnTest(marked);
    marked.name_and_number = ArithmeticOfName(marked, Shape::Number);
    // What a `return` returns may also be an operator of two names, as in `return a + b;`.
    if (marked.kind == RETURN && marked.children.size() == 1) {
      Node& returned = const_cast<Node&>(marked.Child(0));
      returned.name_and_number = returned.name_and_number || ArithmeticOfName(returned, Shape::Name);
    }
    if (marked.kind == FUNCTION_CALL) {
      const Node* callee = marked.ChildOrNull(0);
      const Node* arguments = marked.ChildOrNull(1);
      marked.parts_may_wait = !callee || callee->may_wait || (arguments && arguments->may_wait);
      if (callee && callee->kind == PROPERTY_ACCESS) marked.entry = kMethodCallEntry;
    }
    if (marked.kind == ASSIGNMENT && marked.children.size() == 2 && marked.Child(0).shape == Shape::Name) {
      const Node& value = marked.Child(1);
      if ((value.kind == PLUS || value.kind == MINUS) && value.children.size() == 2 &&
          value.Child(0).shape == Shape::Name && value.Child(0).text == marked.Child(0).text &&
          value.Child(1).entry == kMethodCallEntry)
        marked.entry = kAddMethodEntry;
      if ((value.kind == PLUS || value.kind == MINUS) && value.children.size() == 2 &&
          value.Child(0).shape == Shape::Name && value.Child(0).text == marked.Child(0).text &&
          value.Child(1).kind == FUNCTION_CALL) {
        const Node* callee = value.Child(1).ChildOrNull(0);
        const Node* arguments = value.Child(1).ChildOrNull(1);
        if (callee && callee->kind == IDENTIFIER && (!arguments || arguments->children.empty()))
          marked.entry = kAddCallEntry;
      }
    }
  }

  NodePtr ConstLiteral(Source literal) {
    auto node = MakeNode<ConstValueNode>(CONST_VALUE);
    node->may_wait = false;
    const Token* token = literal.GetToken();
    if (token) {
      node->line = token->line;
      node->column = token->column;
    }
    switch (literal.Kind()) {
      case NUMBER_LITERATE:
        node->ConstValue = ReadDecimal(token->text);
        break;
      case HEX_LITERATE:
        node->ConstValue = ReadBitPattern(*token, 16);
        break;
      case BINARY_LITERATE:
        node->ConstValue = ReadBitPattern(*token, 2);
        break;
      case STRING_LITERATE:
        // Interned, because a literal is so often used as a member's name.
        node->ConstValue =
            Name(Text(ConvertEscapeLiterals(ToUtf16(token->text.substr(1, token->text.size() - 2))))).text();
        break;
      default:
        return Build(literal);
    }
    return node;
  }

  void PushLocalStack() { scopes_.push_back(std::make_shared<StaticFunctionScope>()); }
  std::shared_ptr<StaticFunctionScope> PopLocalStack() {
    auto scope = std::move(scopes_.back());
    scopes_.pop_back();
    return scope;
  }

  std::shared_ptr<FunctionInfo> ReadFunction(Source first_token, Source parameters, Source body) {
    auto function = std::allocate_shared<FunctionInfo>(MeteredAllocator<FunctionInfo>());
    for (unsigned i = 0; i < parameters.Count(); ++i) function->Args.push_back(parameters[i].GetText());
    function->Line = first_token.GetToken()->line;
    function->CharIndex = first_token.GetToken()->column;
    function->Filename = filename_;
    function->OuterScope = scopes_.back();
    last_token_ = first_token.GetToken();
    const bool has_scope = body.Kind() != RETURN;
    if (has_scope) PushLocalStack();
    functions_.emplace_back();
    function->BodyTree = Build(body);
    if (has_scope) {
      function->InnerScope = PopLocalStack();
      scopes_.back()->Functions.push_back(function);
    }
    PlaceNames(*function, functions_.back());
    FindNamedCalls(*function);
    functions_.pop_back();
    return function;
  }

  // What every call of the function can know before it starts, once the function is whole.
  static void NoteCallShape(FunctionInfo& function) {
    function.BindsOnlyParameters =
        !function.IsInner && (!function.InnerScope || function.InnerScope->Functions.empty());
    if (function.BindsOnlyParameters && function.PlainParameters) {
      function.BindsWhilePassingUpTo = static_cast<std::int64_t>(function.Args.size());
      if (function.Args.size() <= FunctionInfo::kMostParametersKept && KeepsParameters(*function.BodyTree, function))
        function.BindsInPlacesUpTo = function.BindsWhilePassingUpTo;
    }
    // Plain parameters leave only anonymous inner functions, for which a call binds no name.
    if (!function.IsInner && function.PlainParameters && function.InnerScope)
      function.AnonymousInnerFunctions = static_cast<std::uint32_t>(function.InnerScope->Functions.size());
    const Node& body = *function.BodyTree;
    if (body.kind != BLOCK || body.children.empty()) return;
    const Node& statement = *body.children.back();
    if (statement.kind == RETURN && statement.shape == Shape::Placed && !statement.children.empty()) {
      function.FinalReturn = &statement;
      function.OnlyReturns = body.children.size() == 1;
      function.ReturnsWithoutArguments = function.OnlyReturns && ReadsNoArguments(statement.Child(0));
    }
  }

  NodePtr DefineLocalFunction(Source source) {
    const Source first_token = source[0][0];
    const auto function = ReadFunction(first_token, source[2], source[3]);
    function->Name = source[1].GetText();
    function->IsInner = scopes_.size() > 1;
    NoteCallShape(*function);
    function->ScopeModifier = GetScopeModifier(first_token.Kind());
    auto node = MakeNode<FunctionDefineNode>(FUNCTION_DEFINE);
    node->Function = function;
    node->line = function->Line;
    node->column = function->CharIndex;
    return node;
  }

  NodePtr DefineAnonymousFunction(Source source) {
    const auto function = ReadFunction(source[0], source[1], source[2]);
    function->Name = "<anonymous>";
    function->IsAnonymous = true;
    NoteCallShape(*function);
    auto node = MakeNode<FunctionDefineNode>(ANONYMOUS_FUNCTION);
    node->Function = function;
    // Also the place of a call that it stands first in, such as `(() => 1)()`.
    node->line = function->Line;
    node->column = function->CharIndex;
    return node;
  }

  NodePtr DefineLocalVariable(Source source) {
    const Token& name = *source[0].GetToken();
    auto variable = std::make_shared<VariableInfo>(VariableInfo{name.text, name.column, name.line});
    if (source.Count() > 1) variable->InitialValueTree = Build(source[1]);
    scopes_.back()->Variables.push_back(variable);
    auto node = MakeNode<VariableDefineNode>(LOCAL_DECLARE_ASSIGNMENT);
    node->Variable = variable;
    node->line = name.line;
    node->column = name.column;
    return node;
  }

  std::string filename_;
  std::vector<std::shared_ptr<StaticFunctionScope>> scopes_;
  std::vector<OpenFunction> functions_;
  std::array<Name, MAX_TOKENS> kind_names_;
  const Token* last_token_ = nullptr;
  int depth_ = 0;
};

}  // namespace

SyntaxError SyntaxErrorAt(int line, int column, std::string_view detail) {
  return {Format("syntax error at char {0} on line {1}{2}", column, line, detail), line, column};
}

void BuildTree(pANTLR3_BASE_TREE tree, const ParseOptions& options, CompiledScript& script) {
  if (!tree) return;
  try {
    TreeBuilder builder(options.filename);
    script.RootNode =
        options.rule == EntryRule::Json ? builder.BuildJsonObject(Source(tree)) : builder.Build(Source(tree));
    script.RootScope = builder.RootScope();
  } catch (const Abandoned& abandoned) {
    if (abandoned.fatal) {
      script.FatalError = abandoned.error;
    } else {
      script.CompilingErrors.push_back(abandoned.error);
    }
  }
}

}  // namespace quorvel::script
