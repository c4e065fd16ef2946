// The evaluators of markup: `<Panel x=1> ... </Panel>` and `template <Base> (a) <Card/>`.

#include <algorithm>

#include "script/runtime/evaluators.h"

namespace quorvel::script {
namespace {

// Child 0 of a tag holds its name and child 1 its attributes.
constexpr std::size_t kFirstBodyItem = 2;

// The class that a template declares. Its base class makes its objects.
class TemplateConstructorObject final : public TypedNativeFunctionObject {
 public:
  // For `template <Base> (a) <Card/>` the definition's children are the base name, the parameters
  // and the tag, so the class is called Card. If Base is itself a template over Panel, this object
  // points straight at Panel, and nothing of Base's own attributes or body reaches a Card.
  TemplateConstructorObject(const Node& definition, TypedNativeFunctionObject& base)
      : TypedNativeFunctionObject(definition.Child(2).Child(0).Child(0).text),
        TemplateTag(definition.children[2]),
        parameters_(definition.children[1]),
        typed_constructor_(&base) {
    // A template only passes calls on to its base, so a chain of them can be cut short.
    if (auto* inner = dynamic_cast<TemplateConstructorObject*>(&base)) typed_constructor_ = inner->typed_constructor_;
  }

  bool HasParameter(const Name& name) const {
    // Charged before the search, since its cost grows with a list that the script writes.
    Meter::Charge(parameters_->children.size());
    return std::ranges::any_of(parameters_->children,
                               [&](const NodePtr& parameter) { return parameter->text == name; });
  }

  // Gives a bare object of the base; the template's attributes and body are added by
  // `ApplyTemplate`, for a tag only.
  Value CreateObject(ScriptContext& context, Arguments args) override {
    return typed_constructor_->CreateObject(context, args);
  }
  Ref<ObjectValue> CreatePrototype(ScriptContext& context) override {
    return typed_constructor_->CreatePrototype(context);
  }
  Evaluation Invoke(ScriptContext& context, const Value& owner, ValueList args, Form form) override {
    return typed_constructor_->Invoke(context, owner, std::move(args), form);
  }
  void VisitReferences(ReferenceVisitor& visit) override {
    ObjectValue::VisitReferences(visit);
    // Reports the base to the collector, which could not otherwise know that the template still
    // needs it.
    visit(typed_constructor_);
  }

  const NodePtr TemplateTag;

 private:
  NodePtr parameters_;
  Ref<TypedNativeFunctionObject> typed_constructor_;
};

Ref<CallScope> MakeTagScope(const Node& tag, const Value& object, AbstractFunctionObject& constructor) {
  auto scope = MakeRef<CallScope>(object, &constructor);
  scope->PointAt(&tag);
  return scope;
}

// The body's statements see `this`, their own variables and the globals. No signal ends it.
Task<Value> RunBody(const Node& tag, Ref<CallScope> scope, ScriptContext& context, Form form) {
  const ScriptContext::Activation activation(context, scope);
  for (std::size_t i = kFirstBodyItem; i < tag.children.size(); ++i) {
    Value item = co_await ParseNode(tag.Child(i), context, form);
    // Other statements run for their effects alone; only a nested tag's object is handed to
    // `appendChild`.
    if (tag.Child(i).kind != NodeKind::TAG) continue;
    const Ref<ScriptContext> fresh = context.CreateNested();
    Evaluation append = InvokeIfExisted(*fresh, scope->ThisObject, "appendChild", ValueList(1, item), form);
    co_await append;
  }
  co_return Value();
}

// Evaluates each attribute and hands it to `take`, leaving out those that failed to parse.
Task<Value> ForEachAttribute(const Node& tag, ScriptContext& context, Form form,
                             const std::function<void(const Name&, const Value&)>& take) {
  // `take` is a reference used across suspensions, so each caller keeps its function in a named
  // variable until the evaluation has been awaited.
  for (const NodePtr& attribute : tag.Child(1).children) {
    if (attribute->kind != NodeKind::TAG_ATTR) continue;
    const Value value = co_await ParseNode(attribute->Child(1), context, form);
    take(attribute->Child(0).text, value);
  }
  co_return Value();
}

// Attributes of the use come first and win over the template's. With `template <Panel> (a) <Card
// a=0 b=2/>`, the tag `<Card a=1/>` sets a=1 and b=2 on the object, and the body sees a variable
// `a` of 1. A parameter's default goes to the object alone, not to the scope.
Task<Value> ApplyTemplate(const Node& tag, Value object, TemplateConstructorObject& definition, ScriptContext& context,
                          Form form) {
  const Ref<CallScope> scope = MakeTagScope(tag, object, definition);
  MemberTable merged;
  std::function<void(const Name&, const Value&)> take = [&](const Name& name, const Value& value) {
    merged.Set(name, value);
    if (definition.HasParameter(name)) scope->Variables.Set(name, value);
  };
  co_await Evaluation(ForEachAttribute(tag, context, form, take));
  take = [&](const Name& name, const Value& value) {
    if (!merged.Find(name)) merged.Set(name, value);
  };
  co_await Evaluation(ForEachAttribute(*definition.TemplateTag, context, form, take));
  // Set only once all are known, so an overridden default never reaches the object.
  for (const Name& name : merged.Names()) PropertyAccessHelper::SetProperty(context, object, name, *merged.Find(name));
  if (definition.TemplateTag->children.size() > kFirstBodyItem) {
    co_await Evaluation(RunBody(*definition.TemplateTag, scope, context, form));
  }
  co_return Value();
}

}  // namespace

Task<Value> TagNodeParser(const Node& node, ScriptContext& context, Form form) {
  // A template's defaults can hold tags of its own class, and are evaluated without a scope being pushed.
  const ScriptContext::Nesting nesting(context);
  const Name name = NameForHost(context, node.Child(0).Child(0).text);
  // Holds the class while attributes and bodies run script code, as `definition` below is a bare
  // pointer to it.
  const Ref<AbstractFunctionObject> constructor = context.Srm().GetClass(name);
  if (!constructor) throw context.CreateRuntimeError(node, "Class not found: " + name.Utf8());
  const Value object = context.CreateNewObject(*constructor);
  if (!object.As<ObjectValue>()) co_return Value();

  if (auto* definition = dynamic_cast<TemplateConstructorObject*>(constructor.get())) {
    co_await Evaluation(ApplyTemplate(node, object, *definition, context, form));
  } else {
    // Each attribute is set as soon as it is evaluated, before the next one's expression runs.
    const std::function<void(const Name&, const Value&)> set = [&](const Name& member, const Value& value) {
      PropertyAccessHelper::SetProperty(context, object, member, value);
    };
    co_await Evaluation(ForEachAttribute(node, context, form, set));
  }
  if (node.children.size() > kFirstBodyItem) {
    // Comes after the template's own body and in a new scope, so the template's parameters are not
    // visible here.
    const Ref<CallScope> scope = MakeTagScope(node, object, *constructor);
    co_await Evaluation(RunBody(node, scope, context, form));
  }
  co_return object;
}

Value TemplateDefineNodeParser(const Node& node, ScriptContext& context) {
  if (node.Child(2).kind != NodeKind::TAG) return {};  // it failed to parse
  const Name& base_name = node.Child(0).text;
  const Value base = context.Srm().GetClass(base_name);
  // Another template passes this test too, as its class derives from the same type.
  auto* typed = base.As<TypedNativeFunctionObject>();
  if (!typed) throw context.CreateRuntimeError(node, "Class not found: " + base_name.Utf8());
  context.Srm().RegisterClass(*MakeRef<TemplateConstructorObject>(node, *typed));
  return {};
}

}  // namespace quorvel::script
