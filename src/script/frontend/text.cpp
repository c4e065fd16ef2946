#include "script/frontend/text.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/base/utf8.h"
#include "script/frontend/meter.h"

namespace quorvel::script {
namespace {

constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char16_t kFirstHighSurrogate = 0xD800;
constexpr char16_t kFirstLowSurrogate = 0xDC00;
constexpr int kSurrogateBits = 10;
constexpr char32_t kSurrogateMask = (1 << kSurrogateBits) - 1;
constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr std::size_t kConvertedUnitsPerStep = 4;
constexpr std::size_t kStepsPerLookup = 16;
// A name that is new grows the table, and its end shrinks it, as the names do that scripts make up (`o["n" + i]`).
constexpr std::size_t kStepsPerNewName = 256;

// Copies `units` to `to` and gives their end there. Most parts of a text are short, and a call to copy them costs
// more than the copy: up to 16 units take two moves of a fixed size, which may overlap.
char16_t* CopyUnits(std::u16string_view units, char16_t* to) {
  const std::size_t size = units.size();
  const char16_t* from = units.data();
  const auto both_ends = [&]<std::size_t kBytes>() {
    char first[kBytes], last[kBytes];
    std::memcpy(first, from, kBytes);
    std::memcpy(last, from + size - kBytes / 2, kBytes);
    std::memcpy(to, first, kBytes);
    std::memcpy(to + size - kBytes / 2, last, kBytes);
  };
  if (size >= 16 / 2 && size <= 32 / 2) {
    both_ends.template operator()<16>();
  } else if (size >= 8 / 2 && size < 16 / 2) {
    both_ends.template operator()<8>();
  } else if (size >= 4 / 2 && size < 8 / 2) {
    both_ends.template operator()<4>();
  } else if (size == 1) {
    *to = *from;
  } else if (size > 0) {
    std::memcpy(to, from, size * sizeof(char16_t));
  }
  return to + size;
}

bool IsHighSurrogate(char32_t unit) { return (unit & ~kSurrogateMask) == kFirstHighSurrogate; }
bool IsLowSurrogate(char32_t unit) { return (unit & ~kSurrogateMask) == kFirstLowSurrogate; }

// Never destroyed, because static names are released at exit in no particular order.
std::unordered_map<std::u16string_view, void*>& InternedTexts() {
  static auto* const texts = new std::unordered_map<std::u16string_view, void*>;
  return *texts;
}

// Spreads names that differ in any unit over the 64 bits of a filter.
std::uint8_t FilterIndexOf(std::u16string_view units) {
  std::uint32_t hash = 2166136261U;
  for (const char16_t unit : units) hash = (hash ^ unit) * 16777619U;
  return static_cast<std::uint8_t>((hash ^ (hash >> 15)) % 64);
}

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
  Meter::Charge(utf8.size() / kConvertedUnitsPerStep);
  std::u16string units;
  units.reserve(utf8.size());
  for (const char32_t code_point : DecodeUtf8(utf8)) {
    if (code_point < kFirstSupplementary) {
      units += static_cast<char16_t>(code_point);
    } else {
      units += static_cast<char16_t>(kFirstHighSurrogate + ((code_point - kFirstSupplementary) >> kSurrogateBits));
      units += static_cast<char16_t>(kFirstLowSurrogate + (code_point & kSurrogateMask));
    }
  }
  return units;
}

std::string ToUtf8(std::u16string_view units) {
  Meter::Charge(units.size() / kConvertedUnitsPerStep);
  std::string utf8;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t code_point = units[i];
    if (IsHighSurrogate(code_point) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      code_point =
          kFirstSupplementary + ((code_point & kSurrogateMask) << kSurrogateBits) + (units[++i] & kSurrogateMask);
    } else if (IsHighSurrogate(code_point) || IsLowSurrogate(code_point)) {
      code_point = kReplacementCharacter;
    }
    AppendUtf8(utf8, code_point);
  }
  return utf8;
}

Text::Text(std::u16string_view first, std::u16string_view second) {
  const std::size_t size = first.size() + second.size();
  if (size == 0) return;
  data_ = new (Meter::Allocate(sizeof(Data) + size * sizeof(char16_t)))
      Data{1, static_cast<std::uint32_t>(size), false, false, 0};
  auto* units = reinterpret_cast<char16_t*>(data_ + 1);
  CopyUnits(second, CopyUnits(first, units));
}

Text Text::JoinWithRoom(const Text& first, std::u16string_view second, std::size_t longest) {
  if (second.empty()) return first;
  const std::size_t size = first.size() + second.size();
  Room* room = first.data_ && first.data_->joined ? reinterpret_cast<Joined*>(first.data_)->room : nullptr;
  if (room && room->used == first.size() && room->capacity >= size) {
    Meter::ChargeBytes(second.size() * sizeof(char16_t));
    CopyUnits(second, room->Units() + room->used);
  } else {
    const std::size_t capacity = std::max(size, std::min(2 * size, longest));
    room = new (Meter::Allocate(sizeof(Room) + capacity * sizeof(char16_t)))
        Room{0, static_cast<std::uint32_t>(capacity), 0};
    CopyUnits(second, CopyUnits(first.View(), room->Units()));
  }
  room->used = static_cast<std::uint32_t>(size);
  ++room->references;
  auto* joined =
      new (Meter::Allocate(sizeof(Joined))) Joined{{0, static_cast<std::uint32_t>(size), false, true, 0}, room};
  return Text(&joined->data);
}

Text Text::Join(Text&& first, std::u16string_view second, std::size_t longest) {
  Data* const data = first.data_;
  if (!data || data->references != 1 || data->interned || second.empty()) return Join(first, second, longest);
  const std::size_t size = data->size + second.size();
  char16_t* end = nullptr;
  if (!data->joined) {
    // A short text's block is rounded up; where the result still fits, it replaces the block of its own.
    if (size >= kShortestWithRoom || !Meter::Regrow(BlockSize(data->size), BlockSize(size)))
      return Join(first, second, longest);
    end = reinterpret_cast<char16_t*>(data + 1) + data->size;
  } else {
    Room* room = reinterpret_cast<Joined*>(data)->room;
    if (room->used != data->size || room->capacity < size) return Join(first, second, longest);
    // As `JoinWithRoom` charges for the part, and for the text that would share the room.
    Meter::ChargeBytes(second.size() * sizeof(char16_t));
    Meter::ChargeUnmade(sizeof(Joined));
    end = room->Units() + room->used;
    room->used = static_cast<std::uint32_t>(size);
  }
  CopyUnits(second, end);
  data->size = static_cast<std::uint32_t>(size);
  return std::move(first);
}

void Text::Destroy(Data* data) noexcept {
  if (data->interned) InternedTexts().erase(ViewOf(data));
  if (data->joined) {
    Room* room = reinterpret_cast<Joined*>(data)->room;
    if (--room->references == 0) Meter::Free(room, sizeof(Room) + room->capacity * sizeof(char16_t));
    Meter::Free(data, sizeof(Joined));
    return;
  }
  Meter::Free(data, sizeof(Data) + data->size * sizeof(char16_t));
}

Name::Name(const Text& text) : text_(text) {
  if (text.empty() || text.data_->interned) return;
  auto& texts = InternedTexts();
  Meter::Charge(kStepsPerLookup + text.size() / kConvertedUnitsPerStep);
  const auto [entry, added] = texts.try_emplace(text.View(), text.data_);
  if (added) {
    Meter::Charge(kStepsPerNewName);
    text.data_->interned = true;
    text.data_->filter_bit = FilterIndexOf(text.View());
  } else {
    text_ = Text(static_cast<Text::Data*>(entry->second));
  }
}

}  // namespace quorvel::script
