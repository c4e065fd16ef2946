/*
 * Does the part of the JSON mapping that needs no templates: it turns single JSON values into
 * numbers, flags and texts, and builds and searches objects. The readers accept some other
 * spellings of a value, such as a number sent as text, and end in ThrowMisfit when nothing fits.
 * The templates in the header call them for each field, so their strictness holds for all records.
 */
#include "core/records/typed_json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/numbers.h"

namespace quorvel::typed_json {
namespace {

// Web servers often send a number as text.
double ReadNumber(const Json& json) {
  if (json.is_number()) return json.get<double>();
  if (json.is_string()) {
    if (const auto number = ParseNumber<double>(json.get_ref<const std::string&>())) return *number;
  }
  ThrowMisfit("a number");
}

}  // namespace

void ThrowMisfit(const char* expected) { throw JsonError(std::string("expected ") + expected); }

std::int64_t ReadWhole(const Json& json) {
  // An unsigned value above the signed range would wrap around in get<std::int64_t>. It goes on to
  // the check below instead, which rejects it as larger than 2^53.
  const bool too_large = json.is_number_unsigned() && !std::in_range<std::int64_t>(json.get<std::uint64_t>());
  if (json.is_number_integer() && !too_large) return json.get<std::int64_t>();
  // Up to 2^53 a double holds every whole number exactly; beyond it, neighbours merge.
  constexpr double kLargestExact = 0x1p53;
  const double number = ReadNumber(json);
  // 3.0 and the text "12" pass, 2.5 does not. NaN differs from itself and is refused too. The
  // check must precede the cast, which is undefined for a double out of range.
  if (number != std::trunc(number) || std::abs(number) > kLargestExact) ThrowMisfit("a whole number");
  return static_cast<std::int64_t>(number);
}

float ReadReal(const Json& json) {
  const double number = ReadNumber(json);
  // Written as a negation so that NaN, for which every comparison is false, is refused along with
  // infinity and values such as 1e39.
  if (!(std::abs(number) <= std::numeric_limits<float>::max())) ThrowMisfit("a smaller number");
  return static_cast<float>(number);
}

bool ReadFlag(const Json& json) {
  if (json.is_boolean()) return json.get<bool>();
  // Any whole number but 0 counts as true. A text or a fraction is refused.
  if (json.is_number_integer()) return json != 0;
  ThrowMisfit("true or false");
}

std::string ReadText(const Json& json) {
  if (json.is_string()) return json.get<std::string>();
  if (json.is_structured()) ThrowMisfit("a text");
  // A number or flag becomes its JSON spelling: 12 gives "12" and true gives "true".
  return json.is_null() ? "" : json.dump();
}

int ReadKey(const std::string& key) {
  if (const auto number = ParseNumber(key)) return *number;
  ThrowMisfit("a number as key");
}

const Json::object_t& Members(const Json& json) {
  // Static, since the function returns a reference that must outlive the call.
  static const Json::object_t kNone;
  if (json.is_null()) return kNone;
  if (!json.is_object()) ThrowMisfit("an object");
  return json.get_ref<const Json::object_t&>();
}

Json WriteReal(float real) {
  // By way of its shortest digits, or 0.1f would be written as 0.10000000149011612.
  char digits[32];
  // JSON has no spelling for infinity or NaN, so those are written as 0.
  const char* end = std::to_chars(std::begin(digits), std::end(digits), std::isfinite(real) ? real : 0.0f).ptr;
  return ParseNumber<double>(std::string_view(digits, end)).value();
}

Json NewObject(std::size_t capacity) {
  Json object = Json::object();
  object.get_ref<Json::object_t&>().reserve(capacity);
  return object;
}

void Append(Json& object, std::string key, Json value) {
  object.get_ref<Json::object_t&>().emplace_back(std::move(key), std::move(value));
}

// Goes once around the members, starting at `next`. With a, b, c and `next` at 1, a search for c
// looks at b, then c, and sets `next` to 3; a search for a then wraps to index 0. A key that is
// absent costs a full round and leaves `next` alone. With no members the loop does not run, so the
// modulo never sees 0.
const Json* FindMember(const Json::object_t& members, std::string_view key, std::size_t& next) {
  for (std::size_t step = 0; step < members.size(); ++step) {
    const std::size_t index = (next + step) % members.size();
    if (members.data()[index].first != key) continue;
    next = index + 1;
    return &members.data()[index].second;
  }
  return nullptr;
}

}  // namespace quorvel::typed_json
