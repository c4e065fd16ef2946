/*
 * Runs the Chinese column of the packaged language table through the opencc command and reports
 * each text that the conversion would change, which means it still holds simplified characters.
 * Texts travel through two temporary files with one text a line, so input and output are matched
 * by position. A second test feeds in known samples to show that the comparison finds a simplified
 * text and lets the accepted variants pass.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/resources.h"
#include "engine/base/utf8.h"

namespace quorvel {
namespace {

// Characters that the converter turns into a variant of Taiwan's usage although ours is as correct: 散布, 一哄而散,
// 征戰, 舞台.
const std::u32string kAcceptedVariants = U"布哄征台";

std::string OneLine(std::string text) {
  // A line break inside a text would shift all later lines of the output, so it is written as a
  // backslash and an n. The search resumes at the replacement, which holds no line break, so the
  // loop ends.
  for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos;) text.replace(at, 1, "\\n");
  return text;
}

// The Chinese column of the packaged table, by key.
std::vector<std::pair<std::string, std::string>> ChineseColumn() {
  // Parsing without exceptions turns a missing or broken table into a value that is not an object,
  // and the column stays empty.
  const auto table = nlohmann::json::parse(ReadResource("language/language").value_or(""), nullptr, false);
  std::vector<std::pair<std::string, std::string>> column;
  if (!table.is_object()) return column;
  for (const auto& [key, texts] : table.items()) {
    if (texts.is_array() && !texts.empty() && texts[0].is_string()) column.emplace_back(key, OneLine(texts[0]));
  }
  return column;
}

// The texts through the converter's simplified-to-Taiwan configuration, one a line; empty when it cannot run.
std::vector<std::string> Converted(const std::vector<std::pair<std::string, std::string>>& column) {
  const std::filesystem::path folder = testing::TempDir();
  const std::filesystem::path in = folder / "chinese_column.txt", out = folder / "chinese_column_tw.txt";
  {
    // The inner block closes the file, so all of it is on disk before opencc reads it.
    std::ofstream file(in);
    for (const auto& [key, text] : column) file << text << '\n';
  }
  const std::string command = "opencc -c s2tw.json -i '" + in.string() + "' -o '" + out.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream file(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Whether `converted` differs from `text` only where an accepted variant stands.
bool OnlyAcceptedVariants(const std::string& text, const std::string& converted) {
  const std::u32string ours = DecodeUtf8(text), theirs = DecodeUtf8(converted);
  if (ours.size() != theirs.size()) return false;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    // Only our character is looked up, so an accepted one passes whatever the converter made of
    // it. Any other difference, such as 录 becoming 錄, fails the text.
    if (ours[i] != theirs[i] && kAcceptedVariants.find(ours[i]) == std::u32string::npos) return false;
  }
  return true;
}

TEST(TraditionalChinese, NoTextOfTheTableIsSimplified) {
  const auto column = ChineseColumn();
  ASSERT_GT(column.size(), 500u) << "the language table is not packaged";
  const std::vector<std::string> converted = Converted(column);
  // Equal sizes also guard the indexing below.
  ASSERT_EQ(converted.size(), column.size()) << "opencc did not run";
  for (std::size_t i = 0; i < column.size(); ++i) {
    const auto& [key, text] = column[i];
    EXPECT_TRUE(OnlyAcceptedVariants(text, converted[i])) << key << ": " << text << " -> " << converted[i];
  }
}

TEST(TraditionalChinese, TheCheckFindsSimplifiedAndPassesTheAcceptedVariants) {
  const std::vector<std::pair<std::string, std::string>> samples = {
      {"a", "正在登录"}, {"b", "去敵陣散布流言。"}, {"c", "登上舞台"}, {"d", "回合"}};
  const std::vector<std::string> converted = Converted(samples);
  ASSERT_EQ(converted.size(), samples.size()) << "opencc did not run";
  EXPECT_FALSE(OnlyAcceptedVariants(samples[0].second, converted[0]));
  for (std::size_t i = 1; i < samples.size(); ++i) EXPECT_TRUE(OnlyAcceptedVariants(samples[i].second, converted[i]));
}

}  // namespace
}  // namespace quorvel
