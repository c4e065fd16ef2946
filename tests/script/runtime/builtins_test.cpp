#include "script/runtime/conversions.h"
#include "script/runtime/test_machine.h"

namespace quorvel::script {
namespace {

TEST(Builtins, GlobalsObjectNumberAndBoolean) {
  ExpectOutputs({
      {"out(parseInt(' -7 '), parseInt('4.2'), parseInt(4.5), parseInt(5.5), parseInt('0xff', 16), "
       "parseInt('ffffffff', 16),"
       "parseInt('12', 7), parseInt());",
       "-7 0 4 6 255 -1 0 0"},
      {"out(isNumber(' 1,200.5e1 '), isNumber('1x'), isNumber(null), isNumber(NaN), isNumber(), isNaN(''), "
       "isNaN('7'));",
       "true false false false true true false"},
      {"out(Number('12.5'), Number('-1,000'), Number(true) == NaN, Number(), new Number('abc'.length), Boolean(1), "
       "Boolean(true));",
       "12.5 -1000 true 0 3 false true"},
      {"out((255).toString(16), (3.7).toString(), (-1).toString(16), (-5).toString()); (5).toString(40);",
       "ff 3 ffffffff -5 !Number.toString radix argument must between 2 and 36."},
      {"var o = {a: null}; out(o.hasOwnProperty('a'), o.hasOwnProperty('toString'), ''.hasOwnProperty('length'),"
       "o.removeOwnProperty('a'), o.removeOwnProperty('a'), new Error(null).dumpStack(), Error('x'));",
       "true false true true false null null"},
      {"out(__stdin__(), __stdinln__(), alert('x'), confirm('x'), clearInterval === clearTimeout);",
       "0 null null null true"},
  });
}

TEST(Builtins, Texts) {
  ExpectOutputs({
      {"out(String(null) == '', String(true), new String(true), ' x\\t'.trim(), new String(' x').trim(), "
       "'éa'.toUpperCase());",
       "true True true x null ÉA"},
      {"out('a,,b'.split(','), 'a,b,c'.split(',', 2), 'abc'.split(''), 'abc'.split(), 'a--b'.split('--'));",
       "[a, b] [a, b] [] [abc] [a, b]"},
      {"out('abcd'.substr(1), 'abcd'.substr(1, 2), 'abc'.substr(3) == '', 'ab'.repeat(3)); 'abc'.substr(1, 5);",
       "bcd bc true ababab !The count of substr reaches outside the text."},
      {"var s = 'abca'; out(s.indexOf('a'), s.lastIndexOf('a'), s.indexOf('x'), s.indexOf(''), s.startsWith('ab'),"
       "s.endsWith('ca'), s.endsWith('xabca'), s.charAt('x'), s.charCodeAt(1), s.charCodeAt(9));",
       "0 3 -1 0 true true false a 98 NaN"},
      {"out('aab aaab'.indexOf('aaab'), 'abcabd'.indexOf('abd'), 'ab'.indexOf('abc'), 'xyz'.indexOf('z'),"
       "'abab'.lastIndexOf('ab'), 'abc'.indexOf('c'), ''.indexOf('a'));",
       "4 3 -1 2 2 2 -1"},
      {"out(String.fromCharCode(97, 'b'.charCodeAt(0), 'c')); String.fromCharCode(1.5);",
       "abc !Cannot convert '1.5' to a character."},
      {"out(String.format('{0}-{1,3}|{1,-2}|{{{2}}}', 1, 'x', true), String.format('{0:F1} {1:D3} {1:00} "
       "{2:#,##0.0#}', 1.26, 7, 1234.5));",
       "1-  x|x |{True} 1.3 007 07 1,234.5"},
      {"String.format('{1}', 0);", "!The format text is malformed, or a value is missing."},
  });
}

// A built-in method is found where the script left it: replaced, removed or hidden by an own member.
TEST(Builtins, ReplacedMethodsAreTheScripts) {
  ExpectOutputs({
      {"var s = 'ab'; out(s.indexOf('b')); String.prototype.indexOf = function (x) { return this + x; };"
       "String.prototype.shout = function () { return this.toUpperCase(); }; out(s.indexOf('!'), s.shout());",
       "1 ab! AB"},
      {"String.prototype.trim = null; ' a'.trim();", "! a has no method 'trim'"},
      {"var a = [1]; a.push = function (x) { return 'own ' + x; }; out(a.push(2), a.length, [].push(1));",
       "own 2 1 null"},
      // With names enough to set every bit of its filter, an object still finds its prototype's method, and its own.
      {"function P() {} P.prototype.m = function () { return 'p'; }; var a = new P(), b = new P(), r = '';"
       "for (var i = 0; i < 100; i++) a['k' + i] = i; b.m = function () { return 'b'; }; var all = [a, b, new P(), a];"
       "for (var j = 0; j < 4; j++) r += all[j].m(); a.m = function () { return 'a'; }; out(r + a.m());",
       "pbppa"},
      // Replaced or removed while the arguments of a call that found it are evaluated, it is still the one called.
      {"var a = [1], s = 'abc'; function g() { Array.prototype.push = function (x) { return 'new ' + x; };"
       " return 'c'; } a.push(g()); out(a.length, a[1], a.push(3));"
       "function h() { delete String.prototype.indexOf; String.prototype.charAt = 1; return 'c'; }"
       " var i = s.indexOf(h()); out(i); s.charAt(0);",
       "2 c new 3 2 !Object is not a function: 1"},
  });
}

// What `new` and `push` give, and the steps that they take, are those of every story that makes them: pinned, in
// both forms. The steps are counted from the run's start, after the script is compiled.
TEST(Builtins, NewAndPushKeepTheirResultsAndSteps) {
  struct Case {
    std::string source;
    std::string shown;
    std::uint64_t steps[2];  // blocking, awaiting
  };
  const std::string army = "function Army(id, n) { this.id = id; this.n = n; } ";
  const Case cases[] = {
      {army + "var a = []; for (var i = 0; i < 3; i++) a.push(new Army(i, i * 10)); out(a.length, a[2].n);",
       "3 20",
       {428, 428}},
      {army + "var b = new Army, c = new Army(1, 2, 3, 4, 5); out(b.id, c.n, c instanceof Army);",
       "null 2 true",
       {261, 261}},
      {"function Made(x) { this.x = x; return {y: x}; } var m = new Made(4); out(m.y, m.x);", "null 4", {199, 199}},
      {"var d = new Array(3); out(d.length); new Date(2020, 1, 2);",
       "1 !Cannot to create Vorkan instance with incorrect parameters. at 1:55",
       {4481, 4881}},
      {"var f = 5; new f(1);", "!Constructor is not of function: f at 1:15", {4413, 4813}},
      {"new Missing(1);", "!Constructor not found: Missing at 1:4", {4404, 4804}},
      {army + "new Army(1, q());", "!Function is not defined: q at 1:63", {4467, 5267}},
      {"var a = [1]; a.push(2, 'x', [3]); out(a.length, a[3]);", "4 [3]", {153, 153}},
      {"var s = 'ab', o = {push: [].push}; out(s.push, o.push(1)); o = {push: 1}; o.push(2);",
       "null null !Object is not a function: 1 at 1:74",
       {4537, 4537}},
      {"Array.prototype.push = function (x, y) { return 'p' + x + y; }; out([].push(3, 4));", "p34", {183, 183}},
  };
  Scheduler scheduler;
  for (const Case& test : cases) {
    // What a first run makes, such as the layouts of an error's members, later runs share.
    TestMachine().Play(test.source);
    for (const Form form : {Form::Blocking, Form::Awaiting}) {
      TestMachine machine;
      CompiledScript script = ScriptRunningMachine::Compile(test.source, "test.js");
      const std::uint64_t start = Meter::steps;
      std::string ended;
      try {
        machine.RunIn(script, form);
      } catch (const QelScriptException& error) {
        ended = "!" + std::string(error.what()) + " at " + std::to_string(error.Error->Line) + ":" +
                std::to_string(error.Error->CharIndex);
      }
      const std::string notes = machine.TakeNotes();
      EXPECT_EQ(notes.empty() || ended.empty() ? notes + ended : notes + " " + ended, test.shown) << test.source;
      EXPECT_EQ(Meter::steps - start, test.steps[form == Form::Awaiting]) << test.source;
    }
  }
}

TEST(Builtins, Arrays) {
  ExpectOutputs({
      {"out(new Array(3), Array(1), [1, 2, 3].slice(1), [1, 2, 3].slice(1, 1), [1].slice(), [1].concat([2, 3], 4));",
       "[3] null [2, 3] [2] false [1, 2, 3, 4]"},
      {"var a = [1, 2, 3]; out(a.splice(1, 1, 'a', 'b'), a.splice(9, 1), a.splice(0), a.push(4), a.unshift(8, 9), a);",
       "true false false null null [8, 9, 1, a, b, 3, 4]"},
      {"var a = [5, 6]; out(a.shift(), a.shift()); a.shift();", "5 6 !Cannot shift an empty array."},
      // One value pushed onto a list at its length limit is refused and leaves the list as it was.
      {"var a = [], o = {}; a.length = 2000000; try { a.push(o); } catch (e) { out(a.length, a[1999999]); } "
       "a.push('x');",
       "2000000 null !Array is too long."},
      {"var a = [3, 'x', 3]; a.remove('abc'.length); out(a, a.indexOf(3 | 0), a.indexOf('3'));", "[x, 3] 1 -1"},
      {"out(['', 'a'].join(), ['a', null, true].join('-'));", "a a--True"},
      {"var a = [10, null, 'abc'.length, 4 | 0], b = ['b', 'C', 'a'], c = [0.1, 0.3, 0.2]; a.sort(); b.sort(); "
       "c.sort((x, y) => y - x); out(a, b, c);",
       "[undefined, 3, 4, 10] [a, b, C] [0.3, 0.2, 0.1]"},
      {"var a = [2, 'a', 1]; try { a.sort(); } catch { out(a); }", "[2, a, 1]"},
      {"var a = [{n: 2}, {n: 1}], b = [3, 1, 2]; a.sort(function (x, y) { return x.n - y.n; });"
       "b.sort(function () { return __args__.length == 2 ? __args__[1] - __args__[0] : 0; }); out(a[0].n, b);"
       "[1, 2].sort(function (x, y) { throw 'no'; });",
       "1 [3, 2, 1] !Cannot compare two elements of the array: no"},
      // The sorted copy takes the place of whatever the comparer wrote into the array, and the values it dropped end.
      {"var a = [3, 1, 2], w = 0; a.sort(function (x, y) { if (w++ == 0) { a[0] = 'x'; a.push(9); a.length = 3; } "
       "return x - y; }); var b = [{n: 2}, {n: 1}]; b.sort(function (x, y) { b[0] = {n: 5}; return x.n - y.n; });"
       "out(a, b[0].n, b[1].n);",
       "[1, 2, 3] 1 2"},
  });
  // Each comparison is a call of its own, whatever the one before it kept or bound.
  ExpectOutputs({
      {"var a = [3, 1, 2, 5, 4], seen = [], kept = [];"
       "a.sort(function (x, y) { var last; seen.push(last); last = x; if (x == 5) kept.push(() => y); return x - y; });"
       "var r = []; for (var i = 0; i < kept.length; i++) r.push(kept[i]()); out(a, seen.length, seen.indexOf(3), r);",
       "[1, 2, 3, 4, 5] 9 -1 [4]"},
      {"var b = [2, 1, 3, 0]; b.sort(function (x, y) { return __args__.length == 2 && __args__[1] == y ? y - x : 0; });"
       "var c = [2, 1, 3], zs = 0; c.sort(function (x, y) { if (x == 1) [1] = 3; if (ARRAY_LITERAL == 3) zs++; "
       "return x - y; }); out(b, c, zs); try { [1, 2, 3].sort(function (x, y) { if (y == 3) null.f; return 0; }); } "
       "catch (e) {"
       "out(e.message, e.stack.length); }",
       "[3, 2, 1, 0] [1, 2, 3] 1 Cannot compare two elements of the array: Attempt to access property of null or "
       "undefined object. 1"},
      // A named inner comparer finds its caller's names, one with an inner function binds it at each call, and an
      // error in a body of only a `return` is placed within its call.
      {"function rank(list, key) { function by(x, y) { return x[key] - y[key]; } list.sort(by); return list; }"
       "var d = rank([{s: 3}, {s: 1}, {s: 2}], 's'), e = [3, 1, 2];"
       "e.sort(function (x, y) { function twice(v) { return v * 2; } return twice(x) - twice(y); });"
       "try { [1, 2].sort(function (x, y) { return x.f.g; }); } catch (err) {"
       "out(d[0].s, d[2].s, e, err.message, err.stack.length); }",
       "1 3 [1, 2, 3] Cannot compare two elements of the array: Attempt to access property of null or undefined "
       "object. 1"},
  });
  // A comparer costs its steps as every other call does, so the budget stops sorting at the same place. The budget
  // pays for the collections of the heap too, so the heap starts from the same state whatever ran before.
  CollectGarbage();
  const std::string counted = CountedTo(255);
  ExpectOutputs({{"var a = [5, 3, 8, 1, 9, 2, 7]; for (var i = 0; i < 1000; i++) { a.sort((x, y) => x - y); out(i); }",
                  counted + "!Script stopped: it ran too long without waiting."}},
                {.steps = 150'000});
  // Each comparison, and so the order of equal elements and where the budget stops a sort.
  CollectGarbage();
  ExpectOutputs({{"var a = [], c = 0, r = ''; for (var i = 0; i < 40; i++) a.push({n: i * 7 % 5, i: i});"
                  "a.sort(function (x, y) { c++; return x.n - y.n; }); for (var i = 0; i < 40; i++) r += a[i].i + ' ';"
                  "out(c, r);",
                  "181 0 5 10 15 20 25 30 35 3 8 13 18 23 28 33 38 1 6 11 16 21 26 31 36 4 9 14 19 24 29 34 39 2 7 12 "
                  "17 22 27 32 37 "},
                 {"var a = [], c = 0; for (var i = 0; i < 300; i++) a.push((i * 7919) % 1000);"
                  "for (;;) a.sort(function (x, y) { out(c++); return y - x; });",
                  CountedTo(2371) + "!Script stopped: it ran too long without waiting."},
                 // Comparers of one `return` that reads no "__args__", with two and with three parameters.
                 {"var a = [], b = [], k = 0; for (var i = 0; i < 40; i++) { a.push({n: i * 7919 % 1000}); "
                  "b.push(i * 104729 % 5000); } for (;;) { a.sort(function (x, y) { return y.n - x.n; }); "
                  "b.sort(function (x, y, z) { return z == null ? x - y : 0; }); out(k++); }",
                  CountedTo(16) + "!Script stopped: it ran too long without waiting."}},
                {.steps = 200'000});
}

// A builder that knows the length of its text writes it in place of its own blocks, and the meter counts what it
// counts for one that does not, after every part and at the end, whether the length given is right or not.
TEST(Builtins, TextBuildersCountTheSameWhateverTheyReserve) {
  const std::u16string_view parts[] = {u"officer 12: ",
                                       u"",
                                       u"x",
                                       u"a part of forty-two units, long as a line",
                                       u"/",
                                       u"99",
                                       u"a part of forty-two units, long as a line",
                                       u"!"};
  std::size_t length = 0;
  for (const std::u16string_view part : parts) length += part.size();
  // What the meter has counted since the start, after each part, at the text's making and at the builder's end.
  const auto counts = [&](std::size_t reserved) {
    const std::uint64_t steps = Meter::steps;
    const std::size_t bytes = Meter::bytes;
    std::vector<std::pair<std::uint64_t, std::size_t>> seen;
    Text text;
    {
      TextBuilder builder;
      builder.Reserve(reserved);
      for (const std::u16string_view part : parts) {
        builder.Append(part);
        seen.emplace_back(Meter::steps - steps, Meter::bytes - bytes);
      }
      text = builder.Build();
      seen.emplace_back(Meter::steps - steps, Meter::bytes - bytes);
    }
    seen.emplace_back(Meter::steps - steps, Meter::bytes - bytes);
    EXPECT_EQ(text.View(), std::u16string(parts[0]) + std::u16string(parts[1]) + std::u16string(parts[2]) +
                               std::u16string(parts[3]) + std::u16string(parts[4]) + std::u16string(parts[5]) +
                               std::u16string(parts[6]) + std::u16string(parts[7]));
    return seen;
  };
  const auto unreserved = counts(0);
  for (const std::size_t reserved : {length, length - 3, length + 5, std::size_t{20}, std::size_t{3}})
    EXPECT_EQ(counts(reserved), unreserved) << reserved;
}

TEST(Builtins, Math) {
  ExpectOutputs({
      {"out(Math.round(2.5), Math.round(3.5), Math.round(-2.5), Math.round(0.125, 2), Math.floor(-1.5), "
       "Math.abs('-2'), Math.pow(2, 10));",
       "2 4 -2 0.12 -2 2 1024"},
      {"out(Math.round() == NaN, Math.pow(2) == NaN, Math.sqrt(-1) == NaN, Math.atan2(1, null) * 4);",
       "true true false 3.14159265358979"},
      {"var low = 1, high = 0; for (var i = 0; i < 500; i++) { var r = Math.random(); if (r < low) low = r; if (r > "
       "high) high = r; }"
       "out(low >= 0 && low < 0.1 && high > 0.9 && high < 1);",
       "true"},
  });
}

TEST(Builtins, ADateKeepsItsMoment) {
  using std::chrono::milliseconds;
  std::tm noon{.tm_hour = 12, .tm_mday = 5, .tm_mon = 2, .tm_year = 124, .tm_isdst = -1};
  const WallTime start = std::chrono::system_clock::from_time_t(std::mktime(&noon)) + milliseconds(250);
  TestMachine machine;
  FixWallClock(start);
  machine.Play("var then = new Date();");
  FixWallClock(start + milliseconds(1500));
  EXPECT_EQ(
      machine.Play("var now = Date(); out(then, then.getFullYear(), then.getMonth(), then.getDay(), then.getHours(),"
                   "then.getMilliseconds(), now - then, now.subtract(then), now - then.getTime());"),
      "Tuesday, 05 March 2024 2024 3 2 12 250 1500 1500 1500");
  FixWallClock(std::nullopt);
}

}  // namespace
}  // namespace quorvel::script
