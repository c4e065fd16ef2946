/*
 * Converts text between UTF-8 and code points, counts code points and strips a leading byte order
 * mark.
 */
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
// Surrogates and codes above 0x10FFFF are written as U+FFFD.
void AppendUtf8(std::string& text, char32_t code_point);
std::size_t CountCodePoints(std::string_view text);
std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace quorvel
