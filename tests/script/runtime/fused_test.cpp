// Subtrees that are evaluated as one operation must do what the tree does (fused_test.h): in loops and their rounds.

#include <set>
#include <tuple>

#include "script/runtime/fused_test.h"

namespace quorvel::script {
namespace {

using namespace fused_testing;

// A function whose loop, of `head` (a `for` or a `for`-`in`), runs `body`, called with a counter and three records.
std::string InLoop(const std::string& head, const std::string& body) {
  return "function f(o, list) {\n"
         "  var total = 0, limit = 1000000;\n"
         "  " +
         head + " {\n" + body +
         "  }\n"
         "}\n"
         "f({k: 0}, [{a: 1, b: 2}, {a: 3, b: 4}, {a: 5, b: 6}]);";
}

// The statements of a loop, each fused: a local and a member written, a declaration, an element and a step.
std::string Loop(const std::string& head) {
  return InLoop(head,
                "    var item = list[o.k % 3];\n"
                "    total += item.a + item.b * 2 - o.k;\n"
                "    item.b = item.b + 1;\n"
                "    list[0].a++;\n"
                "    o.k = o.k + 1;\n"
                "    if (total < limit) out(total - 1);\n");
}

// A loop whose rounds are laid out as one list: blocks of one and of several statements, `if`s with and without a
// second branch, `continue`, a test that is no truth value, and statements that only the tree evaluates.
std::string Branching(const std::string& head) {
  return InLoop(head,
                "    var item = list[o.k % 3];\n"
                "    if (item.a < 4) {\n"
                "      total += item.a;\n"
                "      item.b = item.b + 1;\n"
                "    } else if (item.b > limit) break;\n"
                "    else {\n"
                "      list[0].a++;\n"
                "      { total -= 1; o.k = o.k + 1; }\n"
                "    }\n"
                "    if (o.k % 2) out(0);\n"
                "    if (o.k % 4 == 0) { o.k++; continue; }\n"
                "    o.k = o.k + 1;\n"
                "    if (total != limit) { out(total); }\n");
}

// The statements of a loop over records, each of a shape that runs without its steps: an element declared, a member
// compared with a number, a member stepped by a number.
std::string Records(const std::string& head) {
  return InLoop(head,
                "    var item = list[n];\n"
                "    if (item.a != 12) total += item.a + item.b + o.k;\n"
                "    item.b = item.b + 1;\n"
                "    item.a += 1;\n"
                "    o.k = o.k + 1;\n");
}

// The same, shown in every round, with members of one name and of two added to a number, and members written where
// the reads found them last or not.
std::string RecordsShown(const std::string& head) {
  return InLoop(head,
                "    var item = list[n];\n"
                "    if (item.a != 12) total += item.a + item.b + item.a;\n"
                "    item.b = item.b + 1;\n"
                "    item.a += 1;\n"
                "    o.k = item.b + 1;\n"
                "    total = total + o.k;\n"
                "    total += item.b + o.k;\n"
                "    item.c = item.a + 2;\n"
                "    if (item.b > limit) break;\n"
                "    out(total);\n");
}

// A loop of statements that only the tree evaluates, whose step is fused.
std::string Calls(const std::string& head) {
  return InLoop(head, "    list.push(n);\n    o.k = n;\n    list.push(o.k, total, limit);\n    out(o.k);\n");
}

// A loop whose `if`s test what calls return, with and without a second branch.
std::string Tested(const std::string& head) {
  return InLoop(head,
                "    if (list.push(n) > 4) list.pop();\n"
                "    if (out(n) == null) { o.k = n; total += o.k; }\n"
                "    else total = 0;\n");
}

TEST(FusedSubtrees, StopAtEachOfTheirNodesWhereTheTreeStops) {
  Scheduler scheduler;
  // Each run stops at the first check of the budget, some four thousand steps in. Each `0;` before the loop moves
  // that check one step on, through every node of a round (a hundred steps at most). The second loop's test and step
  // are fused too, and the loop runs them without the statements around them.
  const std::tuple<std::string (*)(const std::string&), const char*, int> loops[] = {
      {Loop, "for (;;)", 5},
      {Loop, "for (var n = 0; n < list.length * 1000; n++)", 7},
      {Branching, "for (;;)", 7},
      {Branching, "for (var n = 0; n < list.length * 1000; n++)", 8},
      {Loop, "for (var n = 0; n < list.length; n = n * 0)", 7},
      {Records, "for (var n = 0; n < list.length; n = n * 0)", 7},
      {RecordsShown, "for (var n = 0; n < list.length; n = (n + 1) % 3)", 8},
      {Calls, "for (var n = 0; n < limit; n++)", 1},
      {Calls, "for (var n = 0; n < limit; --n)", 1},
      // A loop that the tree runs, whose test and step read its variable where the loop found it.
      {Calls, "for (var n = 0; n < 1000000; n++)", 1},
      {Calls, "for (var n = 0; n >= -1000000; n--)", 1},
      {Tested, "for (var n = 0; n < limit; n++)", 1},
      {Branching, "for (;;) for (var n in list)", 7},
  };
  for (const auto& [body, rounds, fused_at_least] : loops) {
    std::set<std::string> places;
    for (int shift = 0; shift < 100; ++shift) {
      std::string source;
      for (int i = 0; i < shift; ++i) source += "0;";
      source += body(rounds);
      // What the first run of these makes, later ones share.
      if (shift == 0) RunOnce(source, Form::Blocking, false, {.steps = 200});
      for (const Form form : {Form::Blocking, Form::Awaiting}) {
        int fused = 0;
        const Outcome tree = RunOnce(source, form, false, {.steps = 200});
        const Outcome as_compiled = RunOnce(source, form, true, {.steps = 200}, &fused);
        EXPECT_EQ(as_compiled, tree) << rounds << ", shift " << shift
                                     << (form == Form::Blocking ? ", blocking" : ", awaiting");
        EXPECT_GE(fused, fused_at_least) << rounds;
        places.insert(tree.shown.substr(tree.shown.rfind(" at ")));
      }
    }
    // Every node of a round that has a place of its own.
    EXPECT_GE(places.size(), 12u) << rounds;
  }
}

// A loop's rounds laid out as one list end, go on and give their values as the tree's do, in a function and at the
// top level, where the names are globals, and in a `for`-`in`.
TEST(FusedSubtrees, EndRoundsWhereTheTreeEndsThem) {
  ExpectAsTree(
      "function f(list) {\n"
      "  var total = 0;\n"
      "  for (var i = 0; i < list.length; i++) {\n"
      "    var r = list[i];\n"
      "    if (r.a == 3) continue;\n"
      "    if (r.a > 5) { if (r.b > 0) { total = total + r.b; break; } else return total * 2; }\n"
      "    total += r.a * 2;\n"
      "  }\n"
      "  return total;\n"
      "}\n"
      "out(f([{a: 1, b: 1}, {a: 3, b: 1}, {a: 2, b: 1}, {a: 7, b: 5}, {a: 1, b: 1}]));\n"
      "out(f([{a: 1, b: 1}, {a: 9, b: -1}]));\n"
      "out(f([{a: 'x', b: 1}, {a: 2, b: 1}]));\n"
      // The positions are the items, which the awaiting form's variable takes.
      "function g(list, positions) {\n"
      "  var total = 0;\n"
      "  for (var k in positions) {\n"
      "    var r = list[k];\n"
      "    if (r.a == 3) continue;\n"
      "    if (r.a > 5) { if (r.b > 0) { total = total + r.b; break; } else return total * 2; }\n"
      "    total += r.a * 2;\n"
      "  }\n"
      "  return total;\n"
      "}\n"
      "out(g([{a: 1, b: 1}, {a: 3, b: 1}, {a: 2, b: 1}, {a: 7, b: 5}, {a: 1, b: 1}], [0, 1, 2, 3, 4]));\n"
      "out(g([{a: 1, b: 1}, {a: 9, b: -1}], [0, 1]));\n"
      "var t = 0;\n"
      "for (var i = 0; i < 6; i++) { if (i % 2 == 0) t += i; else { t -= 1; t = t * 2; } }\n"
      "out(t);",
      "11 4 4 11 4 2");
}

// A loop's rounds find the names of their call once, as the loop starts: names that change in the middle of the
// loop are read as the tree reads them. Each function's loop meets one such change.
TEST(FusedSubtrees, ReadNamesThatChangeInTheMiddleOfALoop) {
  const std::pair<std::string, std::string> cases[] = {
      // Declared only in a later round, and deleted.
      {"function f() { var t = 0; for (var i = 0; i < 6; i++) { if (i > 2) { t = t + late; } var late = i * 2;"
       " if (i == 4) delete late; } return t; } out(f());",
       "18"},
      {"function f() { var t = 0; for (var i = 0; i < 6; i++) { if (i > 2) t = t + i; if (i == 3) delete t; }"
       " return t; } out(f());",
       "12"},
      // Made by `eval`, which binds a place or a name without one, and a global that a call writes.
      {"function f() { var t = 0, x = 1; for (var i = 0; i < 5; i++) { t = t + x * 2; x = x + 1;"
       " if (i == 1) eval('x = 10; y = 3'); if (i == 2) eval('z = 4'); } return [t, x]; } out(f());",
       "[72, 13]"},
      {"var g = 1; function bump() { g = g * 3; } function f() { var t = 0; for (var i = 0; i < 4; i++) {"
       " t = t + g; if (i % 2 == 1) bump(); } return t; } out(f(), g);",
       "8 9"},
      // A parameter that shadows a global, given a value by an inner function, and a global that a call makes.
      {"var v = 100; function f(v) { var t = 0; for (var i = 0; i < 4; i++) { t = t + v; v = v + 1;"
       " if (i == 1) v = h(); } return t; function h() { return 50; } } out(f(1), v);",
       "104 100"},
      {"function f() { var t = 0; for (var i = 0; i < 4; i++) { t = t + (i > 1 ? made : 0) + i;"
       " if (i == 1) make(); } return t; } function make() { made = 7; } out(f(), made);",
       "20 7"},
      // A loop in a closure, reading and writing its maker's names, and a recursion that runs the same loop in
      // every call.
      {"function f() { var t = 1, n = 2; var inner = function () { for (var i = 0; i < 3; i++) { t = t * n + i;"
       " n++; } }; inner(); inner(); return [t, n]; } out(f());",
       "[6309, 8]"},
      // A closure's statements of its maker's names, which hold a text at times, and a name added to its own call.
      {"function make(s) { var n = 1; return function (k) { if (k == 2) [1] = k; if (k == 3) s = 'x'; n = n * 2 + s;"
       " var m = s - n; return [n, m]; }; } var g = make(1); out(g(1), g(2), g(3), g(4), g(5));",
       "[3, -2] [7, -6] [14x, NaN] [0x, NaN] [0x, NaN]"},
      // A maker's name plus or minus another or a number, written back to it, as it holds a text or a number.
      {"function make(s) { var n = 1; return function (k) { if (k == 2) [1] = k; if (k == 3) s = 'x'; if (k == 4)"
       " n = 'y'; n += s; n -= 1; n = n - s; n = n + 2; n += 0.5; return n; }; } var g = make(3);"
       "out(g(1), g(2), g(3), g(4), g(5));",
       "2.5 4 NaN NaN NaN"},
      {"function f(d) { var t = 0; for (var i = 0; i < 3; i++) { t = t + i * d; if (d < 3 && i == 1)"
       " t = t + f(d + 1); } return t; } out(f(1));",
       "18"},
  };
  for (const auto& [source, expected] : cases) ExpectAsTree(source, expected);
}

// A loop that the tree runs finds its variable's place as it starts, for its test and its step: a variable that its
// body makes a text, a list or a global, writes from a closure or by `eval`, or deletes is read as the tree reads it.
TEST(FusedSubtrees, ReadALoopsVariableAsTheTreeReadsIt) {
  const std::string stepped = "!only number can be used as increment or decrement statement.";
  const std::pair<std::string, std::string> cases[] = {
      // Made a text by a closure, which the step does not take, and written by one.
      {"function f() { var change = function () { if (k == 2) k = '' + k; };"
       " for (var k = 0; k < 12; k++) { out(k); change(); } } f();",
       "0 1 2 " + stepped + "\n    at f(fused.js) (1:93)\n    at __entry__(unknown) (1:122)\n at 1:93"},
      {"function f() { var change = function () { if (k == -2) k = -20; };"
       " for (var k = 0; k > -24; k--) { out(k); change(); } } f();",
       "0 -1 -2 -21 -22 -23"},
      {"function f() { var change = function () { if (k == 2) k += 3; };"
       " for (var k = 0; k <= 8; ++k) { out(k); change(); } } f();",
       "0 1 2 6 7 8"},
      // Written by `eval`, deleted, and a global, at the top level and in a function.
      {"function f() { for (var k = 0; k != 7; k++) { out(k); eval(k == 1 ? 'k = 4' : 'k'); delete k; } } f();",
       "0 1 5 6"},
      {"function f() { for (k = 0; k < 4; k++) { out(k); g(); } } function g() { k += 1; } f(); out(k);", "0 2 4"},
      {"for (var k = 0; k < 3; k++) { out(k); out(typeof k); }", "0 number 1 number 2 number"},
  };
  for (const auto& [source, expected] : cases) ExpectAsTree(source, expected);
}

// A call's names declared to numbers, as a maker of closures declares them.
TEST(FusedSubtrees, DeclareNumbersOfACallWhereTheTreeStops) {
  // The steps before the loop bring the maker's declarations among the places where the budget's first check falls.
  std::string before;
  for (int i = 0; i < 110; ++i) before += "0;";
  ExpectStopsAsTree(
      before +
          "function make(step) { var count = 0; var k = 2; return function () { count += step; return count + k; }; }"
          "function f() { var total = 0; for (var n = 0; n < 1000000; n++) { var next = make(n % 5); total += next(); "
          "} }"
          "f();",
      200);
  // What they bind, and a declaration at the top level, where there is no call to bind in.
  ExpectAsTree(
      "function make(step) { var count = 5; var k = 0.5; return function () { count += step; return count + k; }; }"
      "for (var n = 1; n < 3; n++) { var next = make(n); out(next()); out(next()); }"
      "var top = 7; out(top); function g() { return top; } out(g());",
      "6.5 7.5 7.5 9.5 7 7");
}

TEST(FusedSubtrees, ChargeWhatTheTreeCharges) {
  ExpectAsTree(Loop("for (var n = 0; n < 3; n++)"), "4 14 29");
  // The steps are pinned: a change of them is a change of where every story stops.
  Scheduler scheduler;
  const std::string source =
      "function g(o) { var t = o.a + o.b * 2; t += o.a - 1; o.a = t % 7; return t; }"
      "var r = 0; for (var i = 0; i < 10; i++) r += g({a: i, b: 2});";
  for (const Form form : {Form::Blocking, Form::Awaiting}) {
    EXPECT_EQ(RunOnce(source, form, true).steps, 938u);
    EXPECT_EQ(RunOnce(source, form, false).steps, 938u);
  }
}

// `%` by a constant, whole or not, of dividends of every kind: whole, negative, zero of either sign, at and past 2^31,
// not whole, not numbers.
TEST(FusedSubtrees, ComputeRemaindersByConstantsAsTheTreeDoes) {
  ExpectAsTree(
      "function f(list) {\n"
      "  var shown = [];\n"
      "  for (var i = 0; i < list.length; i++) {\n"
      "    var r = list[i];\n"
      "    var a = r.n % 7 + 1;\n"
      "    var b = r.n % -3 - 1;\n"
      "    var c = r.n % 2.5 * 2;\n"
      "    var d = r.n % 0 + 1;\n"
      "    shown.push(a, b, c, d, 1 / (r.n % 7));\n"
      "  }\n"
      "  return shown;\n"
      "}\n"
      "out(f([{n: 10}, {n: -10}, {n: -0}, {n: 7}, {n: -14}, {n: 2147483647}, {n: -2147483648}, {n: 2147483648},"
      " {n: 5.5}, {n: NaN}, {n: 'x'}, {n: '9'}, {n: Infinity}]).join(' '));",
      "4 0 0 NaN 0.333333333333333 -2 -2 0 NaN -0.333333333333333 1 -1 0 NaN -Infinity 1 0 4 NaN Infinity 1 -3 -3 "
      "NaN -Infinity 2 0 4 NaN 1 -1 -3 -1 NaN -0.5 3 1 1 NaN 0.5 6.5 1.5 1 NaN 0.181818181818182 NaN NaN NaN NaN NaN "
      "1 -1 0 NaN Infinity 1 -1 0 NaN Infinity 1 -1 0 NaN Infinity");
}

// Members that a prototype holds are read as the tree reads them, with the step of the link that leads there.
TEST(FusedSubtrees, ReadMembersOfPrototypes) {
  ExpectAsTree(
      "function P(base) { this.base = base; } P.prototype.rate = 3; P.prototype.worth = function () {"
      "  return this.rate * 2 + this.base; };\n"
      "function f(list) {\n"
      "  var shown = [];\n"
      "  for (var i = 0; i < list.length; i++) {\n"
      "    var r = list[i];\n"
      "    var t = r.rate * 2 + r.base;\n"
      "    shown.push(t, r.worth());\n"
      "    if (i == 2) P.prototype.rate = 5;\n"
      "    if (i == 4) P.prototype = {rate: 7, worth: P.prototype.worth};\n"
      "  }\n"
      "  return shown;\n"
      "}\n"
      "var p = new P(1), q = new P(2), s = new P(3); q.rate = 10; s.rate = null;\n"
      "out(f([p, q, s, p, s, new P(4), p, {__proto__: p, base: 6}, {__proto__: {rate: 'x'}, base: 1, worth: p.worth}"
      "]).join(' '));",
      "7 7 22 22 9 9 11 11 13 13 14 14 11 11 16 16 1 1");
}

// Each site runs fused for its first operands, then meets one that only the tree handles.
TEST(FusedSubtrees, FailWhereTheTreeFails) {
  const std::string at = "\n    at f(fused.js) (3:";
  const std::string entry = ")\n    at __entry__(unknown) (7:0)\n at 3:";
  const std::pair<std::string, std::string> cases[] = {
      {"var t = r.a.b + 1 + 2;",
       "1 2 x !Attempt to access property of null or undefined object." + at + "29" + entry + "29"},
      {"r.a.b = r.a.b * 2 + 1;",
       "3 5 1 !Attempt to access property of null or undefined object." + at + "21" + entry + "21"},
      {"r.a.b++;", "2 3 !only number can be used as increment or decrement statement." + at + "21" + entry + "21"},
      {"var t = list[i + 1].a.b * 2 + 1;",
       "1 2 !Attempt to access property of null or undefined object." + at + "29" + entry + "29"},
  };
  for (const auto& [body, expected] : cases) {
    ExpectAsTree("function f(list) {\n  for (var i = 0; i < list.length; i++) {\n    var r = list[i]; " + body +
                     "\n    out(r.a.b);\n  }\n}\nf([{a: {b: 1}}, {a: {b: 2}}, {a: {b: 'x'}}, {a: null}]);",
                 expected);
  }
}

// An `if` that compares a member with a number chooses as the tree does, for every comparison and odd members.
TEST(FusedSubtrees, CompareMembersWithNumbersAsTheTreeDoes) {
  const std::pair<const char*, const char*> cases[] = {
      {"==", "-1-------"}, {"!=", "0-2345678"}, {"<", "0--------"},
      {"<=", "01-------"}, {">", "--2--5--8"},  {">=", "-12--5--8"},
  };
  // With the number, and with a name that holds it.
  for (const auto& [compare, expected] : cases) {
    for (const char* two : {"2", "two"}) {
      ExpectAsTree(std::string("function f(list) {\n  var n = '', two = 2;\n  for (var i = 0; i < list.length; i++) {\n"
                               "    var r = list[i];\n    if (r.a ") +
                       compare + " " + two +
                       ") n = n + i; else n = n + '-';\n  }\n  return n;\n}\n"
                       "out(f([{a: 1}, {a: 2}, {a: 3}, {a: 'x'}, {}, {a: 2.5}, {a: true}, {a: Math.sqrt(-1)},\n"
                       "  {a: 1 / 0}]));",
                   expected);
    }
  }
  // A name that holds no number.
  ExpectAsTree(
      "function f(list, b) {\n  var n = '';\n  for (var i = 0; i < list.length; i++) {\n"
      "    var r = list[i];\n    if (r.a < b) n = n + i; else n = n + '-';\n  }\n  return n;\n}\n"
      "out(f([{a: 1}, {a: 'b'}, {a: 'c'}], 'b') + f([{a: 1}, {a: 3}], null) + f([{a: 1}, {a: 3}], 2));",
      "-----0-");
}

// A difference of two members, as a sorting comparer's, gives the tree's value for members of every kind.
TEST(FusedSubtrees, SubtractMembersAsTheTreeDoes) {
  ExpectAsTree(
      "function minus(a, b) { return a.x - b.x; }\n"
      "function plus(a, b) { return a.x + b.length; }\n"
      "var all = [{x: 3}, {x: 0.5}, {x: 'y'}, {x: null}, {}, {x: true}, {x: [1]}];\n"
      "var shown = [];\n"
      "for (var i = 0; i < all.length; i++) for (var j = 0; j < all.length; j++) shown.push(minus(all[i], all[j]));\n"
      "shown.push(plus({x: 1}, [1, 2]), plus({x: 1}, 'abc'), plus({x: 'a'}, {length: 2}), plus({x: 2}, {}));\n"
      "out(shown.join(' '));\n"
      "var sorted = [{x: 3}, {x: 1}, {x: 2}];\n"
      "sorted.sort(minus);\n"
      "out(sorted[0].x + ' ' + sorted[1].x + ' ' + sorted[2].x);",
      "0 2.5 NaN 3 3 NaN NaN -2.5 0 NaN 0.5 0.5 NaN NaN NaN NaN NaN y y NaN NaN 3 0.5 y   True [1] 3 0.5 y   True [1] "
      "NaN NaN NaN True True NaN NaN NaN NaN NaN [1] [1] NaN NaN 3 4 a2 2 1 2 3");
}

// Operands that only the tree computes with give the tree's results, at a site that is fused for others.
TEST(FusedSubtrees, LeaveOddOperandsToTheTree) {
  const Prepare records = [](TestMachine& machine) {
    const auto create = [](Arguments) {
      auto record = MakeRef<ObjectValue>();
      record->DefineProperty("a", [] { return 7; });
      record->DefineProperty("b", [] { return 0.5; });
      return record;
    };
    machine.SetGlobalVariable("Record", MakeRef<TypedNativeFunctionObject>("Record", create));
  };
  ExpectAsTree(
      "function f(list) {\n"
      "  var shown = [];\n"
      "  for (var i = 0; i < list.length; i++) {\n"
      "    var r = list[i];\n"
      "    var sum = r.a + r.b * 2 - 1;\n"
      "    var same = r.a * 1 == r.b * 1;\n"
      "    shown.push(sum, same, sum - 5 < r.a, sum + r.b);\n"
      "  }\n"
      "  return shown;\n"
      "}\n"
      "function g(list) {\n"
      "  var shown = [];\n"
      "  for (var i = 0; i < list.length; i++) shown.push(list[i].length + list[i].length * 2 - 1);\n"
      "  return shown;\n"
      "}\n"
      "function p(list) {\n"
      "  var shown = [];\n"
      "  for (var i = 0; i < list.length; i++) {\n"
      "    var r = list[i];\n"
      "    var k = i * 2;\n"
      "    var s = list[k];\n"
      "    shown.push(s == null);\n"
      "    r.a = r.a + 1;\n"
      "    r.b += 0.5;\n"
      "    shown.push(r.a, r.b);\n"
      "  }\n"
      "  return shown;\n"
      "}\n"
      "function h(list) {\n"
      "  var shown = [];\n"
      "  for (var i = 0; i < list.length; i++) {\n"
      "    var x = list[i];\n"
      "    var n = 0;\n"
      "    for (var j = 0; j < x.length; j++) {\n"
      "      n = n + 1;\n"
      "      if (j > 9) break;\n"
      "    }\n"
      "    shown.push(n);\n"
      "  }\n"
      "  return shown;\n"
      "}\n"
      "function q(list) {\n"
      "  var shown = [];\n"
      "  for (var i = 0; i < list.length; i++) {\n"
      "    var r = list[i];\n"
      "    var total = r.c;\n"
      "    total += r.a + r.b;\n"
      "    var t = i;\n"
      "    t = t + r.b;\n"
      "    shown.push(total, t);\n"
      "  }\n"
      "  return shown;\n"
      "}\n"
      "var nan = NaN;\n"
      "out(f([{a: 1, b: 2}, {a: 'x', b: 2}, {a: null, b: 1}, {b: 2}, {a: nan, b: 1}, {a: true, b: 1},"
      " {b: 3, a: 2}, {a: [1, 2], b: 'abc'}, {a: 0, b: 0 / 0}, new Record(), {a: 5 & 3, b: 1}]).join(' '));"
      "out(g(['ab', [1, 2, 3], {length: 2}, {length: 'x'}, {}, 'abcd']).join(' '));"
      "out(h(['ab', [1, 2, 3], {length: 2}, {length: 'x'}, {}, 'abcd', {length: 2.5}]).join(' '));"
      "out(p([{a: 1, b: 1}, {a: 'x', b: null}, {a: null, b: 'y'}, {b: 2}, {a: 2.5, b: true}]).join(' '));"
      "out(q([{a: 1, b: 2, c: 0}, {a: 'x', b: 2, c: 1}, {a: 1, b: 2, c: 't'}, {a: 1, c: 2}, {a: 1, b: 2, c: nan},"
      " new Record(), {a: [1], b: 1, c: 1}, {c: 1, b: 2.5, a: 1}]).join(' '));",
      "4 False True 6 NaN False False NaN 1 False False 2 3 False False 5 NaN False False NaN NaN False False NaN "
      "7 False False 10 NaN True False NaNabc NaN False False NaN 7 False True 7.5 2 True True 3 5 8 5 NaN -1 11 2 3 2 "
      "0 0 4 3 False 2 1.5 False x1 0.5 False 1 y0.5 True 1 2.5 True 3.5 True0.5 3 2 1x2 3 t3 4 3 3 NaN 6 7.5 5.5 "
      "1[1]1 7 4.5 9.5",
      records);
}

// In the awaiting form a loop's rounds laid out as one list go on after a statement or an `if`'s test that really
// waits, and an error after it costs what it costs in the tree, whose blocks around that statement then have frames
// of their own.
TEST(FusedSubtrees, GoOnAfterAWaitAsTheTreeGoesOn) {
  const std::string loop =
      "function f(list, fail) {\n"
      "  var total = 0;\n"
      "  for (var i = 0; i < 6; i++) {\n"
      "    var r = list[i % 2];\n"
      "    if (r.a > 1) {\n"
      "      total += r.a;\n"
      "      { total = total + wait(r.b); r.b = r.b + 1; }\n"
      "      if (fail == 1 && i == 2) r.c.d = 1;\n"
      "    } else { total -= 1; if (i == 4) { if (fail == 2) wait(r.c.d); if (fail == 3) break; } }\n"
      "    if (fail == 4 && i == 3) { wait(0); total = total + r.c.d; }\n"
      "    if (fail == 5 && i == 5) return total * wait(2);\n"
      "    if (wait(i) % 3 == 1) { total += 2; if (fail == 6 && i == 4) r.c.d = 1; if (fail == 7) continue; }\n"
      "    else if (wait(fail) == 8 && i == 5) break;\n"
      "    if (r.b + wait(fail) == 12) return total;\n"
      "    out(total);\n"
      "  }\n"
      "  return total;\n"
      "}\n";
  for (int fail = 0; fail <= 9; ++fail) {
    const std::string source = loop + "try { out(f([{a: 1, b: 1}, {a: 3, b: 2}], " + std::to_string(fail) +
                               ")); } catch (e) { out(e.message); }\n"
                               "var t = 0; for (var k = 0; k < 4; k++) { t += k; if (k % 2) t = t + wait(k); }\n"
                               "out(t);";
    Scheduler scheduler;
    RunOnce(source, Form::Blocking, false);
    const Outcome tree = RunOnce(source, Form::Awaiting, false);
    EXPECT_EQ(RunOnce(source, Form::Awaiting, true), tree) << "fail " << fail;
  }
}

}  // namespace
}  // namespace quorvel::script
