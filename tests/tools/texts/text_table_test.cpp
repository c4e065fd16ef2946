/*
 * Checks how text files become the language and tips JSON, and how mistakes in them are reported.
 * TableOf writes two files into a temporary folder and builds one table from both, so keys can
 * meet across files.
 */
#include "texts/text_table.h"

#include <gmock/gmock.h>

namespace quorvel {
namespace {

// The table is built before the folder object goes out of scope, so its later JSON calls must work
// from what it has already read.
TextTable TableOf(const std::string& first_file, const std::string& second_file = "") {
  const TemporaryFolder folder;
  WriteProduct(folder.path() / "a.txt", first_file);
  WriteProduct(folder.path() / "b.txt", second_file);
  return TextTable(folder.path());
}

TEST(TextTable, JoinsTheFilesAndFilesPhrasesUnderTheirChinese) {
  // The columns are key, Chinese, English, Japanese and Korean. \n, \s and \p stand for a line
  // break, a space and the column separator, and {{ is a literal brace. Placeholders may change
  // order, and {1:D2} still matches {1}. A key of = files the row under its Chinese text, and
  // =tip:pk also lists it under pk.
  const auto table = TableOf("# note\n\nHI | {0}好{1:D2} | {1}\\n{0}\\s | {0}\\p{1} | {{{0}{1}\n",
                             "=tip:pk | 甲 | a | あ | 가\n= | 乙 | b | い | 나");
  EXPECT_EQ(table.LanguageJson(), R"({"HI":["{0}好{1:D2}","{1}\n{0} ","{0}|{1}","{{{0}{1}"],)"
                                  R"("甲":["甲","a","あ","가"],"乙":["乙","b","い","나"]})");
  EXPECT_EQ(table.TipsJson(), R"({"pk":["甲"]})");
}

TEST(TextTable, NamesFileAndLineOfAMistake) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"B | a | b | c", "expected KEY"},
      {"B | a | b |  | d", "the Japanese text is missing"},
      {"B | {0} | {0} | {0} | {1}", "the Korean text has other placeholders"},
      {"B | {0} | b | {0} | {0}", "the English text has other placeholders"},
      {"B | {0 | b | c | d", "a placeholder is not closed"},
      {"B | a\\ | b | c | d", "the escapes are"},
      {"A | a | b | c | d", "A is already defined at"},
  };
  for (const auto& mistake : cases) {
    EXPECT_THAT([&] { TableOf("A | a | b | c | d", std::string("# note\n") + mistake.line); },
                testing::ThrowsMessage<SourceError>(testing::HasSubstr(std::string("b.txt:2: ") + mistake.message)));
  }
}

}  // namespace
}  // namespace quorvel
