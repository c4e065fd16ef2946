/*
 * Turns text files into trimmed lines that know their file and number, and offers the splitting
 * and parsing that readers of those lines share. Checks on a line end in Fail, which puts the
 * position before the message and throws. ReadSourceLines cuts the file with SplitFields, so the
 * trimming of fields holds for lines too.
 */
#include "sources/source_file.h"

#include <charconv>

#include "engine/base/format.h"
#include "engine/base/numbers.h"

namespace quorvel {

std::string SourceLine::Where() const { return Format("{0}:{1}", file, number); }

void SourceLine::Fail(std::string_view message) const { throw SourceError(Format("{0}: {1}", Where(), message)); }

void SourceLine::Require(bool condition, std::string_view message) const {
  if (!condition) Fail(message);
}

int SourceLine::Number(std::string_view word, int lowest, int highest) const {
  const auto value = ParseNumber(word);
  if (!value || *value < lowest || *value > highest) {
    Fail(Format("\"{0}\" is not a number from {1} to {2}", word, lowest, highest));
  }
  // Fail does not return, so the value is present and in range here.
  return *value;
}

std::uint32_t SourceLine::Color(std::string_view word) const {
  std::uint32_t rgb = 0;
  const char* end = word.data() + word.size();
  // The length alone would let "12 4G6" through; the parse must also stop exactly at the end of
  // the word.
  if (word.size() != 6 || std::from_chars(word.data(), end, rgb, 16).ptr != end) {
    Fail(Format("\"{0}\" is not a colour RRGGBB", word));
  }
  // The shift makes room for full opacity in the lowest byte: "12AB34" becomes 0x12AB34FF.
  return rgb << 8 | 0xFF;
}

std::vector<SourceLine> ReadSourceLines(const Path& path) {
  const auto bytes = ReadFile(path);
  if (!bytes) throw SourceError(path.string() + ": cannot be read");
  std::vector<SourceLine> lines;
  int number = 0;
  for (std::string& text : SplitFields(*bytes, '\n')) {
    // Counted before the filter below, so skipped lines do not shift the numbers shown in
    // messages.
    ++number;
    // The text is already trimmed, so a line of blanks counts as empty and an indented '#' still
    // starts a comment.
    if (!text.empty() && text.front() != '#') lines.push_back({path.string(), number, std::move(text)});
  }
  return lines;
}

void WriteProduct(const Path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  if (!ReplaceFile(path, bytes)) throw std::runtime_error(path.string() + ": cannot be written");
}

std::string Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

std::vector<std::string> SplitFields(std::string_view text, char separator) {
  std::vector<std::string> fields;
  for (;;) {
    const auto end = text.find(separator);
    // Without a further separator `end` is npos and the rest is taken. Thus "a,,b," gives four
    // fields, the second and last empty, and an empty text gives one.
    fields.push_back(Trimmed(text.substr(0, end)));
    if (end == std::string_view::npos) return fields;
    text.remove_prefix(end + 1);
  }
}

std::vector<std::string> SplitList(std::string_view text, char separator) {
  auto fields = SplitFields(text, separator);
  std::erase(fields, "");
  return fields;
}

}  // namespace quorvel
