/*
 * Checks how values are written as JSON text and read back, by scripts and by the host. JSON.parse
 * evaluates expressions inside its text, while ReadStoredData, used for saves, takes only plain
 * data. ExpectSurvives carries a value through a write and a read and lets a script compare the
 * result with the original. The remaining tests cover the depth limit and stored text that
 * contains code.
 */
#include "script/runtime/json.h"

#include "script/runtime/test_machine.h"

namespace quorvel::script {
namespace {

// The format departs from standard JSON: text that holds double quotes is written in single
// quotes, NaN stays bare, a number at the top becomes {} and an array there becomes an object
// keyed by index. Array elements reach the replacer with a null key. With x = 5, parsing x + 1
// gives 6, and whatever follows the closing brace is ignored.
TEST(Json, WritesAndReads) {
  ExpectOutputs({
      {R"(out(JSON.stringify({a: 'x', b: [1, [], true, null], c: {d: -0.5}, e: 'say "hi"', f: 'a\b', g: NaN}));)",
       R"({"a":"x","b":[1,[],true,null],"c":{"d":-0.5},"e":'say "hi"',"f":"a\b","g":NaN})"},
      {"out(JSON.stringify(5), JSON.stringify(null) == '', JSON.stringify([7, 8]));", R"({} true {"0":7,"1":8})"},
      {"out(JSON.stringify({a: [1]}, (k, v) => k == null ? 0 : v));", R"({"a":[0]})"},
      {R"(var x = 5; out(JSON.stringify(JSON.parse(' {a: x + 1, "b": [1, {c: 2}],} rest ')));)",
       R"({"a":6,"b":[1,{"c":2}]})"},
      {R"(out(JSON.parse(''), JSON.stringify(JSON.parse('[1]')), JSON.stringify(JSON.parse("{'k': 1, z: }")));)",
       R"(null {} {"'k'":1,"z":null})"},
      {"out(JSON.parse('{a: 1}', (k, v) => k + v).a);", "a1"},
  });
}

// Stores the value under the key, at the top and one level down, and reads it back as a save would.
void ExpectSurvives(const std::string& key, const Value& value) {
  TestMachine machine;
  const Ref<ObjectValue> storage = machine.CreateNewObject(), inner = machine.CreateNewObject();
  storage->SetOwnProperty(key, value);
  inner->SetOwnProperty(key, value);
  storage->SetOwnProperty("inner", inner);
  const std::string text = ConvertToJSONString(storage).Utf8();

  const Ref<ObjectValue> loaded = ReadStoredData(machine, text);
  // Borrowed from loaded, which must stay alive until the comparison is done.
  auto* loaded_inner = loaded->GetOwnProperty("inner").As<ObjectValue>();
  ASSERT_TRUE(loaded_inner) << text.substr(0, 200);
  machine.SetGlobalVariable("saved", value);
  machine.SetGlobalVariable("a", loaded->GetOwnProperty(key));
  machine.SetGlobalVariable("b", loaded_inner->GetOwnProperty(key));
  // No test sets ran, so null shows that a stored text containing "(ran = 1)" was not executed
  // while it was read.
  EXPECT_EQ(machine.Play("out(a === saved && b === saved, ran);"), "true null") << text.substr(0, 200);
}

TEST(Json, StoredTextsAndKeysReadBackEqual) {
  std::string many_quotes;
  for (int i = 0; i < 3000; ++i) many_quotes += "'\"";
  // Each text also serves as a key, the empty one included. The length is given for "a\0b" because
  // a plain literal would end at the zero byte, and many_quotes mixes both kinds of quote, so
  // neither can delimit it without further care.
  const std::string texts[] = {"",
                               "\"",
                               "'",
                               "it's \"so\"",
                               "\\n\\t\\\\\\",
                               "a\n\r\tb",
                               "中😀",
                               std::string("a\0b", 3),
                               "\"' + (ran = 1) + '",
                               "/* //",
                               many_quotes};
  for (const std::string& text : texts) ExpectSurvives(text, text);
}

TEST(Json, StoredNumbersReadBackEqual) {
  using Limits = std::numeric_limits<double>;
  // NaN can't be tested this way, since it is not equal to itself under ===.
  for (const double number :
       {0.1 + 0.2, -1e15, 1.5e-7, 1e300, Limits::max(), -Limits::denorm_min(), -Limits::infinity()}) {
    ExpectSurvives("n", number);
  }
}

TEST(Json, TheDeepestValueThatIsWrittenCanBeRead) {
  TestMachine machine;
  // Wraps the 1 in exactly kMaxValueDepth objects. That many must survive writing and reading; the
  // one more added below must be refused.
  machine.Play("var deep = 1; for (var i = 0; i < " + std::to_string(kMaxValueDepth) + "; i++) deep = {a: deep};");
  const std::string text = ConvertToJSONString(machine.GetGlobalVariable("deep")).Utf8();
  EXPECT_EQ(ConvertToJSONString(ReadStoredData(machine, text)).Utf8(), text);
  EXPECT_EQ(machine.Play("JSON.stringify({a: deep});"), "!Value holds itself or is nested too deeply.");
}

TEST(Json, StoredDataNeverRunsAsCode) {
  TestMachine machine;
  const LogCapture log;
  // Calls, names, sums and functions become null, while signed numbers and joined string literals
  // are kept. Four values are dropped here, yet only one warning is logged for the whole text.
  const auto loaded = ReadStoredData(machine, R"({a: out(1), b: [out, -2, 1 + 1], c: "x" + 'y', d: {e: x => x}})");
  EXPECT_EQ(ConvertToJSONString(loaded).Utf8(), R"({"a":null,"b":[null,-2,null],"c":"xy","d":{"e":null}})");
  EXPECT_EQ(machine.TakeNotes(), "");
  EXPECT_EQ(log.warnings.size(), 1);
}

}  // namespace
}  // namespace quorvel::script
