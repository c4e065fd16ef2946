/*
 * Runs scripts that recurse, loop, grow or nest without end and checks that each ends with a
 * definite error or result while the host goes on. Most cases are tables of scripts with their
 * expected notes, where a leading "!" marks the error that ended the run. Budgets come from
 * RunLimits, which bounds the steps and the bytes of a run, and several tests repeat their script
 * in the blocking and the awaiting form. Others read Meter directly to compare exact costs. The
 * last test turns to files and checks which paths an import accepts.
 */
#include <fstream>

#include "script/runtime/json.h"
#include "script/runtime/test_machine.h"

namespace quorvel::script {
namespace {

const std::string kOverflow = "!Call stack overflow.";
const std::string kTooLong = "!Script stopped: it ran too long without waiting.";
const std::string kHoldsItself = "!Value holds itself or is nested too deeply.";
constexpr RunLimits kShortRun = {.steps = 1'000'000};

// Each case reaches its next call by another route: eval, JSON callbacks, apply, constructors or
// templates. Unlike a spent budget, an overflow can be caught by the script, as the case that
// notes 'caught' shows.
TEST(HostileScripts, EndlessRecursionOverflows) {
  // Puts 550 nested operators between one call and the next, so each level of script recursion
  // costs far more native stack than a plain call.
  const std::string nots(550, '!');
  ExpectOutputs({
      {"var s = 'eval(s)'; eval(s);", kOverflow},
      {"var s = '{a: JSON.parse(s)}'; JSON.parse(s);", kOverflow},
      {"function f() { JSON.parse('{a: 1}', f); } f();", kOverflow},
      {"function f() { JSON.stringify({a: 1}, f); } try { f(); } catch { out('caught'); }", "caught"},
      {"var apply = Function.prototype.apply, a = [apply]; a.push(a); apply.apply = apply; apply.apply(apply, a);",
       kOverflow},
      {"function A() { new A(); } new A();", kOverflow},
      {"template <Object> <A x=(<A/>)/> x = <A/>;", kOverflow},
      {"function P() { this.appendChild = f; } function f() { x = <P><P/></P>; } f();", kOverflow},
      // Deep trees between the calls, which the native stack must hold too.
      {"function f() { return " + nots + "JSON.parse('{a: 1}', f); } f();", kOverflow},
      {"var s = 'wait() + eval(s)'; eval(s);", kOverflow},
  });
}

// Neither catch nor finally runs once the budget is spent, so the expected texts hold no 'caught'
// or 'finally'. f(45) would make about 2^45 calls at a depth of only some 45, so the step count
// must stop it, not the stack. The indexOf case does its work inside one native call, which must
// be charged too. The last script has two outcomes: blocking, its 400,000 iterations share one
// budget and are stopped; awaiting, each wait() renews it and the script ends with 'done'.
TEST(HostileScripts, EndlessWorkIsStoppedAndCannotBeCaught) {
  ExpectOutputs(
      {
          {"for (;;) {}", kTooLong},
          {"while (true) { try { while (true) {} } catch { out('caught'); } }", kTooLong},
          {"try { while (true) {} } finally { out('finally'); }", kTooLong},
          {"var a = [1]; for (var k in a) a.push(1);", kTooLong},
          {"function f() { try { f(); } catch { f(); } } f();", kTooLong},
          {"function f(n) { if (n > 0) { f(n - 1); f(n - 1); } } f(45);", kTooLong},
          {"try { [1, 2].sort(function () { for (;;) {} }); } catch { out('caught'); }", kTooLong},
          {"while (true) eval('1');", kTooLong},
          {"var s = 'a'.repeat(100000); (s + s).indexOf(s + 'b');", kTooLong},
          // Waiting starts a new budget, so a long script that talks to the player is not stopped.
          {"for (var n = 0; n < 8; n++) { for (var i = 0; i < 50000; i++) {} wait(); } out('done');", kTooLong, "done"},
      },
      kShortRun);
}

// What the script stored before the stop must survive it, and the next Play on the same machine
// must start with a budget of its own.
TEST(HostileScripts, AStoppedRunLeavesTheMachineUsable) {
  Scheduler scheduler;
  for (const Form form : {Form::Blocking, Form::Awaiting}) {
    TestMachine machine;
    machine.Limits = kShortRun;
    EXPECT_EQ(machine.Play("var kept = {a: [1]}; wait(); for (;;) {}", form), kTooLong);
    EXPECT_EQ(ConvertToJSONString(machine.GetGlobalVariable("kept")).Utf8(), R"({"a":[1]})");
    EXPECT_EQ(machine.Play("out(kept.a);", form), "[1]");
  }
}

// Errors, allocation, collections and new names are charged what they cost, and by counts alone: the same script
// stops at the same point in every run, in each form and as a hook, whatever garbage was made and freed before it.
TEST(HostileScripts, CostlyStepsStopAtTheSamePointInEveryRun) {
  Scheduler scheduler;
  constexpr RunLimits kLimits = {.steps = 3'000'000};
  // Each body counts its progress in the global n, which can still be read after the stop: through
  // errors and calls, through objects that become garbage, and through member names not seen
  // before.
  const std::string scripts[] = {
      "function f() { n++; try { f(); } catch (e) { f(); } } f();",
      "var o = {}; while (true) { n++; o = {next: o, pad: [1, 2, 3], t: 'abc'}; }",
      "var k = {}; while (true) { k['n' + n] = n; n++; }",
  };
  enum class Way { Blocking, Awaiting, Hook };
  // Gives the steps taken and the value of n at the stop. The pair is compared only with another
  // run of the same way, since starting a hook need not cost the same as playing the body
  // directly.
  const auto stop_of = [&](const std::string& body, Way way) {
    TestMachine machine;
    machine.Limits = kLimits;
    machine.Run("var n = 0; function Hook() { " + body + " }", "a.js");
    const std::uint64_t start = Meter::steps;
    const std::string stop = way == Way::Blocking   ? machine.Play(body, Form::Blocking)
                             : way == Way::Awaiting ? machine.Play(body, Form::Awaiting)
                                                    : machine.Play("Hook();", Form::Awaiting);
    EXPECT_EQ(stop, kTooLong) << body;
    return std::pair(Meter::steps - start, machine.GetGlobalVariable("n").Number());
  };
  // The first run of all also makes what the later ones share, such as the layouts of the error's members.
  stop_of(scripts[0], Way::Blocking);
  for (const std::string& body : scripts) {
    for (const Way way : {Way::Blocking, Way::Awaiting, Way::Hook}) {
      // Both measured runs use new machines; between them a third makes 20,000 objects and as many
      // new names, then goes away.
      const auto first = stop_of(body, way);
      // What ran before changes no count.
      TestMachine().Play("var kept = []; for (var i = 0; i < 20000; i++) { kept.push({i: i}); kept['m' + i] = i; }");
      EXPECT_EQ(stop_of(body, way), first) << body;
      EXPECT_GT(first.second, 0) << body;
    }
  }
}

// An object literal makes room for all its members at once, yet the budget sees its members' table grow as one
// grows that is given the same members one by one: at each member's value the same bytes are held.
TEST(HostileScripts, AnObjectLiteralHoldsWhatItsMembersSetOneByOneHold) {
  for (const Form form : {Form::Blocking, Form::Awaiting}) {
    TestMachine machine;
    // Reports the bytes held at the moment of the call, so a script can measure itself between two
    // member values.
    DefineFunction(machine.GlobalObject(), "held",
                   [](ScriptContext&, const Value&, Arguments) { return static_cast<double>(Meter::bytes); });
    // All variables, and both slots of ends, exist before the first measurement, so storing into
    // them adds no growth of its own. Each member records the bytes held since start just before
    // it is added, and the text of differences is built only after both objects are measured.
    const std::string script =
        "var names = ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'], start = 0, x = 0, y = 0, ends = [0, 0];"
        "start = held();"
        "x = {a: held() - start, b: held() - start, c: held() - start, d: held() - start, e: held() - start,"
        "     f: held() - start, g: held() - start, h: held() - start, i: held() - start, j: held() - start};"
        "ends[0] = held() - start;"
        "start = held(); y = {};"
        "y.a = held() - start; y.b = held() - start; y.c = held() - start; y.d = held() - start;"
        "y.e = held() - start; y.f = held() - start; y.g = held() - start; y.h = held() - start;"
        "y.i = held() - start; y.j = held() - start;"
        "ends[1] = held() - start;"
        "var differences = '';"
        "for (var k = 0; k < names.length; k++)"
        "  if (x[names[k]] != y[names[k]]) differences += names[k] + ' ' + x[names[k]] + ' ' + y[names[k]] + '; ';"
        "if (ends[0] != ends[1]) differences += 'end ' + ends[0] + ' ' + ends[1];";
    EXPECT_EQ(machine.Play(script, form), "");
    EXPECT_EQ(ToText(machine.GetGlobalVariable("differences")).Utf8(), "");
    // Rules out a meter that stands still: with zeros everywhere the two objects would agree
    // without proving anything.
    EXPECT_GT(machine.GetGlobalVariable("ends").As<ArrayObject>()->At(0).Number(), 0);
  }
}

TEST(HostileScripts, NeitherHostCallsNorManyWaitersEarnMoreSteps) {
  Scheduler scheduler;
  TestMachine machine;
  machine.Limits = kShortRun;
  // Starts a whole run inside the running script. If such an inner run renewed the budget, the
  // loop around load() would never end.
  DefineFunction(machine.GlobalObject(), "load",
                 [](ScriptContext& context, const Value&, Arguments) { return context.Srm().Run("1;", "inner.js"); });
  EXPECT_EQ(machine.Play("wait(); while (true) load();", Form::Awaiting), kTooLong);

  // One hook loops 60,000 times after its wait, ten together 600,000. Since they resume in the
  // same Advance they must share one budget, and the last of them finds it spent.
  machine.Play("function Hook() { wait(); for (var i = 0; i < 60000; i++) {} out('done'); }");
  constexpr int kWaiters = 10;
  std::vector<Task<Value>> hooks;
  hooks.reserve(kWaiters);
  for (int i = 0; i < kWaiters; ++i) hooks.push_back(machine.InvokeFunctionIfExistedAsync("Hook"));
  scheduler.Advance(0.1f);
  EXPECT_THROW(hooks.back().Result(), ScriptAbortedException);
}

// The sixty nested pairs are only sixty small arrays in memory but 2^60 leaves when written out,
// so the writer needs a limit of its own.
TEST(HostileScripts, GrowthIsLimited) {
  ExpectOutputs({
      {"var s = 'x'; while (true) s += s;", "!Text is too long."},
      {"'ab'.repeat(2000000000);", "!Text is too long."},
      {"String.format('{0,2000000000}', 1);", "!Text is too long."},
      {"[][2147483647] = 1;", "!Array is too long."},
      {"[].length = 99999999999;", "!Array is too long."},
      {"var a = []; for (var i = 0; i < 60; i++) a = [a, a]; JSON.stringify({a: a});",
       "!Value is too large to be written."},
      {"while (true) setTimeout('', 1);", "!Too many timers."},
  });
  // Both scripts run within 2 MiB. The first keeps its whole chain reachable and is stopped in
  // spite of its catch; the second makes 30,000 objects that hold themselves, which fit only if
  // such cycles are collected during the run.
  ExpectOutputs(
      {{"var a; while (true) { try { a = {next: a}; } catch {} }", "!Script stopped: it uses too much memory."},
       {"for (var i = 0; i < 30000; i++) { var o = {}; o.self = o; } out('collected');", "collected"}},
      {.bytes = 2 << 20});
}

// A limit is broken deep inside the runtime, which knows no node; the error still tells where the script was.
TEST(HostileScripts, AStoppedRunTellsWhereItStopped) {
  Scheduler scheduler;
  // Lines count from 1 and columns from 0: in "  while (true) s += s;" the place 3:20 is the
  // right-hand s. In the recursion case the stack has 50 entries, and the last, stack[49], is
  // still the outermost script.
  const struct {
    std::string source;
    RunLimits limits;
    std::string expected;
  } cases[] = {
      {"function grow() {\n  var s = 'x';\n  while (true) s += s;\n}\ngrow();",
       {},
       "Text is too long.\n    at grow(a.js) (3:20)\n    at __entry__(unknown) (5:0)\n"},
      {"function spin() {\n  var k = 0;\n  for (;;) { k++; }\n}\nspin();", kShortRun,
       "Script stopped: it ran too long without waiting.\n    at spin(a.js) (3:13)\n    at __entry__(unknown) (5:0)\n"},
      {"var a;\nwhile (true) a = {next: a};",
       {.bytes = 2 << 20},
       "Script stopped: it uses too much memory.\n    at __entry__(unknown) (2:7)\n"},
      {"try {\n  [].length = 99999999999;\n} catch (e) {\n  out(e.line, e.charIndex);\n}", {}, ""},
      // Errors that the host throws with their text alone take the place of the call that they leave.
      {"function f(n) {\n  return f(n + 1);\n}\ntry {\n  f(0);\n} catch (e) {\n  out(e.line, e.charIndex, "
       "e.stack.length, e.stack[0], e.stack[49]);\n}",
       {},
       "2 9 50 at f(a.js) (2:9) at __entry__(unknown) (5:2)"},
      {"try {\n  var n = 5;\n  n.toString(1);\n} catch (e) {\n  out(e.line, e.charIndex, e.stack[0]);\n}",
       {},
       "3 2 at __entry__(unknown) (3:2)"},
  };
  for (const auto& script : cases) {
    for (const Form form : {Form::Blocking, Form::Awaiting}) {
      TestMachine machine;
      machine.Limits = script.limits;
      std::string info;
      try {
        // Called directly rather than through Play, because the test needs the exception's full
        // text with its frames. Result() rethrows what the awaiting form threw.
        form == Form::Blocking ? machine.Run(script.source, "story/a.js")
                               : machine.RunAsync(script.source, "story/a.js").Result();
        info = machine.TakeNotes();
      } catch (const QelScriptException& error) {
        info = error.GetFullErrorInfo();
      }
      // An empty expectation stands for the case whose script catches the error itself and notes
      // its place, 2 14, where the number assigned to length begins.
      EXPECT_EQ(info, script.expected.empty() ? "2 14" : script.expected) << script.source;
    }
  }
}

// Prototype loops must end a lookup with null, and freeing 100,000 nested arrays must not recurse
// once per level. Callbacks also change what is being worked on: an array emptied by its own sort
// comparer has 200 elements afterwards, and one emptied by a replacer is written with the single
// element already reached.
TEST(HostileScripts, CyclesAndLongChainsAreSafe) {
  ExpectOutputs({
      {"var a = {}, b = {__proto__: a}; a.__proto__ = {__proto__: b}; out(a.x, (a instanceof Array));", "null false"},
      {"String.prototype.__proto__ = 'text'; Number.prototype = 1; out('a'.x, (1).x);", "null null"},
      {"var a = []; a.push([a]); x = a + '';", kHoldsItself},
      {"var o = {}; o.o = [o]; JSON.stringify(o);", kHoldsItself},
      {"var a; for (var i = 0; i < 100000; i++) a = [a]; a = null; out('freed');", "freed"},
      {"var a = []; for (var i = 0; i < 200; i++) a.push(i); a.sort(() => Math.random() - 0.5);"
       "a.sort(function () { a.length = 0; return 1; }); out(a.length);",
       "200"},
      {"var a = [1, 2, 3]; out(JSON.stringify({a: a}, function (k, v) { if (k == null) a.length = 0; return v; }));",
       R"({"a":[1]})"},
      // A computed member that is copied out keeps its object alive.
      {"var o = [1, 2] ^ [0]; JSON.stringify(new Error('e') ^ new Error(), (k, v) => k == 'message' ? p = v : 0); "
       "out(p);",
       "e"},
  });
}

// A call that ends is freed at once unless something keeps it: a closure made in it, a frame of an error, a wait.
// What keeps it must find it whole after other calls have come and gone, and cycles through it are still collected.
TEST(HostileScripts, CallsKeptPastTheirEndStayWholeAndAreCollected) {
  // Fifty short calls with three arguments each, so that storage given back too early would
  // probably be overwritten before the kept call is looked at again.
  const std::string noise = "function noise(a, b, c) { return a; } for (var i = 0; i < 50; i++) noise(i, i, i); ";
  // make(1) keeps n = 1 and twice = 2, which gives 3; make(2) gives 2 + 4 = 6. The error from
  // deep(2) holds four frames, deep(0) to deep(2) and the script itself. The two long loops leave
  // cycles through a call's own variables, which must be collected to stay within 2 MiB.
  ExpectOutputs(
      {
          {"function make(n) { var twice = n * 2; return function () { return n + twice; }; } var f = make(1), "
           "g = make(2); " +
               noise + "out(f(), g(), f());",
           "3 6 3"},
          {"function deep(n) { if (n == 0) null.x; return deep(n - 1); } var e; try { deep(2); } catch (c) { e = c; "
           "} " +
               noise + "out(e.stack.length, e.stack[0], e.stack[2]);",
           "4 at deep(test.js) (1:31) at deep(test.js) (1:46)"},
          {"function f() { var self = function () { return self; }; } for (var i = 0; i < 30000; i++) f(); out('ok');",
           "ok"},
          {"function f() { try { null.x; } catch (e) { var kept = e; } } for (var i = 0; i < 30000; i++) f(); "
           "out('ok');",
           "ok"},
      },
      // Thirty thousand errors take more steps than a story may between two waits.
      {.steps = 1'000'000'000, .bytes = 2 << 20});

  Scheduler scheduler;
  TestMachine machine;
  machine.Play(
      "function inner(n) { var mine = {n: n}; wait(); return mine.n * 10 + n; } function Hook(n) { "
      "out(inner(n)); }");
  std::vector<Task<Value>> hooks;
  // All three hooks are inside inner at once when the noise runs. Each must then find its own n
  // and mine: for n = 2 that is 2 * 10 + 2 = 22.
  for (int n = 1; n <= 3; ++n) hooks.push_back(machine.InvokeFunctionIfExistedAsync("Hook", ValueList{n}));
  machine.Play(noise);
  while (!hooks.back().Done()) scheduler.Advance(0.1f);
  for (const Task<Value>& hook : hooks) EXPECT_TRUE(hook.Done());
  EXPECT_EQ(machine.TakeNotes(), "11 22 33");
}

TEST(HostileScripts, ImportStaysInsideTheWorkPath) {
  const TemporaryFolder root;
  const Path work = root.path() / "work";
  std::filesystem::create_directories(work / "lib");
  std::ofstream(root.path() / "secret.js") << "out('secret');";
  // The file imports itself under another spelling, which must count as the same file, and ends in
  // a broken statement that must not keep the rest from running.
  std::ofstream(work / "lib/a.js") << "var shared = 1; out('a'); import 'lib/../lib/a.js'; x = ;";
  std::filesystem::create_symlink(root.path() / "secret.js", work / "link.js");
  const LogCapture log;
  // The second machine notes 'a' again, so which files have been imported is remembered per
  // machine and not for the whole process.
  for (int machines = 0; machines < 2; ++machines) {
    TestMachine machine;
    machine.WorkPath = work;
    // Two imports of one file note 'a' once. The first happens inside a function, yet the file's
    // variable shared is visible outside it.
    EXPECT_EQ(machine.Play("function f() { import 'lib/a.js'; } f(); import 'lib/a.js'; import a.b.*; out(shared);"),
              "a 1");
    // A path that climbs out, a link that leads out, a folder, a missing file and a device all get
    // the same answer, so a script can't tell a forbidden file from an absent one. Joining work
    // with an absolute path yields that path alone, hence /dev/zero in the message.
    for (const std::string path : {"../secret.js", "link.js", "lib", "none.js", "/dev/zero"}) {
      EXPECT_EQ(machine.Play("import '" + path + "';"),
                "!File not found: " + (work / path).lexically_normal().string());
    }
  }
}

}  // namespace
}  // namespace quorvel::script
