/*
 * Splits a query or form into fields and undoes their escapes. ReadForm cuts at the raw "&" and
 * "=" first and unescapes each piece afterwards, so "%26" and "%3D" stay inside a name or value.
 * Fields are added to what the map already holds, and repeated names are all kept.
 */
#include "server/web/form.h"

#include <algorithm>

namespace quorvel::server {
namespace {

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

}  // namespace

std::string Unescape(std::string_view text, bool plus_is_space) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char next = text[at];
    // Both digits must lie inside the text. "%41" gives 4 * 16 + 1 = 65, an "A", while a final
    // "%4" stays as written. Decoded bytes are not looked at again, so "%2541" gives "%41".
    const int high = next == '%' && at + 2 < text.size() ? HexDigit(text[at + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[at + 2]) : -1;
    if (low >= 0) {
      plain.push_back(static_cast<char>(high * 16 + low));
      at += 2;
    } else {
      plain.push_back(next == '+' && plus_is_space ? ' ' : next);
    }
  }
  return plain;
}

void ReadForm(std::string_view text, std::multimap<std::string, std::string>& fields) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('&'), text.size());
    const std::string_view pair = text.substr(0, end);
    // Without a further "&", `end` is the size already, and the clamp keeps the removal within the
    // view.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (pair.empty()) continue;
    // Only the first "=" divides, so "a=b=c" has the value "b=c"; a pair without one is a name
    // with an empty value.
    const std::size_t equals = std::min(pair.find('='), pair.size());
    fields.emplace(Unescape(pair.substr(0, equals), true),
                   Unescape(pair.substr(std::min(equals + 1, pair.size())), true));
  }
}

}  // namespace quorvel::server
