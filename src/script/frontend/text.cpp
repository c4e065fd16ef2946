#include "script/frontend/text.h"

#include <algorithm>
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

// Inline where texts are made, as most are short and come from the pool of blocks at once.
[[gnu::always_inline]] inline Text::Data* Text::MakeUncounted(std::size_t size, std::size_t spare) {
  // Blocks are handed out in steps of this many bytes; what the step leaves over is spare too.
  constexpr std::size_t kGrain = 16;
  std::size_t bytes = BlockSize(size + spare);
  if (size + spare < kShortestWithRoom) {
    bytes = (bytes + kGrain - 1) / kGrain * kGrain;
    spare = std::min((bytes - sizeof(Data)) / sizeof(char16_t), kShortestWithRoom - 1) - size;
  }
  return new (Meter::AllocateUncounted(bytes))
      Data{1, static_cast<std::uint32_t>(size), false, false, 0, static_cast<std::uint8_t>(spare)};
}

Text Text::Unwritten(std::size_t size, char16_t*& units) {
  Text text;
  units = nullptr;
  if (size == 0) return text;
  text.data_ = MakeUncounted(size, 0);
  units = reinterpret_cast<char16_t*>(text.data_ + 1);
  return text;
}

Text::Text(std::u16string_view first, std::u16string_view second) {
  const std::size_t size = first.size() + second.size();
  if (size == 0) return;
  data_ = Make(size, 0);
  CopyUnits(second, CopyUnits(first, reinterpret_cast<char16_t*>(data_ + 1)));
}

Text Text::JoinShort(std::u16string_view first, std::u16string_view second) { return JoinShortInline(first, second); }

[[gnu::always_inline]] inline Text Text::JoinShortInline(std::u16string_view first, std::u16string_view second) {
  const std::size_t size = first.size() + second.size();
  if (size == 0) return {};
  // A text that has been joined is often joined again, as in `a + ": " + b + "/" + c`: room for as much again lets
  // the further parts go in place.
  constexpr std::size_t kLeastSpare = 8;
  Text text;
  text.data_ = Make(size, std::min(std::max(size, kLeastSpare), kShortestWithRoom - 1 - size));
  CopyUnits(second, CopyUnits(first, reinterpret_cast<char16_t*>(text.data_ + 1)));
  return text;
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
      new (Meter::Allocate(sizeof(Joined))) Joined{{0, static_cast<std::uint32_t>(size), false, true, 0, 0}, room};
  return Text(&joined->data);
}

Text Text::JoinGivenUp(Text&& first, std::u16string_view second, std::size_t longest) {
  Data* const data = first.data_;
  // A long text extended at the end of its room, where nothing else holds it.
  if (data && data->references == 1 && data->joined && !data->interned && !second.empty()) {
    Room* room = reinterpret_cast<Joined*>(data)->room;
    const std::size_t size = data->size + second.size();
    if (room->used == data->size && room->capacity >= size) {
      // As `JoinWithRoom` charges for the part, and for the text that would share the room.
      Meter::ChargeBytes(second.size() * sizeof(char16_t));
      Meter::ChargeUnmade(sizeof(Joined));
      CopyUnits(second, room->Units() + room->used);
      room->used = static_cast<std::uint32_t>(size);
      data->size = static_cast<std::uint32_t>(size);
      return std::move(first);
    }
  }
  // As `Join`, with a short join inline: a text that others hold, most often a constant, joined to its first part.
  if (first.size() + second.size() < kShortestWithRoom) return JoinShortInline(first.View(), second);
  return JoinWithRoom(first, second, longest);
}

void Text::Destroy(Data* data) noexcept {
  if (data->interned) InternedTexts().erase(ViewOf(data));
  if (data->joined) {
    Room* room = reinterpret_cast<Joined*>(data)->room;
    if (--room->references == 0) Meter::Free(room, sizeof(Room) + room->capacity * sizeof(char16_t));
    Meter::Free(data, sizeof(Joined));
    return;
  }
  Meter::CountFree(BlockSize(data->size));
  Meter::FreeUncounted(data, BlockSize(data->size + data->spare));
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
