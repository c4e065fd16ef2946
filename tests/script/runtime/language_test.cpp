#include <bit>
#include <cmath>
#include <limits>

#include "script/runtime/heap.h"
#include "script/runtime/operators.h"
#include "script/runtime/test_machine.h"

namespace quorvel::script {
namespace {

TEST(Language, Arithmetic) {
  ExpectOutputs({
      {"out(1 + 2, 1 + '2', 'a' + true, null + 'x', null + null, null - 5, [1] + [null]);",
       "3 12 aTrue x null 5 [1][undefined]"},
      {"out(0.1 + 0.2, 1 / 3, 1000000000000000, 100000000000000, 0.00001, 0.0001, -0, 1 / 0);",
       "0.3 0.333333333333333 1E+15 100000000000000 1E-05 0.0001 0 Infinity"},
      {"out('' + -42, '' + 999999999999999, '' + -999999999999999, '' + -1000000000000000, 'x' + -2.5, 7 + 'x');",
       "-42 999999999999999 -999999999999999 -1E+15 x-2.5 7x"},
      {"out('6' * 2, true * 5, -7 % 3, 7.5 % 2, 10 - '3', NaN + 'x', new Number(2) + 1, new Number(2) + new "
       "Number(1));",
       "0 0 -1 1.5 NaN NaNx 3 21"},
      {"out(0 / 0 == NaN, NaN + 1 === NaN, 5 % 0 == 5 % 0, 10 - '3' == NaN);", "true true false false"},
      {"out(7 % -3, 1 / (-6 % 3), 1 / (6 % -3), 2147483648 % 7, -2147483649 % 10, 5.5 % -2, -0.5 % 1, 4 % 2.5);",
       "1 -Infinity Infinity 2 -9 1.5 -0.5 1.5"},
      {"out(6 & 3, 2.5 | 0, 3.5 | 0, '6' & 3, 3 ^ 5, (3 | 0) ^ (5 | 0), ~5, ~2.5);", "2 2 4 NaN NaN 6 -6 -3"},
      {"out(1 << 33, -8 >> 1, 'abc' << 1, '4' >> true, 1 << 31);", "2 -4 0 2 -2147483648"},
      {"out(-'5', -null, -(6 & 3), +'5' === '5', !1, !true, -'abc'.length, -(1 << 2));",
       "null null -2 true null false -3 -4"},
      {"out(JSON.stringify({a: 1, b: 2} + {b: 3, c: 4}), JSON.stringify({a: 1, b: 2} ^ {b: 0}));",
       R"({"a":1,"b":3,"c":4} {"b":2})"},
      {"var x = 7; x += 2; x *= 2; x -= 3; x %= 8; x <<= 2; x |= 1; x &= 13; x >>= 1; x /= 4; out(x);", "1.5"},
  });
}

// Small whole numbers take a quicker road to `%`; it must give the same number, bit for bit, and cost the same steps.
TEST(Language, RemainderOfWholeNumbersAsOfAnyNumbers) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double pairs[][2] = {{7, 3},
                             {-7, 3},
                             {7, -3},
                             {-7, -3},
                             {6, 3},
                             {-6, 3},
                             {6, -3},
                             {-6, -3},
                             {0, 5},
                             {-0.0, 5},
                             {0, -5},
                             {-0.0, -5},
                             {5, 0},
                             {-5, -0.0},
                             {0, 0},
                             {5, 7},
                             {-5, 7},
                             {2147483647, 2},
                             {-2147483647, -2147483647},
                             {2147483648, 7},
                             {-2147483648, 7},
                             {7, 2147483648},
                             {5.5, 2},
                             {7, 2.5},
                             {1e300, 3},
                             {3, 1e-300},
                             {inf, 3},
                             {3, inf},
                             {nan, 3},
                             {3, nan}};
  for (const auto& [dividend, divisor] : pairs) {
    const std::uint64_t before = Meter::steps;
    const double quick = Remainder(dividend, divisor);
    const std::uint64_t quick_steps = Meter::steps - before;
    const double any = RemainderOfAny(dividend, divisor);
    const std::uint64_t any_steps = Meter::steps - before - quick_steps;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(quick), std::bit_cast<std::uint64_t>(any)) << dividend << " % " << divisor;
    EXPECT_EQ(quick_steps, any_steps) << dividend << " % " << divisor;
    // A fused step by a constant divisor checks it once, and then only the dividend.
    if (!IsWholeDivisor(divisor)) continue;
    const std::uint64_t by_whole_start = Meter::steps;
    const double by_whole = RemainderByWhole(dividend, divisor);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(by_whole), std::bit_cast<std::uint64_t>(any))
        << dividend << " % " << divisor;
    EXPECT_EQ(Meter::steps - by_whole_start, any_steps) << dividend << " % " << divisor;
  }
  // Which divisors those are: whole, not zero, below 2^31.
  for (const auto& [divisor, whole] : std::initializer_list<std::pair<double, bool>>{{7, true},
                                                                                     {-3, true},
                                                                                     {2147483647, true},
                                                                                     {-2147483647, true},
                                                                                     {0, false},
                                                                                     {-0.0, false},
                                                                                     {2.5, false},
                                                                                     {2147483648, false},
                                                                                     {-2147483648, false},
                                                                                     {1e-300, false},
                                                                                     {inf, false},
                                                                                     {nan, false}})
    EXPECT_EQ(IsWholeDivisor(divisor), whole) << divisor;
}

// Long texts joined part by part share their room; each must keep its own length and units.
TEST(Language, TextsJoinedPartByPart) {
  ExpectOutputs({
      {"var t = ''; for (var i = 0; i < 40; i++) t = t + ',' + i; var a = t + 'x', b = t + 'yz', c = a + '!';"
       "out(t.length, a.length, b.length, c.length, a.substr(110), b.substr(110), c.substr(110), t.substr(108));",
       "110 111 112 112 x yz x! 39"},
      {"var base = 'ab'.repeat(40), k1 = base + 'k', k2 = base + 'k', o = {}; o[k1] = 5;"
       "var parts = (k1 + 'm').split('k'); out(o[k2], k1 == k2, k1 === k2, (base + 'k').indexOf('bk'), parts[0].length,"
       "parts[1]);",
       "5 true true 79 80 m"},
      {"function f() { var t = 'x'.repeat(70); var u = t + 'y'; return u; } var r = f() + 'z'; r = r + r;"
       "out(r.length, r.indexOf('yz'), r.lastIndexOf('yz'));",
       "144 70 142"},
      // A part joined to a text that nothing else holds is written in place; every other holder keeps its own.
      {"var a = 'n' + 1, b = a + 2, c = (a + 3) + 4, d = ('x'.repeat(70) + 5) + 6 + null + -7 + 0.5, e = b;"
       "e = e + 'e'; var s = 'q' + 1; s = s + s + s; out(a, b, c, d.substr(68), e, s, 8 + 'x' + 1000 + 99 + (-0));",
       "n1 n12 n134 xx56-70.5 n12e q1q1q1 8x1000990"},
      // A short text takes parts in place up to the length at which texts get room, and not once it is a name.
      {"var k = 'k' + 1, o = {}; o[k] = 1; var m = k + 2; var n = 'p' + 'q';"
       "for (var i = 0; i < 70; i++) n = n + i % 10; out(o.k1, m, k, n.length, n.substr(60, 8));",
       "1 k12 k1 72 89012345"},
      // Whole numbers of every length, as parts of texts and as texts of their own.
      {"var n = [7, -7, 10, -99, 100, 1234, -56789, 100000, 999999999999999, -123456789012345, 1000000000000000, 0, "
       "-0.5], s = '';"
       "for (var i = 0; i < n.length; i++) s = s + n[i] + ' '; out(s + String(-1000) + n.join(','));",
       "7 -7 10 -99 100 1234 -56789 100000 999999999999999 -123456789012345 1E+15 0 -0.5 "
       "-10007,-7,10,-99,100,1234,-56789,100000,999999999999999,-123456789012345,1E+15,0,-0.5"},
  });
}

// Texts built up part by part cost what they did when each join made a text of its own, so that the budget stops
// such a loop after the same number of rounds.
TEST(Language, TextsBuiltUpCostTheirSteps) {
  CollectGarbage();
  const std::string counted = CountedTo(356);
  ExpectOutputs({{"function f() { var lines = [], t = ''; for (var i = 0; i < 100000; i++) {"
                  "var line = 'officer ' + i + ': ' + (i * 7) % 100 + '/' + -i + ' ' + i / 4 + null;"
                  "lines.push(line); t = t + ',' + line; if (i % 40 == 0) t = lines.join(';') + i; out(i); } } f();",
                  counted + "!Script stopped: it ran too long without waiting."}},
                {.steps = 150'000});
}

TEST(Language, ComparisonsAndConditions) {
  ExpectOutputs({
      {"out(null == undefined, null == 0, 0 == '', 1 == '1', 1 == '1.0', true == 'True', true == 'true', true == 1);",
       "true false false true false true false false"},
      {"out(new Number(2) == new Number(2), new Boolean(true) == true, 'b' == 'abc'[1], 'b' === 'abc'[1], [] == []);",
       "true true true false false"},
      {"out(1 === '1', 3 === (3 | 0), 'a' !== 'a', NaN != NaN);", "false true false false"},
      {"out('B' > 'a', 'a' < 'A', 'ab' >= 'ab', '5' < 10, 5 < '10', 10 > '5', '5' <= 10, null < 1, new Number(1) < 2);",
       "true true true true true false false false true"},
      {"out(true && 1, 1 && out('no'), true || out('no'), null || true, false || true);",
       "false false true false true"},
      {"if (1) out('a'); else out('b'); if (new Boolean(true)) out('c'); if (false) out('d'); else out('e');", "e"},
      // Comparisons of other kinds than numbers as the conditions of statements, which compute them in place.
      {"if ('B' > 'a') out(1); if ('5' < 10) out(2); if (10 > '5') out(3); if ('5' <= 10) out(4); if (null < 1) out(5);"
       "if (new Number(1) < 2) out(6); if (null == undefined) out(7); for (var s = '5'; s < 7; s = s + 1) out(s);"
       "function f(k) { if (k > 0) return {a: k}; return 'x' + k; } out(f(1).a, f(0));",
       "1 2 6 7 5 1 x0"},
      {"out({f: true}.f ? 1 : out('no')); out(0 ? 1 : 2);",
       "1 !only boolean expression can be used for conditional expression."},
      {"while (new Boolean(true)) break; while (1) {}", "!only boolean expression can be used as test condition."},
      {"out(typeof x, typeof NaN, typeof '', typeof new String(''), typeof [], typeof out, typeof true);",
       "null number string object object function boolean"},
      {"function A() {} function B() {} B.prototype = new A(); var b = new B();"
       "out((b instanceof B), (b instanceof A), (b instanceof Object), (b instanceof Array), ('' instanceof String),"
       "('' instanceof Object), (b instanceof 1));",
       "true true true false true false false"},
  });
}

// A function's prototype is made when something first reads or writes it; a script sees no difference.
TEST(Language, FunctionPrototypesMadeWhenUsed) {
  ExpectOutputs({
      {"function F() {} var p = F.prototype; var o = new F();"
       "out(p === F.prototype, p.__proto__ === F.__proto__, o instanceof F, o.__proto__ === p, p instanceof Object, "
       "p);",
       "true true true true true [object Object]"},
      {"function G() {} G.x = 1; var n = []; for (var k in G) n.push(k); out(n, JSON.stringify(G));",
       R"([0, 1] {"prototype":{},"x":1})", R"([prototype, x] {"prototype":{},"x":1})"},
      {"function H() {} H.prototype = {m: 1}; function I() {} var link = I.__proto__; I.__proto__ = {};"
       "function J() {} delete J.prototype; out(new H().m, I.prototype.__proto__ === link, J.prototype,"
       "J.hasOwnProperty('prototype'), new J().__proto__, new F().__proto__ === F.prototype); function F() {}",
       "1 true null false null true"},
      {"var fs = []; for (var i = 0; i < 3; i++) fs.push(function () {}); fs[1].prototype.v = i;"
       "out(new fs[1]().v, new fs[2]().v, fs[0].prototype === fs[2].prototype, fs[0].hasOwnProperty('prototype'));",
       "3 null false true"},
  });
}

TEST(Language, SwitchAndLoops) {
  ExpectOutputs({
      {"switch (2) { case 1: out(1); case '2': out(2); case out('label'): out(3); break; default: out(4); }",
       "2 label 3"},
      {"switch (1) { default: out('d'); break; case 1: out('a'); }", "a d"},
      {"switch (1) { case 1: out('a'); default: out('d'); }", "a d d"},
      {"switch (null) { default: out('d'); } switch (5) { case 1: out(1); default: }", ""},
      {"function f(k) { switch (k) { case 1: if (true) return 3; out('on'); case 2: return 4; } } out(f(1), f(3));",
       "on 4 null"},
      {"for (var i = 0; i < 5; i++) { if (i == 1) continue; if (i == 3) break; out(i); } out(i);", "0 2 3"},
      {"function f() { for (;;) { while (true) return 7; } } out(f());", "7"},
      {"for (var k in [5, 6]) out(k); for (k in {a: 1, b: 2}) out(k); for (k in 'xy') out(k); for (k in 5) out(k);",
       "0 1 0 1 0 1", "5 6 a b x y"},
      {"var a = [1], n = 0; for (var k in a) { if (++n < 3) a.push(1); } out(n);", "3"},
      {"function f() { var k = 'local'; for (k in [0]) {} for (var j in [0]) {} return k; } out(f(), k, j);",
       "local 0 null"},
  });
}

TEST(Language, VariablesMembersAndElements) {
  ExpectOutputs({
      {"var x = 5; var x; function f() { var y = 1; z = 2; } f(); script.w = 3; out(x, y, z, w, this == script);",
       "null null 2 3 true"},
      {"var i = 1, o = {}; out(i++, ++i, i--, i, o.n++, ++o.n); k++;",
       "1 3 3 2 0 2 !only number can be used as increment or decrement statement."},
      {"5++;", "!only property, indexer, and variable can be used as increment or decrement statement."},
      {"var i = 0, a = [10, 20]; a[i++] += 1; out(i, a);", "2 [21, 20]"},
      {"var a = [1, 2]; a[4] = 5; out(a, a[-1], a[9], a['x'], a[1.9]); a.length = 1; out(a);",
       "[1, 2, undefined, undefined, 5] null null 1 2 [1]"},
      {"var o = {}, s = '中😀'; o[1] = 'a'; o[true] = 'b'; s[0] = 'x'; out(o['1'], o['true'], s[0], s[7], s.length, "
       "(5)[0]);",
       "a b 中 null 3 null"},
      {"var o = {m: null, __proto__: {m: 1}}; out(o.m); o.m = 2; out(o.m, o.__proto__.m);", "1 2 1"},
      {"var o = {a: 1}, p = {}; (true ? o.a : p.a) = 2; out(o.a);", "2"},
      {"var o = {a: 1, b: 2, c: 3}; delete o.a; delete o.b; o.d = 4; o.e = 5; o.f = 6; out(JSON.stringify(o));",
       R"({"e":5,"d":4,"c":3,"f":6})"},
      {"var o = {}; for (var i = 0; i < 40; i++) o['k' + i] = i; delete o.k3; o.z = 1; out(o.k3, o.k39, o.z);",
       "null 39 1"},
      {"g = 1; var a = [1]; delete g; delete a[0]; out(g, a); delete g.x;",
       "null [1] !Attmpt to delete property from null or undefined object: g"},
      {"x.y;", "!Attempt to access property of null or undefined object: x"},
      {"out().y;", "!Attempt to access property of null or undefined object."},
      {"x[out('no')];", "!Attempt to access an array or object that is null or undefined."},
      {"NaN.x;", "!Attempt to access an object 'NaN' that is not of Object type."},
  });
}

// A member read remembers where it found its name last; each case changes the objects under one read.
TEST(Language, MemberReadsFollowChangingObjects) {
  ExpectOutputs({
      {"function A() {} A.prototype.m = function () { return 'p'; }; var a = new A(), r = [];"
       "for (var i = 0; i < 5; i++) {"
       "  if (i == 1) a.m = function () { return 'own'; }; if (i == 2) a.m = null;"
       "  if (i == 3) A.prototype.m = function () { return 'new'; };"
       "  if (i == 4) a.__proto__ = {m: function () { return 'other'; }};"
       "  r.push(a.m()); } out(r);",
       "[p, own, p, new, other]"},
      // A method call remembers where it found its method too: in the object, or in its prototype.
      {"function A() {} A.prototype.m = function () { return 'p' + this.k; }; var a = new A(), r = [];"
       "for (var i = 0; i < 7; i++) { a.k = i;"
       "  if (i == 1) a.m = function () { return 'own' + this.k; }; if (i == 2) delete a.m;"
       "  if (i == 3) A.prototype.m = function () { return 'new' + this.k; };"
       "  if (i == 4) a.__proto__ = {m: function () { return 'other' + this.k; }}; if (i == 5) a.m = String;"
       "  if (i == 6) { a.m = null; a.__proto__ = {}; out(r); } r.push(a.m(i, 9)); }",
       "[p0, own1, p2, new3, other4, 5] ![object A] has no method 'm'"},
      // One call site over objects of one constructor, which it knows by their members' names: one of them given the
      // method, or a null in its name, or the method and then not, or another member, and the first given the method
      // after the site has seen it without.
      {"function A(k) { this.k = k; } A.prototype.m = function () { return 'p' + this.k; }; var list = [], r = [];"
       "for (var i = 0; i < 6; i++) list.push(new A(i));"
       "list[2].m = function () { return 'own' + this.k; }; list[3].m = null; list[4].m = 1; delete list[4].m;"
       "list[5].j = 1; for (var pass = 0; pass < 2; pass++) {"
       "  for (var i = 0; i < list.length; i++) r.push(list[i].m());"
       "  list[0].m = function () { return 'late' + this.k; }; } out(r);",
       "[p0, p1, own2, p3, p4, p5, late0, p1, own2, p3, p4, p5]"},
      {"var p = {indexOf: function (x) { return 'p' + x; }}; function F() {} F.prototype = p;"
       "var list = [new F(), {indexOf: function (x) { return 'own' + x; }}, {__proto__: p}, {__proto__: {__proto__: "
       "p}},"
       "  [7, 8], 'abc8', {indexOf: null, __proto__: p}, new F(), new F()], r = [];"
       "list[7].indexOf = function (x) { return 'shadow' + x; }; p.indexOf = function (x) { return 'q' + x; };"
       "for (var i = 0; i < list.length; i++) r.push(list[i].indexOf(8)); out(r);",
       "[q8, own8, q8, q8, 1, 3, q8, shadow8, q8]"},
      {"var p = {x: 'p'}, r = [], list = [{x: 1}, {y: 2, x: 3}, {__proto__: p}, {x: null, __proto__: p}, [], "
       "{__proto__: {__proto__: p}}, 'text', {__proto__: {}}];"
       "for (var i = 0; i < list.length; i++) r.push(list[i].x); out(r);",
       "[1, 3, p, p, undefined, p, undefined, undefined]"},
      {"var o = {a: 1, b: 2}, r = [];"
       "for (var i = 0; i < 3; i++) { r.push(o.a); if (i == 0) { delete o.a; o.c = 3; } if (i == 1) o.a = 4; }"
       "out(r, o.c);",
       "[1, undefined, 4] 3"},
      {"var p = {n: 5}, q = {__proto__: p}; for (var i = 0; i < 2; i++) q.n = q.n + 1; out(q.n, p.n);", "7 5"},
      {"var r = [], list = [[1, 2], {length: 'own'}, 'abc', [1]]; list[3].length = 4;"
       "for (var i = 0; i < list.length; i++) r.push(list[i].length); out(r);",
       "[2, own, 3, 4]"},
  });
}

// Members read and written through a variable cost what they did when each read held its owner, so that the budget
// stops such a loop after the same number of rounds.
TEST(Language, MembersCostTheirSteps) {
  // The budget pays for the collections of the heap too, so the heap starts from the same state whatever ran before.
  CollectGarbage();
  const std::string counted = CountedTo(114);
  ExpectOutputs({{"function f() { var o = {a: 1, b: 2}, list = [o]; for (var i = 0; i < 1000; i++) {"
                  "o.b = o.a + o.b; list[0].a += 1; o.missing = o.c; out(i); } } f();",
                  counted + "!Script stopped: it ran too long without waiting."}},
                {.steps = 60'000});
}

// A closure's reads and writes of the names of the call that made it, and a call of a function that a variable holds,
// cost what they did when each name was looked up through the calls, so that the budget stops such a loop after the
// same number of rounds.
TEST(Language, ClosuresCostTheirSteps) {
  CollectGarbage();
  const std::string counted = CountedTo(390);
  ExpectOutputs({{"function make(step) { var count = 0, o = {a: 1}; function g() { return 1; } var h = g;"
                  "return function () { count += step; count++; o.a = o.a + count; return count + h(); }; }"
                  "function f() { for (var i = 0; i < 1000; i++) { var next = make(i % 3); next(); next(); out(i); } }"
                  "f();",
                  counted + "!Script stopped: it ran too long without waiting."}},
                {.steps = 200'000});
}

TEST(Language, FunctionsAndClosures) {
  ExpectOutputs({
      // A closure reads and sets the names of the call that made it, until its own call gets one of them.
      {"function make() { var n = 1; return function (k) { var r = n; n += 1; if (k) { try { throw 7; } catch (n) "
       "{ r += n; } } return r + n; }; } var f = make();"
       "out(f(false), f(true), f(false), [5, 6][1], [5, 6][1.5], [5, 6][-0], [5][2], [5]['0']);",
       "3 12 7 6 6 5 null 5"},
      {"out(f(), f, x => x); function f() { return 1; } function f() { return 2; }",
       "2 function f() {...} function() {...}"},
      {"var b = 'global'; function f(a, b) { out(a, b, __args__.length, __args__[2], typeof __args__, "
       "__args__.join()); }"
       "f(1); f(1, 2, 3);",
       "1 global 1 null unknown null 1 2 3 3 unknown null"},
      {"function counter() { var n = 0; return () => ++n; } var a = counter(), b = counter(); out(a(), a(), b());",
       "1 2 1"},
      {"function f() { var n = 1; function g() { n++; } g(); return [n, g]; } out(f()[0], g); f()[1]();",
       "2 null !only number can be used as increment or decrement statement."},
      {"var top = 'T'; function f() { var k = 2; function g(n) { return n == 0 ? top : g(n - 1) + k; } return g(2); } "
       "out(f());",
       "T22"},
      {"function f() { var v = 1; function g() { return () => v; } return g(); } out(f()());", "null"},
      {"function f() { function g() { return 1; } return (function () { var g; return g(); })(); } out(f());", "1"},
      {"function who() { return this.n; } var n = 0, o = {n: 1, m: () => who()};"
       "out(who(), o.m(), o['m'](), who.call({n: 2}), who.apply({n: 3}, 5), ((a, b) => a - b).apply(null, [5, 1]));",
       "0 1 1 2 3 4"},
      {"function f(n) { depth = n; f(n + 1); } try { f(1); } catch (e) { out(depth, e.message); }",
       "49 Call stack overflow."},
      {"function f() { var x = 4; return eval('x * 2'); } out(f(), eval(), new Function()()); eval('1 +');",
       "8 false null !syntax error at char 3 on line 1, unexpected token <EOF>"},
      // A body that ends in a return: a statement before it that leaves with a signal ends the call there.
      {"function f(n) { if (n == 1) break; return 1; } function g(n) { for (var i = 0; i < 3; i++) { if (i == n) "
       "return 'r' + i; } var k = n * 2; return k; } out(f(0), f(1), g(1), g(5));",
       "1 null r1 10"},
      {"f(out('no'));", "!Function is not defined: f"},
      {"[1][5]();", "!Function is not defined: ARRAY_ACCESS"},
      {"(5)();", "!Object is not a function: 5"},
      {"({}).m();", "![object Object] has no method 'm'"},
  });
}

// A closure finds the names of the call that made it as they stand when it reads them, whatever that call or its own
// call has done to them since it was made.
TEST(Language, ClosuresAndTheNamesOfTheirMakers) {
  CollectGarbage();
  ExpectOutputs({
      // Declared in the maker after the closure was made; before, its read finds the global.
      {"var later = 'g'; function make() { var f = function () { return later; }; var a = f(); var later = 5;"
       "return [a, f()]; } out(make());",
       "[g, 5]"},
      // Shadowed by the closure's own variable, which it declares only after reading the name.
      {"function make() { var n = 1; return function () { var r = n; var n = 2; return [r, n]; }; } out(make()());",
       "[1, 2]"},
      // Set by `eval`, in the maker after the closure was made and in the closure, and a name added to the closure's
      // own call, which then looks for the others by name.
      {"function make() { var f = function () { return z; }; eval('z = 3'); return f; }"
       "function own() { var n = 1; return function (k) { if (k) [1] = k; eval('n = n * 10'); n += 1;"
       "return [n, ARRAY_LITERAL]; }; } var g = own(); out(make()(), g(false), g(true), g(false), z);",
       "3 [11, undefined] [111, True] [1111, undefined] 3"},
      // A global of that name deleted while the closure reads the maker's, and a closure of a closure.
      {"var n = 'g'; function make() { var n = 1; return function () { delete n; n += 1; return n; }; }"
       "function outer() { var x = 1; return function () { var y = 2; return function () { x += y; return x; }; }; }"
       "var f = make(), h = outer()(); out(f(), f(), n, h(), h());",
       "2 3 null 3 5"},
      // Made in a loop and outliving the maker, which all of them share; made in each call of a recursion.
      {"function make() { var list = []; for (var i = 0; i < 3; i++) { var j = i * 2; list.push(function () {"
       "return i + j; }); } return list; } var list = make();"
       "function rec(n) { var f = function () { return n; }; return n == 0 ? [f] : rec(n - 1).concat([f]); }"
       "var fs = rec(3); out(list[0](), list[2](), fs[0](), fs[3]());",
       "7 7 0 3"},
      // A maker passed fewer values than it has parameters, which leaves one to the global, and more.
      {"var b = 'g'; function make(a, b) { var n = __args__.length; return function () { return [a, b, n]; }; }"
       "out(make(1)(), make(1, 2)(), make(1, 2, 3)(), b);",
       "[1, g, 1] [1, 2, 2] [1, 2, 3] g"},
  });
  // Each of them charged as when every name was looked up through the calls.
  const std::string counted = CountedTo(167);
  ExpectOutputs({{"function make(step) { var count = 0; return function (k) { if (k) [1] = k; count += step;"
                  "count = count + step; var r = count; return r + step; }; }"
                  "function f() { for (var i = 0; i < 1000; i++) { var next = make(i % 3); next(false); next(i % 2);"
                  "out(i); } } f();",
                  counted + "!Script stopped: it ran too long without waiting."}},
                {.steps = 100'000});
}

// A function's record lies in the tree of the program that wrote it. Closures made by a maker, by `eval` in its call
// and by an arrow function, a function made outside any call and a named inner function must all still run once their
// makers are gone, the program that made them has been dropped for another and a collection has run.
TEST(Language, FunctionsOutliveTheirMakersAndTheirProgram) {
  Scheduler scheduler;
  for (const Form form : {Form::Blocking, Form::Awaiting}) {
    TestMachine machine;
    EXPECT_EQ(machine.Play("function make(step) { var count = 0; return function () { count += step; return count; }; }"
                           "function nest() { var x = 1; return function () { var y = 2; return function () {"
                           "x += y; return x; }; }; } function viaEval() { var n = 4; return eval('() => n * 2'); }"
                           "var arrow = (a) => function () { return a + 1; }; var top = function () { return 't'; };"
                           "function named() { function inner(v) { return v * 3; } return inner; }"
                           "var c1 = make(2), c2 = nest()(), c3 = viaEval(), a1 = arrow(6), n1 = named();",
                           form),
              "");
    EXPECT_EQ(machine.Play("make = nest = viaEval = arrow = named = null;", form), "");
    CollectGarbage();
    EXPECT_EQ(machine.Play("out(c1(), c1(), c2(), c2(), c3(), a1(), top(), n1(5));", form), "2 4 3 5 8 7 t 15")
        << (form == Form::Blocking ? "blocking" : "awaiting");
  }
}

// A call keeps its own names in places of their own, which must behave as the names that it binds as it goes.
TEST(Language, TheNamesOfACall) {
  std::string many = "function f() { ";
  for (int i = 0; i < 40; ++i) many += "var v" + std::to_string(i) + " = " + std::to_string(i) + "; ";
  many += "v40 = 'g'; return v3 + v39; } out(f(), v40, v39);";
  ExpectOutputs({
      {"var x = 'g'; function f() { out(x); var x = 1; out(x); } f(); out(x);", "g 1 g"},
      {"var e = 'g'; function f() { var e = 1; try { throw 2; } catch (e) { out(e); } return e; } out(f());", "2 g"},
      {"function f(a, a) { a += 1; return [a, __args__[0], __args__.length]; } out(f(1, 2));", "[3, 1, 2]"},
      {"function f(__args__) { return __args__.length; } function g(h) { function h() {} return h; } out(f(7, 8), "
       "g(5));",
       "2 5"},
      // Such a name does not move "__args__" onto the call's last name.
      {"function f(__args__, b) { var before = c; var c = 1; return [before, c, __args__.length]; } out(f(7, 8));",
       "[undefined, 1, 2]"},
      // A name can also be bound where the tree does not show it.
      {"function f() { var x = 1; eval('x = 2'); [1] = 3; return [x, eval('x'), ARRAY_LITERAL]; } out(f(), x, "
       "ARRAY_LITERAL);",
       "[2, 2, 3] null null"},
      {"function f(n) { function g() { return n; } return n == 0 ? g() : f(n - 1) + g(); } out(f(3));", "6"},
      {"function f(a) { var b = a * 2; return () => a + b; } var c = f(1), d = f(5); out(c(), d(), c());", "3 15 3"},
      {"function f(k) { for (var k in ['a']) {} return k; } out(f(5), k);", "0 null", "a null"},
      // "__args__" keeps the values passed, whatever writes the parameters before it is read: the body, `eval`, a
      // named inner function that the call calls, an odd assignment to the name of a kind.
      {"function maker() { function w() { a = 'w'; } return w; } var w = maker();"
       "function p(a) { w(); return [a, __args__[0]]; } function e(a, b) { eval('a = 3'); return [a, __args__[0], "
       "__args__.length]; } function k(a, b) { return [__args__.length, __args__[0], b]; }"
       "function r(a) { a++; return [a, __args__[0]]; } function s(ARRAY_LITERAL) { [1] = 3; return [ARRAY_LITERAL, "
       "__args__[0]]; } function c(e) { try { throw 2; } catch (e) { return [e, __args__[0]]; } }"
       "out(p(1), e(1, 2), k(7), k(), r(1), s(5), c(4));",
       "[w, 1] [3, 1, 2] [1, 7, undefined] [0, undefined, undefined] [2, 1] [3, 5] [2, 4]"},
      {many, "42 g null"},
      // The calls of one function, one after the other, each with its own names and values passed, whether the call
      // before was kept by a closure, passed more values or had names added.
      {"function f(a, keep) { var b = a * 10; if (keep) return () => a + b; return a + b + __args__.length; }"
       "function g(set) { if (set) [1] = 3; return ARRAY_LITERAL; } var kept = [], sum = 0;"
       "for (var i = 0; i < 4; i++) { sum += f(i, false); kept.push(f(i, true)); sum += f(i, false, 'x'); }"
       "out(sum, kept[0](), kept[3](), f(1, false), g(true), g(false), g(true), g());",
       "152 0 33 13 3 null 3 null"},
      // A name that the call before bound to a number is not bound in the next call of the same function until it
      // binds it: it is found further out, by a loop's test, step and rounds too.
      {"var v = 'g', k = 0; function f(own) { if (own) { var v = 5, k = 10; return v + k; } var s = '';"
       "for (; k < 3; k++) s += v; return s + k; } out(f(true), f(false), k, f(true), f(false));",
       "15 ggg3 3 15 3"},
  });
}

TEST(Language, New) {
  ExpectOutputs({
      {"function A(x) { this.x = x; return 5; } A.prototype.add = function (y) { return this.x + y; }; var ns = {A: A};"
       "out(new A(1).add(2), new A(4).x, new ns.A(5), (new A).x, (new A(1) {x: 2}).x, (new A {x: 3}).x);",
       "3 4 [object A] null 2 3"},
      {"new Missing();", "!Constructor not found: Missing"},
      {"new Math.Missing();", "!Constructor not found: undefined"},
      {"var n = 1; new n();", "!Constructor is not of function: n"},
      {"new Date(1, 2);", "!Cannot to create Vorkan instance with incorrect parameters."},
  });
}

TEST(Language, TryAndThrow) {
  ExpectOutputs({
      {"var e = 1; try { throw {code: 7}; } catch (e) { out(e.code); } out(e); try { throw 1; } catch { out('c'); }",
       "7 null c"},
      {"try {\n  missing(); } catch (e) { e.message = 'y'; out(e.message, e.line, e.charIndex, e.stack.length, e); }",
       "Function is not defined: missing 2 2 1 [object Error]"},
      {"try { throw null; } catch (e) { out(e.message == ''); } try { throw 1; } catch (e) { throw true; }",
       "true !True"},
      {"function f() { try { return 1; } finally { out('f'); } try { throw 1; } finally { return 2; } } out(f());",
       "f 2"},
      // A failure of the host can be caught only once it has left a call.
      {"function f() { return ~'x'; } try { f(); } catch { out('caught'); } try { try { x = ~'x'; } catch { out('no'); "
       "} } finally { out('f'); }",
       "caught f !Cannot convert 'x' to a number in range."},
      {"try { [][-1] = 1; } catch (e) { out(e.message); } try { [].length = -1; } catch (e) { out(e.message); }",
       "Array index cannot be negative. Array length cannot be negative."},
      {"try { eval('0x100000000'); } catch (e) { out(e.message); }",
       "syntax error at char 0 on line 1, number does not fit in 32 bits"},
  });
}

TEST(Language, TagsAndTemplates) {
  const std::string panel = "function Panel() { this.appendChild = child => out('child', child.n); } ";
  ExpectOutputs({
      {panel +
           "function f() { var v = 1; return <panel n=v> out(this.n, v); return; <Panel n=2/> </panel>; } out(f());",
       "1 null child 2 [object Panel]"},
      {"template <Object> (title) <Card color=1 size=2> out(title, color); var t = 1; </Card>"
       "var c = <Card title='T' color=3> out(t, title); </Card>; out(JSON.stringify(c), (c instanceof Card), new "
       "Card());",
       R"(T null null null {"title":"T","color":3,"size":2} false [object Card])"},
      {"x = <missing/>;", "!Class not found: Missing"},
      {panel + "template <Panel> <Card/>", "!Class not found: Panel"},
      {"template <Array> <List/> template <Array> <List/>", "!Class named 'List' has been defined."},
      // A template's attributes are evaluated in the call that applies it, whose own functions they see first.
      {"function g() { return 'global'; } function f() { template <Object> <Card w=g()/> } f();"
       "function h() { function g() { return 'local'; } return <Card/>; } var c = <Card/>; out(h().w, c.w);",
       "local global"},
  });
}

}  // namespace
}  // namespace quorvel::script
