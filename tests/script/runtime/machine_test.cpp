/*
 * Runs small scripts on a machine and checks what the host gets back: the value of a run, the
 * notes left by `out`, the text of an error or the memory still held. `Play` and `TakeNotes` hand
 * the notes over and clear them, so a check sees only what was noted since the last one. A script
 * that waits goes on only when the test advances the scheduler. The fixture gives each test a
 * fresh scheduler and machine, while the MachineLife tests build their own and compare memory
 * counts.
 */
#include "engine/base/format.h"
#include "script/runtime/debugger.h"
#include "script/runtime/native_compiler.h"
#include "script/runtime/test_machine.h"

namespace quorvel::script {
namespace {

using testing::ElementsAre;

class Machine : public testing::Test {
 protected:
  // Members are destroyed in reverse order, so the scheduler is there for the machine's whole
  // life.
  Scheduler scheduler;
  TestMachine machine;
};

TEST_F(Machine, ARunGivesItsLastValueUnboxed) {
  EXPECT_EQ(machine.Run("var y = f(); function f() { return 2; } y;", "a.js").Number(), 2);
  // The declaration comes last and gives null, which replaces the 2 of the call before it.
  EXPECT_TRUE(machine.Run("f(); function f() { return 2; }", "a.js").IsNull());
  EXPECT_TRUE(machine.Run("return new String('x'); 1;", "a.js").IsText());
  // Globals outlive a run: `y` is still 2 from the first line, so this gives 8.
  EXPECT_EQ(machine.CalcExpression("y * 4").Number(), 8);
}

TEST_F(Machine, ASyntaxErrorRunsNothingUnlessIgnored) {
  const LogCapture log;
  // The first statement is valid, yet the empty notes show that nothing runs before the whole
  // source has parsed.
  EXPECT_THROW(machine.Run("out(1); x = ;", "a.js"), QelScriptCompilingException);
  EXPECT_EQ(machine.TakeNotes(), "");
  // The broken assignment is skipped and `out(2)` still runs, but the stray second semicolon ends
  // the reading, so `out(3)` is lost. Counted from 0, that semicolon is char 21.
  machine.Run("out(1); x = ; out(2);; out(3);", "dir/a.js", /*ignore_syntax_errors=*/true);
  EXPECT_EQ(machine.TakeNotes(), "1 2");
  EXPECT_TRUE(log.Contains("a.js: text ignored from char 21 on line 1"));
}

TEST_F(Machine, AnErrorNamesEveryFrame) {
  try {
    machine.Run("function f() {\n  (() => x.y)(); }\n f();", "story/a.js");
    FAIL();
  } catch (const QelScriptRuntimeException& error) {
    EXPECT_EQ(error.GetFullErrorInfo(),
              "Attempt to access property of null or undefined object: x\n"
              "    at <anonymous>(a.js) (2:9)\n    at f(a.js) (2:3)\n    at __entry__(unknown) (3:1)\n");
  }
  // The throw must unwind the call scopes as well, or a later run would start inside the dead call
  // of `f`.
  EXPECT_EQ(machine.DefaultContext().CurrentCallScope(), nullptr);
}

// A failure of the host's conversions in an operator is placed where it happened, with the calls that led there, at
// the top level, in a function and in a hook, in both forms.
TEST_F(Machine, AFailureInAnOperatorNamesItsPlaceAndCalls) {
  // The column is not always that of the operand that fails: in `(5 % 0) & 1` the left side is
  // NaN, but the place is that of the `1` at column 10, since both sides are read before they are
  // converted.
  const struct {
    std::string expression;
    std::string value;
    int column;  // of the operand read last
  } cases[] = {
      {"~'abc'", "abc", 1},
      {"(5 % 0) & 1", "NaN", 10},
      {"1000000000000000000000 | 0", "1E+21", 25},
  };
  const auto error_of = [](auto run) {
    try {
      run();
    } catch (const QelScriptException& error) {
      return error.GetFullErrorInfo();
    }
    // A run that fails to throw gives a text that matches no expected trace, so the comparison
    // fails instead of passing unseen.
    return std::string("no error");
  };
  for (const auto& [expression, value, column] : cases) {
    const std::string message = "Cannot convert '" + value + "' to a number in range.\n";
    const std::string top = "var x =\n  " + expression + ";";
    const std::string top_place = message + Format("    at __entry__(unknown) (2:{0})\n", 2 + column);
    EXPECT_EQ(error_of([&] { machine.Run(top, "a.js"); }), top_place);
    EXPECT_EQ(error_of([&] { machine.RunAsync(top, "a.js").Result(); }), top_place);
    // Two spaces and `return ` take nine characters, hence `9 + column` below. `Hook` and `f` stay
    // global after this run, so both the host and the next script can call them.
    const std::string inner = "function Hook() {\n  return " + expression + "; }\nfunction f() { return Hook(); }";
    machine.Run(inner, "a.js");
    const std::string in_hook = message + Format("    at Hook(a.js) (2:{0})\n", 9 + column);
    // No script line made this call, so the entry frame has the place 0:0.
    EXPECT_EQ(error_of([&] { machine.InvokeFunctionIfExistedAsync("Hook").Result(); }),
              in_hook + "    at __entry__(unknown) (0:0)\n");
    EXPECT_EQ(error_of([&] { machine.Run("\nf();", "a.js"); }),
              in_hook + "    at f(a.js) (3:22)\n    at __entry__(unknown) (2:0)\n");
  }
}

TEST_F(Machine, OutputReachesTheListeners) {
  // `WriteLine` adds a newline and `Write` does not, so the entries show which of the two was
  // called.
  struct Listener : IStandardOutputListener {
    void WriteLine(const std::string& line) override { written.push_back(line + "\n"); }
    void Write(const Value& value) override { written.push_back(ToText(value).Utf8()); }
    std::vector<std::string> written;
  };
  const auto listener = std::make_shared<Listener>();
  machine.AddStdOutputListener(listener);
  machine.Play(
      "__stdout__(); __stdout__('a', null, 2); __stdoutln__(null); function f() { __stdoutln__(null, true); }\nf();");
  EXPECT_THAT(listener->written, ElementsAre("0", "a", " undefined 2", "\n", "[at __entry__(unknown) (2:0)]undefined\n",
                                             "[at __entry__(unknown) (2:0)] True\n"));
}

TEST_F(Machine, HooksWaitSideBySide) {
  // `n` is local and `calls` is global, so two calls that overlap share the counter but must each
  // keep their own `n` across the wait.
  machine.Play(
      "var Other = 1; function Hook() { var n = ++calls; out(n, __args__); wait(); out(n); return n; } calls = 0;");
  // A global that is no function counts as a missing hook: the call gives null and does not throw.
  EXPECT_TRUE(machine.InvokeFunctionIfExistedAsync("Other").Result().IsNull());
  // Each call runs up to its `wait` before the task is returned, so both have noted their first
  // line before any frame passes.
  Task<Value> first = machine.InvokeFunctionIfExistedAsync("Hook"),
              second = machine.InvokeFunctionIfExistedAsync("Hook");
  EXPECT_EQ(machine.TakeNotes(), "1 null 2 null");
  EXPECT_FALSE(first.Done());
  scheduler.Advance(0.1f);
  EXPECT_EQ(machine.TakeNotes(), "1 2");
  EXPECT_EQ(second.Result().Number(), 2);
}

TEST_F(Machine, AForcedStopEndsLoopsQuietly) {
  // The outer loop has no condition, so ending only the inner one would leave the hook running for
  // good.
  machine.Play("function Hook() { for (;;) { while (wait(true)) out('pass'); } }");
  Task<Value> hook = machine.InvokeFunctionIfExistedAsync("Hook");
  machine.ForceStop();
  scheduler.Advance(0.1f);
  ASSERT_TRUE(hook.Done());
  EXPECT_TRUE(hook.Result().IsNull());
  // These are all notes since the start, so a `pass` from the stopped hook would show up here too.
  // The stop does not last: the machine runs the next script.
  EXPECT_EQ(machine.Play("out('again');"), "again");
}

TEST_F(Machine, ABlockingRunFinishesInsideAStoppedRoutine) {
  TaskGroup routines;
  std::string notes;
  // The coroutine gets what it uses as parameters, because captures would live in the lambda
  // object and not in the coroutine's frame.
  const auto routine = [](TaskGroup& group, TestMachine& srm, std::string& result) -> Task<> {
    // The group is stopped from inside its own routine, before the script starts. The blocking run
    // must still finish: f(1) is 2 and f(2) is 3.
    group.StopAll();
    result = srm.Play("function f(x) { return x + 1; } out(f(f(1)));");
    co_return;
  };
  routines.Start([&] { return routine(routines, machine, notes); });
  EXPECT_EQ(notes, "3");
}

TEST_F(Machine, HostPropertiesAndFailuresReachScripts) {
  int gold = 5;
  const auto create = [&gold](Arguments) {
    auto record = MakeRef<ObjectValue>();
    // With a getter alone the property is read-only: `g.id = 1` is ignored without an error and
    // `id` stays 7.
    record->DefineProperty("id", [] { return 7; });
    record->DefineProperty(
        "gold", [&gold] { return gold; }, [&gold](const Value& value) { gold = ConvertToInt32(value); });
    return record;
  };
  machine.SetGlobalVariable("Group", MakeRef<TypedNativeFunctionObject>("Group", create));
  // 5 + 2.5 is 7.5, which the setter's conversion rounds to 8. `this` in the arrow function is the
  // instance it is called on. The last assignment fails in the host's setter, and the script ends
  // with that message.
  EXPECT_EQ(machine.Play("Group.prototype.rich = () => this.gold > 7; var g = new Group(); g.id = 1; g.gold += 2.5;"
                         "out(g.id, g.rich(), JSON.stringify(g)); g.gold = 'much';"),
            R"(7 true {"id":7,"gold":8} !Cannot convert 'much' to a number in range.)");
}

TEST_F(Machine, ResetDropsGlobalsAndKeepsClassesAndTheDebugger) {
  const ScriptDebugger debugger(machine);
  machine.Play("var x = 1; template <Object> <Card/>");
  machine.Reset();
  EXPECT_TRUE(machine.GetGlobalVariable("x").IsNull());
  // `n` is read before `<Card/>` is made, so the difference is exactly 1. The second argument of
  // `assert` is the expected value, and only the last call fails.
  EXPECT_EQ(machine.Play("var n = debug.total_created_objects, c = <Card/>; debug.assert(true);"
                         "debug.assert(debug.total_created_objects - n, 1); debug.assert(1, null);"),
            "!expect 'null' but '1'");
}

TEST_F(Machine, FeaturesChooseTheOptionalGlobals) {
  ScriptRunningMachine bare(CoreFeatures::None);
  // `Math` is there without any feature. The other five are null and join as empty text, so any
  // one of them that existed would lengthen the result.
  EXPECT_EQ(ToText(bare.CalcExpression("[typeof Math, eval, JSON, console, alert, setTimeout].join('')")).Utf8(),
            "object");
}

TEST_F(Machine, NativeCompilingGivesNothing) {
  EXPECT_THROW(QelScriptCompiler::Run("1;"), QelScriptException);
  ScriptContext& context = machine.DefaultContext();
  EXPECT_EQ(QSRuntimeInterface::CallFunction(context, {}, machine.CalcExpression("x => x * 2"), {4}).Result().Number(),
            8);
}

// The call that a closure kept ends with the closure, and their blocks serve a later call of the maker and the
// closure made in it: each round holds what the one before held, nothing of an earlier call or closure is seen in a
// later one (a name, a prototype, a link changed), a closure that keeps itself through its maker's names is ended
// by a collection, and a call that ended with its closure is left out of the cells that a collection sees.
TEST(MachineLife, AClosureEndsTheCallThatItKept) {
  // `make` sets `c` only for even `n`, so a reused block that kept its old value would give a
  // number where `got` expects undefined. In the same way a stale prototype would show a digit
  // instead of a dot in `marks`, and a stale link would lose the `m`. `start` is taken once a
  // first closure has been replaced, when the blocks to reuse exist. `seen` and `got` have their
  // full length from the outset, so that storing a result does not grow them between measurements.
  const std::string script =
      "function make(n) { var c; if (n % 2 == 0) c = n; var list = [n, {n: n}]; return function () { return c; }; }"
      "function once() { var c = 1; return function () { return c; }; }"
      "function selfish(n) { var f = function () { return f; }; return f; }"
      "var seen = [0, 0, 0, 0, 0, 0], got = [0, 0, 0, 0, 0, 0], kept = make(0), start = 0, left = 0;"
      "for (var i = 0; i < 6; i++) {"
      "  kept = make(i + 1); got[i] = kept();"
      "  if (i == 0) start = held();"
      "  seen[i] = held() - start;"
      "}"
      "Function.prototype.mark = 'm'; var marks = '';"
      "for (var i = 0; i < 4; i++) {"
      "  kept = make(i); marks += kept.mark + (kept.prototype.tag == null ? '.' : kept.prototype.tag);"
      "  kept.prototype.tag = i; if (i % 2 == 0) kept.__proto__ = {};"
      "}"
      "kept = null; start = collected();"
      "for (var i = 0; i < 6; i++) kept = selfish(i);"
      "kept = null; left = collected() - start;"
      "var cells = listed(); kept = once(); kept = null; out(seen, got, marks, left, listed() - cells);";
  for (const Form form : {Form::Blocking, Form::Awaiting}) {
    Scheduler scheduler;
    TestMachine machine;
    // Reads the count without collecting, so a steady value means that the closures were freed or
    // reused without a collection.
    DefineFunction(machine.GlobalObject(), "held",
                   [](ScriptContext&, const Value&, Arguments) { return static_cast<double>(Meter::bytes); });
    DefineFunction(machine.GlobalObject(), "listed",
                   [](ScriptContext&, const Value&, Arguments) { return static_cast<double>(LiveCells()); });
    // Collects first, so that the cycles made by `selfish` are gone from the count.
    DefineFunction(machine.GlobalObject(), "collected", [](ScriptContext&, const Value&, Arguments) {
      CollectGarbage();
      return static_cast<double>(Meter::bytes);
    });
    EXPECT_EQ(machine.Play(script, form), "[0, 0, 0, 0, 0, 0] [undefined, 2, undefined, 4, undefined, 6] m.m.m.m. 0 0");
  }
}

TEST(MachineLife, AMachineFreesEverythingEvenUnderAWaitingScript) {
  Scheduler scheduler;
  // Leaves cycles of several kinds: an object, a prototype, a closure and an error that each lead
  // back to themselves, besides a pending interval.
  const std::string script =
      "var o = {}; o.o = o; function A() {} A.prototype.a = new A(); template <Array> <L/>"
      "function Hook() { var f = () => f; try { wait(); } finally { out('late'); } } setInterval(Hook, 1);"
      "try { x.y; } catch (e) { e.e = e; kept = e; }";
  TestMachine().Play(script);  // makes what all machines share
  scheduler.Advance(0.1f);
  const std::size_t bytes_before = Meter::bytes;
  {
    auto machine = std::make_unique<TestMachine>();
    machine->Play(script);
    Task<Value> hook = machine->InvokeFunctionIfExistedAsync("Hook");
    // The hook is still inside its `wait`, and its `finally` block would call `out` on a machine
    // that is gone.
    machine.reset();
    scheduler.Advance(0.1f);
    EXPECT_THROW(hook.Result(), ScriptAbortedException);
  }
  // This machine goes with no hook waiting, so the count below covers both ways to end.
  TestMachine().Play(script);
  EXPECT_EQ(Meter::bytes, bytes_before);
}

}  // namespace
}  // namespace quorvel::script
