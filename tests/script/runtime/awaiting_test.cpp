// The awaiting form: where a script waits, and where it runs as the blocking form runs it.

#include "script/runtime/fused_test.h"
#include "script/runtime/test_machine.h"

namespace quorvel::script {
namespace {

TEST(Language, WaitsOnlyInTheAwaitingForm) {
  ExpectOutputs({
      {"out([1, wait(2), 3], {a: wait(4)}.a, wait(5) + wait(6));", "[1, undefined, 3] null null", "[1, 2, 3] 4 11"},
      {"function f(x) { var y = wait(x); return y; } out(f.call(null, 1), f.apply(null, [2]), eval('f(3)'));",
       "null null null", "1 2 3"},
      {"try { wait(); throw wait('late'); } catch (e) { out(wait(e)); }", "null", "late"},
      {"function P() { this.appendChild = c => out(wait(c.n)); } x = <P> <P n=wait(1)/> </P>;", "null", "1"},
      {"function g(x) { return x + 1; } function h(a, b) { var s = [a, b]; return s; } out(g(wait(1)), h(wait(2), 3), "
       "h(4));",
       "1 [undefined, 3] [4, undefined]", "2 [2, 3] [4, undefined]"},
      // A call of a plain name whose arguments are calls, one of which waits part way.
      {"function one() { return 1; } function h(a, b, c) { return [a, b, c]; }"
       "out(h(one(), wait(2), one() + 2), h(one(), one()), String(wait(5)) + 'x');"
       "try { h(one(), wait(1), missing()); } catch (e) { out(e.message, e.line); }",
       "[1, undefined, 3] [1, 1, undefined] x Function is not defined: missing 1",
       "[1, 2, 3] [1, 1, undefined] 5x Function is not defined: missing 1"},
      // A host method and a constructor whose arguments wait part way, and an error in such an argument.
      {"function A(a, b) { this.s = [a, b]; } var l = []; l.push(1, wait(2), 3); l.push(new A(wait(4), 5).s, "
       "new A(6, 7).s); try { l.push(wait(8), missing()); } catch (e) { out(e.message); } out(l);",
       "Function is not defined: missing [1, undefined, 3, [undefined, 5], [6, 7]]",
       "Function is not defined: missing [1, 2, 3, [4, 5], [6, 7]]"},
      // One-operand operators and `typeof` of what waits, and of a method's call that does not.
      {"var o = {f: () => false}; out(!wait(false), -wait(2), ~wait(5), typeof wait('t'), typeof wait(o), !o.f(), "
       "typeof o.f());",
       "null null null null null true boolean", "true -2 -6 string object true boolean"},
      // Members set to what waits, and to a method's call that does not.
      {"var o = {f: () => 2}; o.a = wait(1); o.b = o.f(); o.c = [wait(3)]; o.c[0] += wait(4); out(o.a, o.b, o.c);",
       "null 2 [undefined]", "1 2 [7]"},
      // Constructors, comparers and revivers always run blocking.
      {"function A() { this.v = wait(1); } out(new A().v, JSON.parse('{a: 1}', (k, v) => wait(v)).a);", "null null"},
  });
}

// A long chain of operators runs in a loop, in the order of the short ones, whatever may wait inside it.
TEST(Language, LongChainsOfOperators) {
  const auto repeat = [](const std::string& text, int times) {
    std::string result;
    while (times-- > 0) result += text;
    return result;
  };
  ExpectOutputs({
      {"out(1" + repeat(" + 1", 9'999) + ");", "10000"},
      {"var t = 'a'" + repeat("\n  + 'b' + 1", 5'000) + "; out(t.length, t.substr(0, 5));", "10001 ab1b1"},
      {"out(100" + repeat(" - 1 + 1", 3'000) + " - 1 * 2 == 98, 1" + repeat(" << 1 >> 1", 100) + ");", "true 1"},
      {"function f(n) { return n" + repeat(" + n", 999) + "; } out(f(2));", "2000"},
      // The operands that wait are evaluated in their places, and those around them keep their order.
      {"var s = ''; function w(x) { s += x; return wait(x); } out((w('a')" + repeat(" + w('b') + 'c'", 50) +
           ").length, s.length);",
       "50 51", "101 51"},
      {"var x = 1" + repeat(" + 1", 100) + " + ~'q';", "!Cannot convert 'q' to a number in range."},
  });
}

TEST(Language, LoopsThatWaitPartWay) {
  ExpectOutputs({
      {"for (var i = wait(0); wait(i < 3); i = wait(i + 1)) out(wait(i));",
       "!only boolean expression can be used as test condition.", "0 1 2"},
      {"function f() { for (var i = 0; i < 5; i++) { if (wait(i) == 1) continue; if (i == 3) return wait('r'); "
       "out(i); } } out(f());",
       "0 1 2 null", "0 2 r"},
      {"for (var i = 0;; i++) { wait(1); if (i == 2) break; } out(i);", "2"},
      // A loop inside a block waits, and the block and the loop around it go on from there.
      {"var s = ''; var i = 0; while (i < 3) { s += i; for (var k = 0; k < 2; k++) { wait(); s += k; } i++; } "
       "out(s, i);",
       "001101201 3"},
      // A method's call, and a name plus one, that wait in a loop's rounds.
      {"function f(o) { var s = 0, k = 0; for (var i = 1; i < 4; i++) { k = k + i; o.w(i); s += o.w(i); "
       "s = s - o.w(1); out(s + k); } } f({w: wait});",
       "1 3 6", "1 4 9"},
  });
  // An error that leaves a loop costs the steps that it did when every loop had a frame of its own.
  const auto counted = [](int last) {
    std::string notes;
    for (int i = 0; i <= last; ++i) notes += std::to_string(i) + " ";
    return notes + "!Script stopped: it ran too long without waiting.";
  };
  ExpectOutputs({{"function f() { for (var k = 0; k < 1; k++) missing(); }"
                  "for (var i = 0; i < 1000; i++) { try { f(); } catch (e) {} out(i); }",
                  counted(441), counted(416)}},
                {.steps = 3'000'000});
  // The same for an error in an argument of `new` or of a host method, each of which had a frame of its own.
  ExpectOutputs({{"function A(a) { this.a = a; } var l = [];"
                  "for (var i = 0; i < 1000; i++) { try { l.push(new A(missing())); } catch (e) {}"
                  "try { l.push(1, missing()); } catch (e) {} out(i); }",
                  counted(405), counted(304)}},
                {.steps = 3'000'000});
}

// What a loop that notes its rounds has noted when the budget stops it after round `last`.
std::string StoppedAfter(int last) { return CountedTo(last + 1) + "!Script stopped: it ran too long without waiting."; }

// A `switch` and a `for`-`in` run without a frame until a node in them waits, and go on from that node.
TEST(Language, SwitchAndForInThatWaitPartWay) {
  ExpectOutputs({
      {"function s(x) { switch (x) { case wait(1): out('one'); case 2: out(wait('two')); break; default: out('d'); } }"
       "s(1); s(2); s(3); switch (wait(4)) { case 4: out('four'); }",
       "d null d", "one two two d four"},
      {"var t = ''; for (var k in [5, 6]) { t += k; for (var j in {a: wait(1), b: 2}) t += wait(j); } out(t);"
       "for (k in wait([7, 8])) out(k);",
       "01", "5ab6ab 7 8"},
      {"function f(o) { for (var k in o) { if (wait(k) == 6) return 'r' + k; if (k == 7) break; } return 'none'; }"
       "out(f([5, 6, 7]), f([7, 6]));",
       "none none", "r6 none"},
  });
  // An error that leaves either costs the steps that it did when each had a frame of its own.
  ExpectOutputs({{"function f(x) { switch (x) { case 1: missing(); break; default: out('d'); } }"
                  "function g(o) { for (var k in o) missing(k); } function h() { for (var j in missing()) {} }"
                  "function s() { switch (missing()) {} } var fs = [() => f(1), () => g([1]), h, s];"
                  "for (var i = 0; i < 1000; i++) { try { fs[i % 4](); } catch (e) {} out(i); }",
                  StoppedAfter(355), StoppedAfter(338)}},
                {.steps = 3'000'000});
}

// An error that leaves an assignment or a declaration whose value has waited is thrown anew from its frame, as from
// that of an assignment of a member: they cost the same but for the two nodes of the member.
TEST(Language, ErrorsAfterAWaitInAValue) {
  Scheduler scheduler;
  const auto steps = [](const std::string& statement) {
    return fused_testing::RunOnce("function f(o) { var x = 0; " + statement + " } try { f({}); } catch (e) {}",
                                  Form::Awaiting, true)
        .steps;
  };
  steps("o.n = wait(1) + o.m.a; x = 0; var y = 0;");
  const std::uint64_t member = steps("o.n = wait(1) + o.m.a;");
  EXPECT_EQ(steps("x = wait(1) + o.m.a;"), member - 2);
  EXPECT_EQ(steps("var y = wait(1) + o.m.a;"), member - 2);
}

// An error that leaves a member or an element of what a call gives costs the steps that it did when each such read
// had a frame of its own, whether the call waited or not.
TEST(Language, ErrorsInReadsOfWhatCallsGive) {
  Scheduler scheduler;
  const auto steps = [](const std::string& statement, Form form) {
    return fused_testing::RunOnce(
               "function O() { this.v = [1]; } O.prototype.self = function () { return this; };"
               "function f(o) { var x = 0; " +
                   statement + " } try { f(new O()); } catch (e) {}",
               form, true)
        .steps;
  };
  // What the awaiting form takes more than the blocking one, which has no frames.
  const std::pair<const char*, std::uint64_t> cases[] = {
      {"x = o.self().m.a;", 400},
      {"x = o.self().v[0].a.b;", 400},
      {"x = wait(o).self().m.a;", 2025},
      {"x = o.self().v[wait(0)].a.b;", 2000},
      {"x = [o.self()][0].m.a;", 400},
      {"x = o.self().m[0];", 400},
      {"x = o.self().v[o.m.a];", 400},
      {"x = wait(o).m[0];", 2008},
      {"x = !o.self().m.a;", 800},
      {"x = -wait(o).m.a;", 2403},
      {"x = typeof o.self().m.a;", 800},
      {"x = typeof wait(o).m.a;", 2403},
      {"x = [1, o.self().m.a];", 800},
      {"x = [wait(1), o.m.a];", 2000},
      {"x = {u: 1, v: o.self().m.a};", 800},
      {"x = {u: wait(1), v: o.m.a};", 2000},
      {"o.w = o.self().m.a;", 800},
      {"o.w = wait(1) + o.m.a;", 2000},
      {"o.m.a = o.self();", 400},
      {"o.v[o.m.a] = o.self();", 400},
      {"o.self().m.a = 1;", 800},
      {"o.v[0] = o.self().m.a;", 800},
  };
  for (const auto& [statement, more] : cases) {
    // What the first run makes, such as the names that it meets first, later ones share.
    steps(statement, Form::Blocking);
    EXPECT_EQ(steps(statement, Form::Awaiting), steps(statement, Form::Blocking) + more) << statement;
  }
}

// The awaiting form runs a call as the blocking form does when all that it can reach calls by name only script
// functions that can reach nothing else. Which those are is seen as each call begins.
TEST(Language, CallsThatCanReachNoWait) {
  ExpectOutputs({
      {"function f(n) { if (n < 1) return 0; return h(n - 1) + 1; } function h(n) { return f(n); } out(f(3));"
       "h = wait; out(f(3)); h = n => f(n); out(f(2));",
       "3 1 2", "3 3 2"},
      {"function g(n) { return wait(n); } function f(n) { if (n > 0) return f(n - 1); return g(n + 5); } out(f(2));",
       "null", "5"},
      {"function g(o) { for (var k in o) out(k); return 0; } function f(o) { return g(o); } f(['a']);", "0", "a"},
      {"function f(g, n) { return g(n); } out(f(wait, 7));", "null", "7"},
      {"var m = 'outer'; function f(m) { return g(); } function g(m) { return m; } out(f(1));", "outer"},
      {"function f(n) { return f(n + 1) + 1; } try { f(0); } catch (e) { out(e.message); }", "Call stack overflow."},
      // A body that writes only its own names and loops over calls of such functions, seen afresh at each call.
      {"function sq(x) { return x * x; } function f(n) { var t = 0; for (var i = 0; i < n; i++) t += sq(i); return t; }"
       "out(f(4)); sq = wait; out(f(3));",
       "14 0", "14 3"},
      // One that writes another name is left to the awaiting form.
      {"function a(x) { return x; } function f() { var t = ''; for (var i = 0; i < 2; i++) { t += a(i); a = wait; } "
       "return t; } out(f());",
       "0", "01"},
  });
  // An error that leaves the loops of such a body costs the steps that it does where the awaiting form runs them.
  const auto stopped_after = [](int last) {
    return CountedTo(last + 1) + "!Script stopped: it ran too long without waiting.";
  };
  ExpectOutputs(
      {{"function g(n) { return g(n + 1); } function f() { for (var k = 0; k < 2; k++) { for (var j = 0; j < 1; "
        "j++) g(k); } } function run(d) { if (d > 0) return run(d - 1); for (var i = 0; i < 1000; i++) { "
        "try { f(); } catch (e) {} out(i); } } run(44);",
        stopped_after(176), stopped_after(168)}},
      {.steps = 3'000'000});
  // Both forms take the same steps, so the budget stops them after the same number of calls.
  const std::string counted = CountedTo(75);
  ExpectOutputs({{"function f(n) { if (n < 2) return n; return f(n - 1) + f(n - 2); }"
                  "for (var i = 0; i < 1000; i++) { f(8); out(i); }",
                  counted + "!Script stopped: it ran too long without waiting."}},
                {.steps = 200'000});
}

// What a call can reach is seen also through the parameters that its body calls and the calls that made a closure,
// and a call that writes a name or member that anything it reaches calls is left to the awaiting form.
TEST(Language, CallsThroughParametersAndClosures) {
  ExpectOutputs({
      {"function g(x) { return x; } function f(o) { o.g = wait; return g(5); } out(f(script));", "null", "5"},
      {"function g(x) { return x; } function f(o, k) { o[k] = wait; return g(6); } out(f(script, 'g'));", "null", "6"},
      {"function t(f, x) { return f(x) + 1; } out(t(n => n * 2, 3), t(wait, 4));", "7 1", "7 5"},
      {"function t(f, x) { f = wait; return f(x); } out(t(n => n, 5));", "null", "5"},
      {"function make(h) { return x => h(x) + 1; } var c1 = make(n => n * 2), c2 = make(wait);"
       "function run(c, x) { return c(x); } out(run(c1, 3), run(c2, 4));",
       "7 1", "7 5"},
      {"function h(x) { return x; } function make() { var h = wait; return function (x) { return h(x); }; }"
       "var c = make(); out(c(7));",
       "null", "7"},
      // A method that calls a closure in a loop.
      {"function Army(n) { this.n = n; } Army.prototype.train = function (bonus) { var g = 0;"
       "for (var d = 0; d < 3; d++) g += bonus(d); return g + this.n; }; var a = new Army(1), scale = 2;"
       "out(a.train(d => d * scale), a.train(wait));",
       "7 1", "7 4"},
  });
  // Both forms stop at the same step as before, and an error that leaves such a call's loop costs what it did.
  ExpectOutputs({{"function Army(n) { this.n = n; } Army.prototype.train = function (bonus) { var g = 0;"
                  "for (var d = 0; d < 3; d++) g += bonus(d); return g; }; var a = new Army(1), k = 0, z = null;"
                  "function bonus(d) { if (++k % 7 == 0) z.x; return d * 2; }"
                  "for (var i = 0; i < 100000; i++) { try { a.train(bonus); } catch (e) {} out(i); }",
                  StoppedAfter(67), StoppedAfter(64)}},
                {.steps = 300'000});
}

// A loop whose calls, as their names hold them when it begins, can reach no wait runs as the blocking form runs it,
// unless it writes a name that anything it reaches calls.
TEST(Language, LoopsThatCanReachNoWait) {
  ExpectOutputs({
      {"function f() { var h = n => n; var c = x => h(x); var s = ''; for (var i = 0; i < 2; i++) { s += c(i);"
       "h = wait; } return s; } out(f());",
       "0", "01"},
      {"function f() { var t = ''; for (var i = 0; i < 3; i++) { var next = i < 2 ? (x => x + 1) : wait;"
       "for (var k = 0; k < 2; k++) t += next(k); } return t; } out(f());",
       "1212", "121201"},
      {"function f() { var g = n => n; var t = ''; for (var i = 0; i < 2; i++) { t += g(i); g = wait; } return t; }"
       "out(f());",
       "0", "01"},
      // A function in which nothing waits, called by the loop, rebinds a name that the loop calls.
      {"function f() { var g = n => n; var w = function (n) { g = wait; return n; }; var t = '';"
       "for (var i = 0; i < 2; i++) { t += g(i); t += w(i); } return t; } out(f());",
       "001", "0011"},
  });
  // A name that each round binds to what a call returns, before it calls it: what that call's function can return
  // decides, whatever the name holds as the loop begins.
  ExpectOutputs({
      {"function mk(i) { if (i > 0) return wait; return function (x) { return x + 1; }; }"
       "function f() { var t = ''; for (var i = 0; i < 2; i++) { var next = mk(i); t += next(i); } return t; }"
       "out(f());",
       "1", "11"},
      {"function mk() { return function (x) { return wait(x); }; }"
       "function f() { var t = ''; for (var i = 0; i < 2; i++) { var next = mk(); t += next(i); } return t; }"
       "out(f());",
       "", "01"},
      {"function mk() { return x => x + 1; }"
       "function f() { var t = ''; for (var i = 0; i < 2; i++) { var next = mk(); t += next(i); next = wait;"
       "t += next(i); } return t; } out(f());",
       "12", "1021"},
      {"function mk() { return x => x + 1; }"
       "function f() { var t = '', next = wait; for (var i = 0; i < 2; i++) { t += next(i); var next = mk(); }"
       "return t; } out(f());",
       "2", "02"},
      {"function mk() { return x => x + 1; } function mw() { return x => wait(x); }"
       "function f() { var t = ''; for (var i = 0; i < 2; i++) { var next = mk(); t += next(i); mk = mw; } return t; }"
       "out(f());",
       "1", "11"},
      // A counted loop that only adds what the name calls gives, whose closure gives way to a function that waits.
      {"function mk() { var c = 0; return function () { c += 1; return c; }; }"
       "function f() { var w = function () { return wait(10); }; var t = 0; for (var i = 0; i < 2; i++) {"
       "var next = i < 1 ? mk() : w; for (var k = 0; k < 2; k++) t += next(); } return t; } out(f());",
       "3", "23"},
      // The closure that the call makes rebinds a name that the loop calls.
      {"var g = n => n; function mk() { return function (x) { g = wait; return x; }; }"
       "function f() { var t = ''; for (var i = 0; i < 2; i++) { t += g(i); var next = mk(); t += next(i); }"
       "return t; } out(f());",
       "001", "0011"},
  });
  // A loop that calls methods of what its names hold, as a list's `push`, runs as the blocking form only where each
  // is a built-in that runs no script, and nothing in the loop can make a call find another.
  ExpectOutputs({
      {"function f() { var l = [], s = 'a-b-c', t = ''; for (var i = 0; i < 3; i++) { l.push(i);"
       "t = t + l.indexOf(i) + s.charAt(2 * i) + Math.floor(i / 2) + ' '; } return t + l.join('-'); } out(f());",
       "0a0 1b0 2c1 0-1-2"},
      {"function f() { var o = {push: wait}, t = ''; for (var i = 0; i < 2; i++) { var v = o.push(i); t = t + v; }"
       "return t; } out(f());",
       "", "01"},
      {"function f() { var o = [], t = ''; for (var i = 0; i < 3; i++) { var v = o.push(i); t = t + v;"
       "o.push = wait; } return t; } out(f());",
       "", "12"},
      // A built-in that takes a member away, found where a loop calls it.
      {"function f() { var o = {push: [].push, rm: {}.removeOwnProperty}, t = ''; o.__proto__ = {push: wait};"
       "for (var i = 0; i < 2; i++) { var v = o.push(i); t = t + v; o.rm('push'); } return t; } out(f());",
       "", "1"},
      {"function f() { var o = [], t = ''; for (var i = 0; i < 3; i++) { var v = o.push(i); t = t + v;"
       "o.__proto__ = {push: wait}; } return t; } out(f());",
       "", "12"},
      {"function f() { var s = 'ab', t = ''; for (var i = 0; i < 2; i++) { t = t + s.charAt(i);"
       "String.prototype = {charAt: wait}; } return t; } out(f());",
       "a", "a1"},
      // A function in which nothing waits, called by the loop, rebinds the name whose method the loop calls, or
      // the method.
      {"var l = [], w = {push: wait}; function r() { l = w; }"
       "function f() { var t = ''; for (var i = 0; i < 3; i++) { var v = l.push(i); t = t + v; r(); } return t; }"
       "out(f());",
       "", "12"},
      {"var l = []; function r() { l.push = wait; }"
       "function f() { var t = ''; for (var i = 0; i < 3; i++) { var v = l.push(i); t = t + v; r(); } return t; }"
       "out(f());",
       "", "12"},
      {"var l = []; function q() {} function r() { l.push = wait; q(); }"
       "function f() { var t = ''; for (var i = 0; i < 3; i++) { var v = l.push(i); t = t + v; r(); } return t; }"
       "out(f());",
       "", "12"},
  });
  // Both forms stop at the same step as before, and an error that leaves such a loop costs what it did.
  ExpectOutputs({{"function f() { var l = []; for (var i = 0; i < 100000; i++) { for (var k = 0; k < 4; k++)"
                  "l.push(k + 'x'); var e = []; try { for (var j = 0; j < 2; j++) e.shift(); } catch (x) {}"
                  "for (var j = 0; j < 4; j++) l.shift(); out(i); } } f();",
                  StoppedAfter(58), StoppedAfter(53)}},
                {.steps = 300'000});
  ExpectOutputs({{"function f() { var z = null, t = 0; for (var i = 0; i < 100000; i++) {"
                  "var next = x => (x == 3 ? z.q : x); try { for (var k = 0; k < 4; k++) t += next(k); } catch (e) {}"
                  "for (var j = 0; j < 3; j++) t += next(j); out(i); } } f();",
                  StoppedAfter(32), StoppedAfter(30)},
                 {"function mk(z) { var c = 0; return function (x) { c += x; return x == 3 ? z.q : c; }; }"
                  "function f() { var t = 0; for (var i = 0; i < 100000; i++) { var next = mk(null);"
                  "try { for (var k = 0; k < 4; k++) t += next(k); } catch (e) {}"
                  "for (var j = 0; j < 3; j++) t += next(j); out(i); } } f();",
                  StoppedAfter(31), StoppedAfter(29)}},
                {.steps = 300'000});
}

}  // namespace
}  // namespace quorvel::script
