/*
 * Reads lines of texts into entries and writes them out as JSON. The constructor passes the lines
 * to Add, which splits, unescapes and checks a line before storing it. One map holds the entries
 * by key; the other holds, by label, the keys of those that are phrases, so the two must be filled
 * together. LanguageJson draws on the first, TipsJson on the second.
 */
#include "texts/text_table.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/format.h"
#include "engine/base/json.h"

namespace quorvel {
namespace {

constexpr const char* kLanguages[] = {"Chinese", "English", "Japanese", "Korean"};
constexpr std::string_view kTipLabel = "tip:";

std::string Unescaped(const SourceLine& line, std::string_view text) {
  // A code and its meaning share a position in these two strings, so they must be extended
  // together.
  constexpr std::string_view kCodes = "nsp\\";
  constexpr std::string_view kMeanings = "\n |\\";
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      plain += text[i];
      continue;
    }
    // A backslash at the very end has no code and is reported like an unknown one.
    const auto code = ++i < text.size() ? kCodes.find(text[i]) : std::string_view::npos;
    line.Require(code != std::string_view::npos, R"(the escapes are \n, \s (blank), \p (bar) and \\)");
    plain += kMeanings[code];
  }
  return plain;
}

// The argument numbers that a text uses; their order and styles are each language's own affair.
std::set<int> Placeholders(const SourceLine& line, std::string_view text) {
  constexpr int kMostArguments = 20;
  std::set<int> indices;
  for (auto open = text.find('{'); open != std::string_view::npos; open = text.find('{')) {
    text.remove_prefix(open + 1);
    // A doubled brace is a literal one and names no argument: "{{a {1}" yields just 1.
    if (text.starts_with('{')) {
      text.remove_prefix(1);
      continue;
    }
    line.Require(text.find('}') != std::string_view::npos, "a placeholder is not closed");
    // The number ends at a comma, colon or closing brace, so "{1:x} of {0}" gives the set 0, 1.
    indices.insert(line.Number(text.substr(0, text.find_first_of(",:}")), 0, kMostArguments));
  }
  return indices;
}

}  // namespace

TextTable::TextTable(const Path& folder) {
  const auto files = ListFiles(folder, "*.txt");
  if (files.empty()) throw SourceError(folder.string() + ": holds no texts");
  for (const Path& file : files) {
    for (const SourceLine& line : ReadSourceLines(file)) Add(line);
  }
}

void TextTable::Add(const SourceLine& line) {
  // The split comes before unescaping, so \p can put a bar into a text, and \s a blank at its end
  // that trimming would otherwise remove.
  const auto fields = SplitFields(line.text, '|');
  TextEntry entry{{}, line};
  line.Require(fields.size() == entry.texts.size() + 1 && !fields[0].empty(),
               "expected KEY | Chinese | English | Japanese | Korean");
  for (std::size_t i = 0; i < entry.texts.size(); ++i) {
    entry.texts[i] = Unescaped(line, fields[i + 1]);
    line.Require(!entry.texts[i].empty(), Format("the {0} text is missing", kLanguages[i]));
    // The first round compares the Chinese with itself, which still checks that its placeholders
    // are well formed.
    line.Require(Placeholders(line, entry.texts[i]) == Placeholders(line, entry.texts[0]),
                 Format("the {0} text has other placeholders than the Chinese", kLanguages[i]));
  }
  const bool is_phrase = fields[0].starts_with('=');
  // A phrase is keyed by its unescaped Chinese wording, so the same wording under two labels
  // counts as a duplicate, as does a key equal to it.
  const std::string& key = is_phrase ? entry.texts[0] : fields[0];
  const auto [first, is_new] = entries_.try_emplace(key, entry);
  if (!is_new) line.Fail(Format("{0} is already defined at {1}", key, first->second.line.Where()));
  // Reached only for a new key, so a label lists a wording once. The '=' is dropped: "=story:3" is
  // filed under "story:3".
  if (is_phrase) phrases_[fields[0].substr(1)].push_back(key);
}

std::vector<std::string> TextTable::Phrases(const std::string& label) const {
  const auto* phrases = phrases_.Find(label);
  return phrases ? *phrases : std::vector<std::string>();
}

std::string TextTable::LanguageJson() const {
  Json table = Json::object();
  for (const auto& [key, entry] : entries_) table[key] = entry.texts;
  return WriteJson(table);
}

std::string TextTable::TipsJson() const {
  Json tips = Json::object();
  for (const auto& [label, phrases] : phrases_) {
    // The label "tip:l1" becomes the member "l1"; phrases with other labels stay out of this file.
    if (label.starts_with(kTipLabel)) tips[label.substr(kTipLabel.size())] = phrases;
  }
  return WriteJson(tips);
}

}  // namespace quorvel
