// Subtrees that are evaluated as one operation must do what the tree does (fused_test.h): outside loops' rounds, in
// chains of texts, methods, calls, closures and comparers.

#include "script/runtime/fused_test.h"

namespace quorvel::script {
namespace {

using namespace fused_testing;

// Chains of `+` that build texts, which run in a loop of their own, with parts of every kind: constants, numbers
// whole and not, texts and other values held by names or computed, null, an object, and a fused part.
const char* const kTextChains =
    "function f(list) {\n"
    "  var text = '', n = 0;\n"
    "  for (;;) {\n"
    "    var item = list[n % 4];\n"
    "    var part = 'officer ' + n + ': ' + (n * 7) % 47 + '/' + item + n / 4 + null + list[1] + '.';\n"
    "    text = text + ',' + part + item;\n"
    "    n = n + 1;\n"
    "    if (n % 25 == 0) out(part + ' ' + text.length);\n"
    "  }\n"
    "}\n"
    "f(['a', 2.5, true, {b: 1}]);";

TEST(FusedSubtrees, TextChainsStopWhereTheTreeStops) { ExpectStopsAsTree(kTextChains, 200); }

// Methods that read and write members of `this`, one of them held by the prototype.
TEST(FusedSubtrees, MembersOfThisStopWhereTheTreeStops) {
  ExpectStopsAsTree(
      "function Army(id, soldiers) { this.id = id; this.soldiers = soldiers; }\n"
      "Army.prototype.rate = 3;\n"
      "Army.prototype.strength = function () { return this.soldiers * this.rate + (this.id % 7); };\n"
      "Army.prototype.grow = function (n) { this.soldiers = this.soldiers + n; this.id = this.id - 1; };\n"
      "var armies = [new Army(1, 10), new Army(2, 20)], total = 0;\n"
      "for (var k = 0;; k = (k + 1) % 2) {\n"
      "  var army = armies[k];\n"
      "  army.grow(1);\n"
      "  total += army.strength();\n"
      "  out(total);\n"
      "}\n",
      300);
  // Members and values of every kind, a member that the write adds, and `this` of no call.
  ExpectAsTree(
      "function add(n) { this.a = this.a + n; this.b = this.b - 1; return this.a; }\n"
      "var list = [{a: 1, b: 2}, {a: 'x', b: 'y'}, {b: 1}, {a: 1.5, b: null}, {a: 2, b: 3}, {b: 0, a: 4}], shown = "
      "[];\n"
      "for (var i = 0; i < list.length; i++) {\n"
      "  list[i].add = add;\n"
      "  shown.push(list[i].add(i), list[i].add(i % 2 == 1 ? 'z' : 0.5), list[i].b);\n"
      "}\n"
      "this.a = 1; this.b = 2; this.a = this.a + 3; this.b = this.b - 1;\n"
      "out(shown.join(' ') + ' ' + this.a + ' ' + this.b);",
      "1 1.5 0 x1 x1z NaN 2 2.5 -1 4.5 4.5z 0 6 6.5 1 9 9z -2 4 1");
}

// Methods whose body is one fused statement, or the `return` of one, which a call site runs without their calls:
// arguments of numbers and names, a member of the prototype and of a parameter, a member stepped, a call that passes
// an argument that is neither, and a variable that adds or subtracts a method's number or text.
TEST(FusedSubtrees, MethodsRunWithoutTheirCallsStopWhereTheCallsStop) {
  ExpectStopsAsTree(
      "function Army(id, soldiers) { this.id = id; this.soldiers = soldiers; }\n"
      "Army.prototype.rate = 3;\n"
      "Army.prototype.grow = function (n) { this.soldiers = this.soldiers + n; };\n"
      "Army.prototype.strength = function () { return this.soldiers * this.rate + (this.id % 7); };\n"
      "Army.prototype.beside = function (other, k) { return this.soldiers - other.soldiers * k; };\n"
      "Army.prototype.step = function () { this.id++; };\n"
      "Army.prototype.titles = ['a', 'b'];\n"
      "Army.prototype.name = function () { return this.titles[this.id % 2]; };\n"
      "function drill(armies) {\n"
      "  var total = 0, two = 2, named = 0;\n"
      "  for (var k = 0;; k = (k + 1) % 2) {\n"
      "    var army = armies[k];\n"
      "    army.grow(1);\n"
      "    army.grow(two);\n"
      "    total += army.strength();\n"
      "    total -= army.beside(army, two);\n"
      "    total = total + army.beside(armies[1], two) + army.beside(army, k + 1);\n"
      "    named = k;\n"
      "    named += army.name();\n"
      "    army.step();\n"
      "    out(total, named);\n"
      "  }\n"
      "}\n"
      "drill([new Army(1, 10), new Army(2, 20)]);\n",
      300);
}

// The same where such a call must run after all: too few or too many values, values that are no numbers, a name
// found only further out, `this` the global object, a member that the write adds, a parameter's name found elsewhere
// last, and the call that would overflow the stack.
TEST(FusedSubtrees, MethodsRunWithoutTheirCallsGiveWhatTheCallsGive) {
  ExpectAsTree(
      "var n = 5;\n"
      "function Army(soldiers) { this.soldiers = soldiers; }\n"
      "Army.prototype.grow = function (n) { this.soldiers = this.soldiers + n; };\n"
      "Army.prototype.twice = function (n) { return this.soldiers * n; };\n"
      "Army.prototype.mark = function () { this.fresh = this.soldiers + 1; };\n"
      "var a = new Army(1), shown = [];\n"
      "function grown(x) { a.grow(x); return a.soldiers; }\n"
      "for (var i = 0; i < 3; i++) {\n"
      "  a.grow(1); shown.push(a.soldiers);\n"
      "  a.grow(); shown.push(a.soldiers);\n"
      "  a.grow(1, 2); shown.push(a.soldiers, grown(i), a.twice(i), a.twice(n));\n"
      "}\n"
      "a.grow('x'); shown.push(a.soldiers, a.twice(2));\n"
      "a.mark(); a.mark(); shown.push(a.fresh);\n"
      "script.soldiers = 4; script.grow = a.grow; script.grow(3); shown.push(soldiers);\n"
      "var b = new Army(3);\n"
      "function deep(d) { if (d > 0) return deep(d - 1); return b.twice(1); }\n"
      "for (var d = 45; d < 49; d++) { try { shown.push(deep(d)); } catch (e) { shown.push(e.message); } }\n"
      "out(shown.join(' '));\n"
      // A call through `call` notes no place in its caller's frame, which then shows the place of the call before.
      "function fails() { return null.x; }\n"
      "function caller(last) { b.grow(1); if (last) fails.call(null); }\n"
      "caller(false); caller(true);",
      "2 7 8 8 0 40 9 14 15 16 16 80 17 22 23 25 50 125 25x 0 25x1 7 3 3 3 Call stack overflow. !Attempt to access "
      "property of null or undefined object.\n    at fails(fused.js) (20:26)\n    at caller(fused.js) (21:24)\n"
      "    at __entry__(unknown) (22:15)\n at 20:26");
}

// Methods that add a name's number or a number to a member of `this`, in rounds short enough that the budget falls
// at each of their steps; and such methods given members that are no numbers, missing or the prototype's, a `this`
// that is a list, and a `return` of what they write.
TEST(FusedSubtrees, MethodsThatAddToAMemberStopAndGiveWhatTheCallsGive) {
  ExpectStopsAsTree(
      "function Army(soldiers) { this.soldiers = soldiers; }\n"
      "Army.prototype.grow = function (n) { this.soldiers = this.soldiers + n; };\n"
      "Army.prototype.lose = function () { this.soldiers = this.soldiers - 2; };\n"
      "function drill(army) {\n"
      "  var two = 2;\n"
      "  for (;;) { army.grow(two); army.lose(); army.grow(1); }\n"
      "}\n"
      "drill(new Army(1));\n",
      300);
  ExpectAsTree(
      "function Army(soldiers) { this.soldiers = soldiers; }\n"
      "Army.prototype.grow = function (n) { this.soldiers = this.soldiers + n; };\n"
      "Army.prototype.less = function () { return this.soldiers = this.soldiers - 1.5; };\n"
      "Army.prototype.soldiers = 10;\n"
      "var gone = new Army(3);\n"
      "delete gone.soldiers;\n"
      "var list = [1];\n"
      "list.soldiers = 6; list.grow = Army.prototype.grow; list.less = Army.prototype.less;\n"
      "var armies = [new Army(1), new Army('a'), new Army(null), gone, list, new Army(-0)], shown = [];\n"
      "for (var k = 0; k < 3; k++) {\n"
      "  for (var i = 0; i < armies.length; i++) {\n"
      "    var army = armies[i];\n"
      "    army.grow(1); army.grow(k);\n"
      "    shown.push(army.less(), army.soldiers);\n"
      "    if (k == 2) { army.grow('b'); shown.push(army.soldiers); }\n"
      "  }\n"
      "}\n"
      "out(shown.join(' '));",
      "0.5 0.5 NaN NaN 9.5 9.5 9.5 9.5 5.5 5.5 -0.5 -0.5 1 1 NaN NaN 10 10 10 10 6 6 0 0 2.5 2.5 2.5b NaN NaN NaNb "
      "11.5 11.5 11.5b 11.5 11.5 11.5b 7.5 7.5 7.5b 1.5 1.5 1.5b");
  // A call's variable that a method's value is added to in a loop's rounds, while the prototype's method changes to
  // one that gives a text and to one that is called, an owner gains a method of its own and another's member moves.
  ExpectStopsAsTree(
      "function Army(soldiers) { this.soldiers = soldiers; }\n"
      "Army.prototype.strength = function () { return this.soldiers * 2; };\n"
      "Army.prototype.titles = ['a', 'b'];\n"
      "function named() { return this.titles[this.soldiers % 2]; }\n"
      "function called() { var n = this.soldiers; return n + 3; }\n"
      "function drill(armies) {\n"
      "  var total = 0;\n"
      "  for (var k = 0;; k++) {\n"
      "    var army = armies[k % 2];\n"
      "    total -= army.strength();\n"
      "    total += army.strength();\n"
      "    if (k == 2) Army.prototype.strength = named;\n"
      "    if (k == 3) armies[0].strength = function () { return this.soldiers - 1; };\n"
      "    if (k == 4) { delete armies[1].soldiers; armies[1].gone = 1; armies[1].soldiers = 4; }\n"
      "    if (k == 5) { Army.prototype.strength = called; total = 0; }\n"
      "    out(total);\n"
      "  }\n"
      "}\n"
      "drill([new Army(1), new Army(2)]);\n",
      400);
  // A call's variable that a method's number is added to, in a loop's rounds, holding a text for a while.
  ExpectAsTree(
      "function Army(soldiers) { this.soldiers = soldiers; }\n"
      "Army.prototype.strength = function () { return this.soldiers * 2; };\n"
      "function drill(armies) {\n"
      "  var total = 0, shown = [];\n"
      "  for (var k = 0; k < armies.length; k++) {\n"
      "    var army = armies[k];\n"
      "    total += army.strength();\n"
      "    total -= army.strength() / 4;\n"
      "    shown.push(total);\n"
      "    if (k == 2) total = 'x';\n"
      "    if (k == 3) total = 1;\n"
      "  }\n"
      "  return shown.join(' ');\n"
      "}\n"
      "out(drill([new Army(1), new Army(2), new Army(4), new Army(3), new Army('a'), "
      "{soldiers: 5, strength: Army.prototype.strength}]));",
      "1.5 4.5 10.5 NaN 1 8.5");
}

TEST(FusedSubtrees, TextChainsChargeAndFailAsTheTree) {
  // The steps are pinned: a change of them is a change of where every story stops.
  Scheduler scheduler;
  std::string source = kTextChains;
  source.replace(source.find("for (;;)"), 8, "for (; n < 60;)");
  for (const Form form : {Form::Blocking, Form::Awaiting}) {
    const Outcome tree = RunOnce(source, form, false);
    EXPECT_EQ(tree.shown, "officer 24: 27/a62.5. 835 officer 49: 14/2.512.252.5. 1697");
    EXPECT_EQ(RunOnce(source, form, true), tree);
    EXPECT_EQ(tree.steps, 13013u);
  }
  // A text too long, in the middle of a chain, fails at the same step; a conversion that fails leaves at its node.
  ExpectAsTree(
      "var s = 'ab', n = 0;\n"
      "for (var i = 0; i < 21; i++) s = s + s;\n"
      "try { var t = 'x' + (n * 7) % 5 + s + s + s; } catch (e) { out(e.message + ' ' + (n * 2) % 3); }\n"
      "var o = {toString: 1};\n"
      "out('a' + n + o.b + (n * 3) % 4 + 'b' + s.length);\n"
      "out('c' + o.toString + (n * 3) % 4 + o.c.d + 'e');",
      "Text is too long. 0 a00b4194304 !Attempt to access property of null or undefined object.\n"
      "    at __entry__(unknown) (6:37)\n at 6:37");
}

// The `if`s that end a call early, each a name compared with a name or a number and a leaf returned, and the
// arguments of a name and a number, which a call runs in place of the tree: with operands that are no numbers, names
// found further out, products and quotients that are no number, and every branch taken.
constexpr const char* kGuards =
    "var limit = 8, big = 1 / 0;\n"
    "function clamp(value, low, high) {\n"
    "  if (value < low) return low;\n"
    "  if (value >= limit) return limit;\n"
    "  if (value == 5) return 'five';\n"
    "  if (value != value) return value;\n"
    "  return value;\n"
    "}\n"
    "function fib(n) {\n  if (n < 2) return n;\n  return fib(n - 1) + fib(n - 2);\n}\n"
    "function twice(x) {\n  return x + x;\n}\n"
    "var k = 0, kept = '';\n"
    "for (;;) {\n"
    "  kept = clamp(k % 11, 2, 9) + fib(k % 5) + clamp(k % 3 == 0 ? 'x' : k % 4) + twice(k * 3) + twice(big * k);\n"
    "  kept = kept + twice(k / 4) + twice(big / k);\n"
    "  k++;\n"
    "  if (k % 7 == 0) out(twice(kept + 1) + twice(k - 3));\n"
    "}\n";

TEST(FusedSubtrees, CallsEndedEarlyStopWhereTheTreeStops) { ExpectStopsAsTree(kGuards, 400); }

// Functions whose `if`s and final `return` compare and compute only with their parameters and numbers, which a call
// site runs without their calls: `if`s that end the call and `if`s that go on to a `return` that calls, a `return` of
// a leaf or of an operator, arguments of numbers, names, a name and a number and a call, and values that are no
// numbers or that a product makes no number; the results also with -0, infinities and NaN.
constexpr const char* kPlainBodies =
    "function band(value, low, high) {\n"
    "  if (value < low) return low;\n"
    "  if (value > high) return high;\n"
    "  if (value == 5) return -1;\n"
    "  return value;\n"
    "}\n"
    "function down(n) {\n  if (n <= 0) return 0;\n  return 1 + down(n - 1);\n}\n"
    "function fib(n) {\n  if (n < 2) return n;\n  return fib(n - 1) + fib(n - 2);\n}\n"
    "function square(x) {\n  return x * x;\n}\n"
    "function part(a, b) {\n  if (a != a) return 0;\n  return a / b;\n}\n"
    "function run() {\n"
    "  var k = 0, kept = 0, big = 1 / 0, text = 'x';\n"
    "  for (;;) {\n"
    "    kept = band(k % 11, 2, 8) + down(k % 3) + fib(k % 4) + square(k - 3) + part(k, k % 3);\n"
    "    kept = kept + part(big, k) + square(big * 0) + band(text, 1, 2) + band(k, square(k), k % 4);\n"
    "    k++;\n"
    "    if (k % 5 == 0) out(kept);\n"
    "  }\n"
    "}\n"
    "run();\n";

TEST(FusedSubtrees, PlainBodiesStopWhereTheCallsStop) { ExpectStopsAsTree(kPlainBodies, 6000); }

TEST(FusedSubtrees, PlainBodiesGiveWhatTheCallsGive) {
  ExpectAsTree(
      "function band(value, low, high) {\n  if (value < low) return low;\n  if (value > high) return high;\n"
      "  return value;\n}\n"
      "function square(x) {\n  return x * x;\n}\n"
      "function half(x) {\n  return x / 2;\n}\n"
      "function atLeast(low, value) {\n  if (value < low) return low;\n  return value;\n}\n"
      "function run(list) {\n"
      "  var shown = [];\n"
      "  for (var i = 0; i < list.length; i++) {\n"
      "    var v = list[i];\n"
      "    shown.push(band(v, 0, 3), square(v), half(v), band(i, 1, 2), square(i - 4), 1 / band(v, -1, 0),\n"
      "               atLeast(1, v));\n"
      "  }\n"
      "  return shown.join(' ');\n"
      "}\n"
      "out(run([1, -0, 5, 'a', 2.5, null, 1 / 0, 0 / 0, true]));",
      "1 1 0.5 1 16 Infinity 1 0 0 0 1 9 -Infinity 1 3 25 2.5 2 4 Infinity 5 a 0 0 2 1 Infinity a 2.5 6.25 1.25 2 0 "
      "Infinity 2.5  0 0 2 1 Infinity  3 Infinity Infinity 2 4 Infinity Infinity NaN NaN NaN 2 9 NaN NaN True 0 0 2 16 "
      "Infinity True");
}

// A body whose `if`s pass on to a `return` that calls itself without end overflows the stack at the depth where its
// calls do, begun at the top and one call further in.
TEST(FusedSubtrees, PlainBodiesOverflowWhereTheCallsDo) {
  ExpectAsTree(
      "function deeper(n) {\n  if (n < 0) return 0;\n  return deeper(n + 1) + 1;\n}\n"
      "function within() { return deeper(0); }\n"
      "try { deeper(0); } catch (e) { out(e.message, e.stack.length); }\n"
      "try { within(); } catch (e) { out(e.message, e.stack.length); }",
      "Call stack overflow. 50 Call stack overflow. 50");
}

// A recursion whose calls go on without their blocks until an error or the budget meets them deep inside shows them
// in the error's stack, each at the call that it was making, as the calls do; and stops where the calls stop.
constexpr const char* kDeepCalls =
    "function fail(n) { return n.missing.x; }\n"
    "function odd(n) {\n  if (n > 1) return 0;\n  return fail(n);\n}\n"
    "function dig(n) {\n  if (n < 1) return 0;\n  return dig(n - 1) + (odd(n) - dig(n - 2));\n}\n";

TEST(FusedSubtrees, RecursionsShowTheirCallsInAnErrorsStack) {
  ExpectAsTree(std::string(kDeepCalls) +
                   "try { dig(6); } catch (e) {\n"
                   "  var shown = e.message;\n"
                   "  for (var i = 0; i < e.stack.length; i++) shown = shown + ' ' + e.stack[i];\n"
                   "  out(shown);\n"
                   "}",
               "Attempt to access property of null or undefined object. at fail(fused.js) (1:26) at odd(fused.js) "
               "(4:9) at dig(fused.js) (8:23) at dig(fused.js) (8:9) at dig(fused.js) (8:9) at dig(fused.js) (8:9) "
               "at dig(fused.js) (8:9) at dig(fused.js) (8:9) at __entry__(unknown) (10:6)");
}

TEST(FusedSubtrees, RecursionsStopWhereTheCallsStop) {
  ExpectStopsAsTree(
      "function odd(n) {\n  if (n > 1) return n % 2;\n  return n * 3;\n}\n"
      "function dig(n) {\n  if (n < 1) return n;\n  return dig(n - 1) + (odd(n) - dig(n - 2) * 2);\n}\n"
      "var total = 0;\n"
      "for (var k = 0;; k++) {\n  total = total + dig(k % 12);\n  if (k % 3 == 0) out(total);\n}\n",
      3000);
}

// Plain calls passed calls as their values, which run in place within the call that they are passed to: a chain of
// three, a function that a variable holds, one whose `if`s pass on to a `return` that only its call gives, a closure,
// a name that holds a text or a product that is no number at times, and a value after a call that holds a text.
constexpr const char* kPassedCalls =
    "function add(a, b) {\n  return a + b;\n}\n"
    "function square(x) {\n  return x * x;\n}\n"
    "function clamp(value, low, high) {\n  if (value < low) return low;\n  if (value > high) return high;\n"
    "  return value;\n}\n"
    "function fib(n) {\n  if (n < 2) return n;\n  return fib(n - 1) + fib(n - 2);\n}\n"
    "function run() {\n"
    "  var total = 0, k = 0, near = square;\n"
    "  var made = function (x) { return x + k; };\n"
    "  for (;;) {\n"
    "    var v = k % 3 == 2 ? 'x' : k, w = k % 5 == 4 ? 1 / 0 : k;\n"
    "    total = add(total, clamp(square(k % 7), 2, 30));\n"
    "    total = total - add(near(k % 3), clamp(fib(k % 5), 1, add(k, 2)));\n"
    "    var odd = add(v, square(v)) + add(square(w * 0), 1) + add(made(k), square(2)) + add(square(k), v);\n"
    "    k++;\n"
    "    if (k % 4 == 0) out(total, odd);\n"
    "  }\n"
    "}\n"
    "run();\n";

TEST(FusedSubtrees, CallsPassedCallsStopWhereTheCallsStop) { ExpectStopsAsTree(kPassedCalls, 4000); }

// The same give what the calls give, and a callee that is not there is missed where the call misses it.
TEST(FusedSubtrees, CallsPassedCallsGiveWhatTheCallsGive) {
  ExpectAsTree(
      "function add(a, b) {\n  return a + b;\n}\n"
      "function square(x) {\n  return x * x;\n}\n"
      "function clamp(value, low, high) {\n  if (value < low) return low;\n  if (value > high) return high;\n"
      "  return value;\n}\n"
      "function run(list) {\n"
      "  var shown = [];\n"
      "  for (var i = 0; i < list.length; i++) {\n"
      "    var v = list[i];\n"
      "    shown.push(add(clamp(square(v), 1, 20), i), add(i, square(add(v, 1))), clamp(i, square(v), add(i, i)));\n"
      "  }\n"
      "  try { add(1, missing(2)); } catch (e) { shown.push(e.message); }\n"
      "  return shown.join(' ');\n"
      "}\n"
      "out(run([1, -0, 5, 'a', 2.5, null, 1 / 0, 0 / 0]));",
      "1 4 1 2 2 1 22 38 25 4 3 3 10.25 16.25 6.25 6 6 5 26 Infinity Infinity NaN NaN 7 "
      "Function is not defined: missing");
}

// A `return` of an operator of two names, computed in place: with numbers, texts, products and quotients that are no
// number, and a name found further out.
TEST(FusedSubtrees, ReturnsOfTwoNamesGiveWhatTheTreeGives) {
  ExpectAsTree(
      "var g = 4;\n"
      "function sum(a, b) {\n  return a + b;\n}\n"
      "function ratio(a, b) {\n  return a / b;\n}\n"
      "function rest(a, b) {\n  return a % b;\n}\n"
      "function outer(a) {\n  return a * g;\n}\n"
      "var total = 0;\n"
      "for (var i = 0; i < 3; i++) total = total + sum(i, 2) + rest(i, 2) + outer(i);\n"
      "out(total, sum('a', 1), ratio(1, 0), ratio(0, 0), ratio(6, 4), rest(-7, 2), outer(1 / 0), sum(1 / 0, 0));",
      "22 a1 Infinity NaN 1.5 -1 Infinity Infinity");
}

// Closures that add to their maker's names, made and called again and again.
TEST(FusedSubtrees, ClosuresStopWhereTheTreeStops) {
  ExpectStopsAsTree(
      "function make(step) { var count = 0; return function () { count += step; count -= 1; return count; }; }\n"
      "var total = 0;\n"
      "for (var i = 0;; i++) { var next = make(i % 5); total += next() + next(); if (i % 3 == 0) out(total); }\n",
      300);
}

// Closures whose body only adds to their maker's names and gives one back, which a call runs without its block: a name
// that holds a text at times, two closures of one maker, a call with a value passed, and a call where the stack is
// full.
constexpr const char* kAdditions =
    "function make(step) {\n"
    "  var count = 0, other = 1;\n"
    "  var twice = function () { other += count; return other; };\n"
    "  return [function () { count += step; count = count - other; return count; }, twice];\n"
    "}\n"
    "function deeper(f, n) { var r = f(); return n == 0 ? r : r + deeper(f, n - 1); }\n"
    "var total = 0;\n"
    "for (var i = 0;; i++) {\n"
    "  var made = make(i % 4 == 3 ? 'x' : i % 4), next = made[0], twice = made[1];\n"
    "  total += next() + twice() + next(1) + twice();\n"
    "  if (i % 2 == 0) out(total);\n"
    "  if (i == 5) { try { deeper(next, 60); } catch (e) { out(e.message); } total = 0; }\n"
    "  if (i == 7) break;\n"
    "}\n";

TEST(FusedSubtrees, ClosuresOfAdditionsStopWhereTheTreeStops) {
  ExpectStopsAsTree(kAdditions, 300);
  ExpectAsTree(kAdditions, "-3 6 NaN Call stack overflow. 7");
}

// Closures of one addition, to a name from another or by a number, that give back that name or another, called by the
// names of a call that holds them and added to or taken from another: names that hold texts at times.
constexpr const char* kOneAddition =
    "function make(step) {\n"
    "  var count = 0, odd = step == 3 ? 'y' : 1;\n"
    "  return [function () { count += step; return count; }, function () { count -= 2; return odd; },\n"
    "          function () { odd += 3; return odd; }];\n"
    "}\n"
    "function run() {\n"
    "  var total = 0;\n"
    "  for (var i = 0;; i++) {\n"
    "    if (i % 3 == 0) { var made = make(i % 9 == 6 ? 'x' : i % 5), up = made[0], down = made[1], other = made[2]; "
    "}\n"
    "    total += up();\n"
    "    if (i % 9 == 6) out(total);\n"
    "    total -= down();\n"
    "    total += up() + down();\n"
    "    var label = i % 3 == 1 ? 'n' : i;\n"
    "    label += other();\n"
    "    if (i % 3 != 2) out(total, label);\n"
    "    if (typeof total != 'number' || total != total) total = i;\n"
    "    if (i == 11) return total;\n"
    "  }\n"
    "}\n"
    "out(run());\n";

TEST(FusedSubtrees, ClosuresOfOneAdditionStopWhereTheTreeStops) {
  ExpectStopsAsTree(kOneAddition, 300);
  ExpectAsTree(kOneAddition, "-2 4 -12 n7 NaN4y 3y3 NaN6y3 ny33 50x NaNNaNx1 10 NaNNaNx4 n7 18 13 36 n7 62");
}

// A counted loop whose body is only `total += next()`, which finds both names once: closures of its maker, a script
// function and a host function bound to the name called in turn, a number that becomes a text, and a name added to
// that holds no number.
constexpr const char* kCountedAdditions =
    "function make(step) { var count = 0; return function () { count += step; return count; }; }\n"
    "function odd() { return 'x'; }\n"
    "function run() {\n"
    "  var total = 0, next = odd;\n"
    "  for (var i = 0;; i++) {\n"
    "    next = i % 4 == 3 ? odd : i % 4 == 2 ? Math.abs : make(i % 3);\n"
    "    for (var k = 0; k < 3; k++) total += next();\n"
    "    out(total);\n"
    "    if (typeof total != 'number' || total != total) total = i;\n"
    "    if (i == last) return total;\n"
    "  }\n"
    "}\n"
    "out(run());\n";

TEST(FusedSubtrees, ClosuresAddedInACountedLoopStopWhereTheTreeStops) {
  ExpectStopsAsTree(std::string("var last = -1;\n") + kCountedAdditions, 300);
  ExpectAsTree(std::string("var last = 9;\n") + kCountedAdditions, "0 6 NaN NaNxxx 9 21 NaN NaNxxx 19 19 19");
}

// A number of a call to which a call's value is added or from which it is taken, read before the call: by a closure
// that writes the number itself, with values that are texts and no numbers, and a global of the same name.
TEST(FusedSubtrees, CallsAddedToANameStopWhereTheTreeStops) {
  ExpectStopsAsTree(
      "var total = 'g';\n"
      "function run() {\n"
      "  var total = 0, n = 0;\n"
      "  var bump = function () { total = total * 2; return n % 4 == 3 ? 'x' : n; };\n"
      "  for (;;) {\n"
      "    n++;\n"
      "    total += bump();\n"
      "    total = total - bump();\n"
      "    if (n % 5 == 0) { out(total + ' ' + script.total); total = n; }\n"
      "  }\n"
      "}\n"
      "run();\n",
      300);
}

// Comparers whose one `return` subtracts their two values, or a member of each, which a sort computes without their
// calls: swapped, with a third parameter, as a closure, and with one parameter and a global; with values and members
// of every kind, members of prototypes among them.
constexpr const char* kSorted =
    "function Unit(n) { if (n != null) this.n = n; }\n"
    "Unit.prototype.n = 4;\n"
    "function make() { var bias = 1; return function (a, b) { return b.n - a.n; }; }\n"
    "var b = 2, k = 0, numbers = [5, 3, 8, 1, 9, 2, 7, 4, 6, 0], units = [], values = [];\n"
    "for (var i = 0; i < 12; i++) {\n"
    "  units.push(i % 5 == 0 ? new Unit() : i % 7 == 0 ? {n: '3'} : i == 11 ? {} : {n: i * 7 % 5});\n"
    "  values.push(i % 6 == 0 ? null : i == 5 ? '7' : i == 7 ? true : i * 5 % 7);\n"
    "}\n"
    "function show(list) {\n"
    "  var s = '';\n"
    "  for (var i = 0; i < list.length; i++) {\n"
    "    var v = list[i];\n"
    "    s += (v == null ? '-' : v.n == null ? v : v.n) + ' ';\n"
    "  }\n"
    "  return s + k++;\n"
    "}\n";
constexpr const char* kComparers[] = {
    "numbers.sort(function (x, y) { return x - y; }); out(show(numbers));",
    "values.sort((x, y) => y - x); out(show(values));",
    "units.sort(function (p, q, r) { return p.n - q.n; }); out(show(units));",
    "units.sort(make()); out(show(units));",
    "numbers.sort(function (a) { return a - b; }); numbers.sort(function (x, y) { return y - y; }); "
    "out(show(numbers));",
};

TEST(FusedSubtrees, ComparersStopWhereTheTreeStops) {
  std::string all = kSorted;
  for (const char* comparer : kComparers) all += comparer;
  ExpectAsTree(
      all,
      "0 1 2 3 4 5 6 7 8 9 0 6 6 5 5 3 3 1 7 True 1 - - 1 [object Object] 1 1 2 2 3 3 4 4 4 3 4 2 4 4 4 3 3 2 2 "
      "1 1 3 4 [object Object] 3 0 1 2 9 8 7 6 5 4 3 4");
  // The budget is looked at every few thousand steps: each run stops at a look a step later into the script than the
  // one before, which comes into every comparison and between them. A stop in a sort is placed at its call, or in
  // its comparer.
  Scheduler scheduler;
  std::set<std::string> places;
  for (const char* comparer : kComparers) {
    for (int shift = 0; shift < 50; ++shift) {
      std::string source;
      for (int i = 0; i < shift; ++i) source += "0;";
      source += std::string(kSorted) + "for (;;) { " + comparer + " }";
      for (const Form form : {Form::Blocking, Form::Awaiting}) {
        const Outcome tree = RunOnce(source, form, false, {.steps = 5000});
        EXPECT_EQ(RunOnce(source, form, true, {.steps = 5000}), tree)
            << comparer << ", shift " << shift << (form == Form::Blocking ? ", blocking" : ", awaiting");
        places.insert(tree.shown.substr(tree.shown.rfind(" at ")));
      }
    }
  }
  EXPECT_GE(places.size(), 12u);
}
}  // namespace
}  // namespace quorvel::script
