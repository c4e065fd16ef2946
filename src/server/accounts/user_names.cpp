#include "server/accounts/user_names.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <stdexcept>

#include "engine/base/utf8.h"

namespace quorvel::server {
namespace {

const icu::Normalizer2& Normalizer(const icu::Normalizer2* (*instance)(UErrorCode&)) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = instance(status);
  if (U_FAILURE(status) || normalizer == nullptr) throw std::runtime_error("the Unicode tables cannot be read");
  return *normalizer;
}

const icu::Normalizer2& Composed() {
  static const icu::Normalizer2& normalizer = Normalizer(&icu::Normalizer2::getNFCInstance);
  return normalizer;
}

const icu::Normalizer2& Folded() {
  static const icu::Normalizer2& normalizer = Normalizer(&icu::Normalizer2::getNFKCCasefoldInstance);
  return normalizer;
}

std::optional<icu::UnicodeString> Apply(const icu::Normalizer2& normalizer, const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString result = normalizer.normalize(text, status);
  if (U_FAILURE(status)) return std::nullopt;
  return result;
}

std::string Utf8(const icu::UnicodeString& text) {
  std::string bytes;
  text.toUTF8String(bytes);
  return bytes;
}

// Characters that a reader cannot see, or that change how the characters around them are shown. Unassigned ones are
// refused as well, since a later Unicode may fold them otherwise and so change a stored key.
bool Hidden(UChar32 c) {
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return true;
    default:
      return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL);
  }
}

// No hidden character, and white space only single and between other characters.
bool Visible(const icu::UnicodeString& text) {
  bool space_before = true;  // so that a leading space is refused
  for (int at = 0; at < text.length();) {
    const UChar32 c = text.char32At(at);
    at += U16_LENGTH(c);
    if (Hidden(c)) return false;
    const bool space = u_isUWhiteSpace(c);
    if (space && space_before) return false;
    space_before = space;
  }
  return !space_before;
}

}  // namespace

bool IsUserName(std::string_view text) {
  if (text.empty() || text.size() > kLongestUserName) return false;
  const std::u32string decoded = DecodeUtf8(text);
  if (EncodeUtf8(decoded) != text) return false;
  const bool controls = std::ranges::any_of(decoded, [](char32_t c) { return c < 0x20 || c == 0x7F; });
  const bool blank = std::ranges::all_of(decoded, [](char32_t c) { return c == U' ' || c == U'\u3000'; });
  return !controls && !blank;
}

std::optional<UserName> NewUserName(std::string_view typed) {
  if (!IsUserName(typed)) return std::nullopt;
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(typed.data(), typed.size()));
  const auto shown = Apply(Composed(), text);
  // Checked in the folded form too, which shows the characters that compatibility forms stand for.
  const auto key = Apply(Folded(), text);
  if (!shown || !key || !Visible(text) || !Visible(*shown) || !Visible(*key)) return std::nullopt;
  UserName name{Utf8(*shown), Utf8(*key)};
  if (name.shown.size() > kLongestUserName) return std::nullopt;
  return name;
}

std::string LoginKey(std::string_view typed) {
  const auto name = NewUserName(typed);
  return name ? name->key : std::string(typed);
}

}  // namespace quorvel::server
