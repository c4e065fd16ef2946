/*
 * Checks the small value helpers mostly at their edges: padding, malformed bytes, numbers out of
 * range, reversed bounds, deep nesting and failed writes. The tests share no fixture, and those
 * that touch the disk work in a temporary folder. Expected values are written out, so a change of
 * behaviour shows up as a plain difference.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/engine_log.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/numbers.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/utf8.h"

namespace quorvel {
namespace {

TEST(Format, FillsPadsAndStyles) {
  // Widths count characters, not bytes, and a negative one pads on the right. Placeholders without
  // an argument stay as they are.
  const std::pair<std::string, const char*> cases[] = {
      {Format("{1}-{0}-{1}", "a", 7), "7-a-7"},
      {Format("[{0,3}][{0,-4}]", "劉備"), "[ 劉備][劉備  ]"},
      {Format("{0:n1} {1:n0} {2:F2}", 1234.56f, -123456, 2), "1,234.6 -123,456 2.00"},
      {Format("{0:D2} {1:D2} {2:X4}", 3, -3, 255), "03 -03 00FF"},
      {Format("{0} {1}", 0.1f, true), "0.1 True"},
      {Format("{{0}} {3} {x} {0", 1), "{0} {3} {x} {0"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Utf8, RoundTripsAndReplacesMalformedBytes) {
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("aé漢𠮷")), "aé漢𠮷");
  // The pair C0 80 gives one replacement character, and so does the sequence cut off at the end.
  EXPECT_EQ(DecodeUtf8("\xC0\x80z\xE6\xBC"), U"\uFFFDz\uFFFD");
}

TEST(Numbers, RealsSaturateAndTextsMustFit) {
  EXPECT_EQ(ToInt(-1.9f), -1);
  EXPECT_EQ(ToInt(1e20f), 2147483647);
  EXPECT_EQ(ToInt(std::nan("")), 0);
  for (const char* text : {"", "-", "1x", "99999999999"}) EXPECT_FALSE(ParseNumber(text)) << text;
}

TEST(Random, CoversItsRangeAndReplaysASeed) {
  Random first(7), second(7);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    const int draw = first.Range(-2, 2);
    ASSERT_EQ(draw, second.Range(-2, 2));
    seen.insert(draw);
  }
  // The upper bound is exclusive, so 2 is never drawn.
  EXPECT_EQ(seen, (std::set{-2, -1, 0, 1}));
  EXPECT_EQ(first.Range(5, 3), 5);
  first.ScriptIntegers({99});
  // Even a scripted 99 comes out within the range asked for, here 0 to 9.
  EXPECT_EQ(first.Range(0, 10), 9);
}

TEST(OrderedMap, KeepsOrderAndAddresses) {
  OrderedMap<int, std::string> map{{9, "nine"}, {1, "one"}, {5, "five"}};
  const std::string* one = map.Find(1);
  OrderedMap<int, std::string>::Graveyard graveyard;
  // A retired entry lives on in the graveyard, which keeps `one` valid, while a new entry for key
  // 1 goes to the end.
  map.Retire(1, graveyard);
  map[1] = "again";
  const auto copy = map;
  map.clear();
  EXPECT_EQ(copy.Keys(), (std::vector{9, 5, 1}));
  EXPECT_EQ(copy.at(1), "again");
  EXPECT_EQ(*one, "one");
}

TEST(Json, KeepsMemberOrderAndRefusesDeepOrBrokenText) {
  EXPECT_EQ(WriteJson(ParseJson("\xEF\xBB\xBF{\"z\": 1, \"a\": null}")), R"({"z":1,"a":null})");
  // Brackets inside a string do not count as depth, and the escaped quote must not end that
  // string.
  EXPECT_NO_THROW(ParseJson("\"\\\"" + std::string(100, '[') + "\""));
  for (const std::string& text : {std::string(100, '[') + std::string(100, ']'), std::string("{"), {"1e999"}}) {
    EXPECT_THROW(ParseJson(text), JsonError);
  }
}

TEST(Files, AFailedReplacementKeepsTheOldFile) {
  const TemporaryFolder folder;
  const Path file = folder.path() / "save_1.dat";
  ASSERT_TRUE(ReplaceFile(file, "old"));
  // Writing to /dev/full fails for lack of space, so the link makes the new file fail before it
  // can replace the old one.
  std::filesystem::create_symlink("/dev/full", folder.path() / ".save_1.dat.new");

  const LogCapture log;
  EXPECT_FALSE(ReplaceFile(file, "new"));
  EXPECT_TRUE(log.Contains("No space"));
  EXPECT_EQ(ReadFile(file), "old");
  EXPECT_EQ(ListFiles(folder.path(), "save_*.dat"), std::vector{file});
}

TEST(Files, OutsidePathsAreNotConfined) {
  EXPECT_TRUE(IsConfinedPath("a/b..c"));
  for (const char* path : {"", "/etc/passwd", "a/../../b"}) EXPECT_FALSE(IsConfinedPath(path)) << path;
}

}  // namespace
}  // namespace quorvel
