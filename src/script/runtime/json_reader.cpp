/*
 * Turns the text of an object literal into a script object, by two routes that share the parser
 * and the handling of outermost keys. ParseJson runs each value through the evaluator, so a value
 * may be any expression. ReadStoredData hands its tree to DataReader, which evaluates only
 * constants, signed numbers and sums of texts, and builds arrays and nested objects itself by
 * recursion.
 */
#include "engine/base/engine_log.h"
#include "script/runtime/evaluators.h"
#include "script/runtime/json.h"

namespace quorvel::script {
namespace {

using enum NodeKind;

// An outermost key loses every double quote, and keeps single ones.
Name OutermostKey(const Node& key) {
  if (key.kind != STRING_LITERATE) return key.text;
  std::u16string name(key.text.text().View());
  std::erase(name, u'"');
  return Text(name);
}

// A literal is two CONST_VALUE nodes, one inside the other, and the inner one carries the
// constant; both kinds are tested before the cast relies on them.
template <typename Constant>
bool IsConstant(const Node& node) {
  return node.kind == CONST_VALUE && node.Child(0).kind == CONST_VALUE &&
         std::holds_alternative<Constant>(static_cast<const ConstValueNode&>(node.Child(0)).ConstValue);
}

// A key with many quotes in it is a long sum, read in a loop along its left operands.
bool IsSumOfTexts(const Node& node) {
  // For 'a'+'b'+'c' the loop tests 'c', then 'b', and ends on 'a'. Recursion goes into right
  // operands only, so its depth follows the parentheses and not the length of the sum.
  const Node* left = &node;
  for (; left->kind == PLUS && left->children.size() == 2; left = &left->Child(0)) {
    if (!IsSumOfTexts(left->Child(1))) return false;
  }
  return IsConstant<Text>(*left);
}

bool IsSignedNumber(const Node& node) {
  return node.kind == PRE_UNARY && (node.Child(0).kind == MINUS || node.Child(0).kind == PLUS) &&
         IsConstant<double>(node.Child(1));
}

// Makes values of the parts of a tree that are plain data.
struct DataReader {
  Value Read(const Node& node) {
    if (node.kind == CONST_VALUE || IsSignedNumber(node) || IsSumOfTexts(node)) {
      return ParseNode(node, context, Form::Blocking).Finish();
    }
    if (node.kind == ARRAY_LITERAL) {
      const Ref<ArrayObject> array = context.CreateNewArray();
      for (const NodePtr& element : node.children) array->Add(Read(*element));
      return array;
    }
    // ReadMembers takes the children two at a time, so a literal with an odd count is refused
    // here.
    if (node.kind == OBJECT_LITERAL && node.children.size() % 2 == 0) {
      Ref<ObjectValue> object = context.CreateNewObject();
      ReadMembers(node, KeyOf, *object);
      return object;
    }
    // The refused value becomes null while its neighbours are still read: {a: f(), b: 2} gives a
    // null and b 2.
    refused = true;
    return {};
  }

  void ReadMembers(const Node& literal, Name (*key_of)(const Node&), ObjectValue& object) {
    for (std::size_t i = 0; i < literal.children.size(); i += 2) {
      object.SetOwnProperty(key_of(literal.Child(i)), Read(literal.Child(i + 1)));
    }
  }

  ScriptContext& context;
  bool refused = false;
};

}  // namespace

Ref<ObjectValue> ParseJson(ScriptContext& context, std::string_view text, const JsonReplacer& reviver) {
  const CompiledScript parsed = Parse(text, {EntryRule::Json});
  if (parsed.FatalError) throw QelScriptCompilingException(parsed.FatalError->Message);
  Ref<ObjectValue> object = context.CreateNewObject();
  for (std::size_t i = 0; parsed.RootNode && i < parsed.RootNode->children.size(); i += 2) {
    const Name key = OutermostKey(parsed.RootNode->Child(i));
    const Value value = ParseNode(parsed.RootNode->Child(i + 1), context, Form::Blocking).Finish();
    object->SetOwnProperty(key, reviver ? reviver(key.text(), value) : value);
  }
  return object;
}

Ref<ObjectValue> ReadStoredData(ScriptRunningMachine& srm, std::string_view text) {
  Ref<ObjectValue> object = srm.CreateNewObject();
  if (text.empty()) return object;
  const CompiledScript parsed = Parse(text, {EntryRule::Json});
  DataReader reader{srm.DefaultContext()};
  // Members go straight into the object, so those read before an error stay in it.
  LogErrorsOf("Reading the script storage", [&] {
    if (parsed.RootNode) reader.ReadMembers(*parsed.RootNode, OutermostKey, *object);
  });
  if (reader.refused || !parsed.RootNode || !parsed.CompilingErrors.empty()) {
    LogWarning("The script storage holds text that is not plain data; that part was not read.");
  }
  return object;
}

}  // namespace quorvel::script
