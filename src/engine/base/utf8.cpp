/*
 * Converts between UTF-8 and code points without reporting errors: what is not a valid scalar
 * value becomes U+FFFD in both directions. Decoding and counting both eat the view from the front
 * through `TakeCodePoint`, so their lengths agree.
 */
#include "engine/base/utf8.h"

#include <bit>

namespace quorvel {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalar(char32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

char32_t TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  // The leading one bits give the length: 0xE2 is 11100010, so three bytes. A stray continuation
  // byte gives one.
  const int length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return kReplacement;

  char32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // The unfit byte stays in the view, since it may begin the next character: E2 41 gives U+FFFD,
    // then "A".
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
    code = code << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  // Refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
  constexpr char32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= kLeastOfLength[length] && IsScalar(code) ? code : kReplacement;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string decoded;
  while (!text.empty()) decoded += TakeCodePoint(text);
  return decoded;
}

void AppendUtf8(std::string& text, char32_t code_point) {
  const char32_t code = IsScalar(code_point) ? code_point : kReplacement;
  // U+20AC passes the first two tests, so it gets two trailing bytes: E2 82 AC.
  const int trailing = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
  constexpr unsigned kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
  text += static_cast<char>(kLeadMarks[trailing] | code >> (6 * trailing));
  for (int i = trailing - 1; i >= 0; --i) text += static_cast<char>(0x80 | (code >> (6 * i) & 0x3F));
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string encoded;
  for (const char32_t code : text) AppendUtf8(encoded, code);
  return encoded;
}

std::size_t CountCodePoints(std::string_view text) {
  std::size_t count = 0;
  for (; !text.empty(); ++count) TakeCodePoint(text);
  return count;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

}  // namespace quorvel
