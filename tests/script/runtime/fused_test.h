// What the tests of fused subtrees share: each script runs twice, as compiled and with every such subtree left to
// the tree, and the two runs must show the same steps at the same nodes, the same places, errors and results.

#pragma once

#include <functional>
#include <set>
#include <string>

#include "script/runtime/evaluators.h"
#include "script/runtime/test_machine.h"

namespace quorvel::script::fused_testing {

// Visits every node of a script, with the bodies of its functions and the values of its variables.
template <typename Visit>
inline void ForEachNode(const Node& node, const Visit& visit) {
  visit(node);
  for (const NodePtr& child : node.children) ForEachNode(*child, visit);
  if (node.kind == NodeKind::FUNCTION_DEFINE || node.kind == NodeKind::ANONYMOUS_FUNCTION) {
    if (const NodePtr& body = static_cast<const FunctionDefineNode&>(node).Function->BodyTree)
      ForEachNode(*body, visit);
  }
  if (node.kind == NodeKind::LOCAL_DECLARE_ASSIGNMENT) {
    if (const NodePtr& value = static_cast<const VariableDefineNode&>(node).Variable->InitialValueTree)
      ForEachNode(*value, visit);
  }
}

inline int CountFused(const CompiledScript& script) {
  int fused = 0;
  ForEachNode(*script.RootNode, [&fused](const Node& node) { fused += node.shape == Shape::Fused; });
  return fused;
}

// Leaves each fused subtree, and each operator of two leaves, to the tree, as one whose operands have always been odd.
inline void LeaveToTree(const CompiledScript& script) {
  ForEachNode(*script.RootNode, [](const Node& node) { node.fused_misses = 0xff; });
}

// What a run shows: what it noted, how it ended and where, and the steps that it took.
struct Outcome {
  std::string shown;
  std::uint64_t steps = 0;
  bool operator==(const Outcome&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  return out << outcome.shown << " (" << outcome.steps << " steps)";
}

using Prepare = std::function<void(TestMachine&)>;

// Runs a script on a fresh machine; `fused` counts the subtrees that were evaluated as one operation and kept so.
inline Outcome RunOnce(const std::string& source, Form form, bool as_compiled, RunLimits limits = {},
                       int* fused = nullptr, const Prepare& prepare = {}) {
  // The first run of all also makes what the later ones share, such as the layouts of an error's members.
  static const bool warmed = [] {
    TestMachine().Play("for (;;) {}");
    return true;
  }();
  EXPECT_TRUE(warmed);
  TestMachine machine;
  if (prepare) prepare(machine);
  CompiledScript script = ScriptRunningMachine::Compile(source, "fused.js");
  if (!as_compiled) LeaveToTree(script);
  machine.Limits = {.steps = 100};
  // A run stopped by its budget leaves the next one to check the budget at its first node, so that the runs compared
  // are checked at the same steps.
  EXPECT_EQ(machine.Play("for (;;) {}"), "!Script stopped: it ran too long without waiting.");
  machine.Limits = limits;
  const std::uint64_t start = Meter::steps;
  std::string ended;
  try {
    machine.RunIn(script, form);
  } catch (const QelScriptException& error) {
    ended = "!" + error.GetFullErrorInfo();
    if (error.Error) ended += " at " + std::to_string(error.Error->Line) + ":" + std::to_string(error.Error->CharIndex);
  }
  if (fused) {
    *fused = 0;
    ForEachNode(*script.RootNode, [fused](const Node& node) {
      *fused += node.shape == Shape::Fused && node.cache.get() && node.fused_misses < 16;
    });
  }
  const std::string notes = machine.TakeNotes();
  return {notes.empty() || ended.empty() ? notes + ended : notes + " " + ended, Meter::steps - start};
}

// A script, as compiled and as the tree alone evaluates it, in both forms.
inline void ExpectAsTree(const std::string& source, const std::string& expected, const Prepare& prepare = {}) {
  Scheduler scheduler;
  EXPECT_GT(CountFused(ScriptRunningMachine::Compile(source, "fused.js")), 0) << source;
  // What the first run makes, such as a name that it meets first, later ones share.
  RunOnce(source, Form::Blocking, false, {}, nullptr, prepare);
  for (const Form form : {Form::Blocking, Form::Awaiting}) {
    const Outcome tree = RunOnce(source, form, false, {}, nullptr, prepare);
    EXPECT_EQ(tree.shown, expected) << source;
    EXPECT_EQ(RunOnce(source, form, true, {}, nullptr, prepare), tree)
        << (form == Form::Blocking ? "blocking: " : "awaiting: ") << source;
  }
}

// A script stopped by a budget of `steps` at each of a hundred steps on, as compiled and as the tree alone evaluates
// it, in both forms: each `0;` before it moves the first check of the budget one step on.
inline void ExpectStopsAsTree(const std::string& script, std::uint64_t steps) {
  Scheduler scheduler;
  std::set<std::string> places;
  for (int shift = 0; shift < 100; ++shift) {
    std::string source;
    for (int i = 0; i < shift; ++i) source += "0;";
    source += script;
    if (shift == 0) RunOnce(source, Form::Blocking, false, {.steps = steps});
    for (const Form form : {Form::Blocking, Form::Awaiting}) {
      const Outcome tree = RunOnce(source, form, false, {.steps = steps});
      EXPECT_EQ(RunOnce(source, form, true, {.steps = steps}), tree)
          << "shift " << shift << (form == Form::Blocking ? ", blocking" : ", awaiting");
      places.insert(tree.shown.substr(tree.shown.rfind(" at ")));
    }
  }
  EXPECT_GE(places.size(), 12u);
}

}  // namespace quorvel::script::fused_testing
