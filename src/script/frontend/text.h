#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "script/frontend/meter.h"

namespace quorvel::script {

// Copies `units` to `to` and gives their end there. Most parts of a text are short, and a call to copy them costs
// more than the copy: up to 32 units take two moves of a fixed size, which may overlap.
#pragma GCC diagnostic push
// Where the units come from a buffer of a fixed size, the compiler warns of the longer copies that it cannot rule out.
#pragma GCC diagnostic ignored "-Wstringop-overread"
[[gnu::always_inline]] inline char16_t* CopyUnits(std::u16string_view units, char16_t* to) {
  const std::size_t size = units.size();
  const char16_t* from = units.data();
  const auto both_ends = [&]<std::size_t kBytes>() {
    char first[kBytes], last[kBytes];
    std::memcpy(first, from, kBytes);
    std::memcpy(last, from + size - kBytes / 2, kBytes);
    std::memcpy(to, first, kBytes);
    std::memcpy(to + size - kBytes / 2, last, kBytes);
  };
  // The shortest parts, such as ", " or a number, are the most common.
  if (size < 4 / 2) {
    if (size == 1) *to = *from;
  } else if (size < 8 / 2) {
    both_ends.template operator()<4>();
  } else if (size < 16 / 2) {
    both_ends.template operator()<8>();
  } else if (size <= 32 / 2) {
    both_ends.template operator()<16>();
  } else if (size <= 64 / 2) {
    both_ends.template operator()<32>();
  } else {
    std::memcpy(to, from, size * sizeof(char16_t));
  }
  return to + size;
}
#pragma GCC diagnostic pop

// Malformed bytes and unpaired surrogates become U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view units);

// An immutable text of UTF-16 code units; copies share it.
class Text {
 public:
  Text() = default;
  explicit Text(std::u16string_view units) : Text(units, {}) {}
  explicit Text(std::string_view utf8) : Text(ToUtf16(utf8)) {}
  // The two parts joined.
  Text(std::u16string_view first, std::u16string_view second);
  // The same as `Text(first.View(), second)`. A long result gets room to grow, and joining further parts to the end
  // of such a text (the common `text = text + part`) writes them into that room without copying what is there, as
  // long as no other text has been joined to the same end first; the texts share the room. `longest` bounds the room.
  static Text Join(const Text& first, std::u16string_view second, std::size_t longest) {
    // Most joins are short, and copy both parts; a text with room is never this short.
    if (first.size() + second.size() < kShortestWithRoom) return JoinShort(first.View(), second);
    return JoinWithRoom(first, second, longest);
  }
  // The same, for a `first` that the caller gives up. Held nowhere else, it takes the part in place where its block
  // or its room has space for it, and is charged as the new text that it stands for.
  [[gnu::always_inline]] static Text Join(Text&& first, std::u16string_view second, std::size_t longest) {
    if (first.AppendInPlace(second)) return std::move(first);
    return JoinGivenUp(std::move(first), second, longest);
  }
  // The same as `*this = Join(std::move(*this), part, longest)`.
  [[gnu::always_inline]] void Append(std::u16string_view part, std::size_t longest) {
    if (!AppendInPlace(part)) *this = JoinGivenUp(std::move(*this), part, longest);
  }
  // Charges what a text of `size` units costs to make and free, for one that is used at once and so never made.
  static void ChargeUnmade(std::size_t size) {
    if (size > 0) Meter::ChargeUnmade(BlockSize(size));
  }
  // A text of `size` units for its maker to write at `units`, as one whose length is known before its parts are:
  // the meter counts its block only at `CountMade`, as if it were made then. One given up before that is ended by
  // `GiveUpUncounted`.
  static Text Unwritten(std::size_t size, char16_t*& units);
  void CountMade() const {
    if (data_) Meter::CountAllocation(BlockSize(data_->size));
  }
  static void GiveUpUncounted(Text& text) {
    // Its end counts the block as given back.
    if (text.data_) Meter::bytes += BlockSize(text.data_->size);
    text = Text();
  }
  // The same, for a text that would be held while the budget may look at the bytes held: they count its block.
  class Unmade {
   public:
    explicit Unmade(std::size_t size) : bytes_(size > 0 ? BlockSize(size) : 0) {
      ChargeUnmade(size);
      Meter::bytes += bytes_;
    }
    Unmade(const Unmade&) = delete;
    ~Unmade() { Meter::bytes -= bytes_; }

   private:
    std::size_t bytes_;
  };

  Text(const Text& other) noexcept : data_(other.data_) { Retain(data_); }
  Text(Text&& other) noexcept : data_(std::exchange(other.data_, nullptr)) {}
  Text& operator=(Text other) noexcept {
    std::swap(data_, other.data_);
    return *this;
  }
  ~Text() { Release(data_); }

  std::u16string_view View() const { return ViewOf(data_); }
  std::string Utf8() const { return ToUtf8(View()); }
  std::size_t size() const { return data_ ? data_->size : 0; }
  bool empty() const { return data_ == nullptr; }

 private:
  friend class Name;
  friend class Value;

  // The code units follow it in the same block, or for a `joined` text they begin its room. The empty text has none.
  struct Data {
    std::uint32_t references;
    std::uint32_t size;
    bool interned;
    bool joined;
    // Of an interned text: which bit of a filter of names it sets, from its units, so that which names share a bit
    // is the same on every run and in every build.
    std::uint8_t filter_bit;
    // Units that the block holds past the end, which the budget does not count. Only a text shorter than
    // `kShortestWithRoom` has any, and only as many as keep it that short.
    std::uint8_t spare;
  };
  // Code units that the joined texts sharing it begin with; each of them is as long as it was when it was made.
  struct Room {
    std::uint32_t references;
    std::uint32_t capacity;
    // How many units some text holds; a text that ends here may be extended in place.
    std::uint32_t used;
    char16_t* Units() { return reinterpret_cast<char16_t*>(this + 1); }
  };
  struct Joined {
    Data data;
    Room* room;
  };

  explicit Text(Data* data) : data_(data) { Retain(data_); }

  // A short text's block has spare units; where the part fits there, the block stands for the new text, and is
  // charged as a new block of its size in place of the old one. False, with nothing done, where it does not.
  [[gnu::always_inline]] bool AppendInPlace(std::u16string_view part) {
    Data* const data = data_;
    if (!data || data->references != 1 || data->interned || part.size() - 1 >= data->spare) return false;
    const std::size_t size = data->size + part.size();
    Meter::bytes += BlockSize(size) - BlockSize(data->size);
    Meter::ChargeUnmade(BlockSize(size));
    CopyUnits(part, reinterpret_cast<char16_t*>(data + 1) + data->size);
    data->size = static_cast<std::uint32_t>(size);
    data->spare = static_cast<std::uint8_t>(data->spare - part.size());
    return true;
  }

  // Shorter texts are joined by copying both parts, without room to grow.
  static constexpr std::size_t kShortestWithRoom = 64;
  static constexpr std::size_t BlockSize(std::size_t size) { return sizeof(Data) + size * sizeof(char16_t); }
  // A text of `size` units in a block with `spare` units more, charged as a block of its size.
  static Data* Make(std::size_t size, std::size_t spare) {
    Meter::CountAllocation(BlockSize(size));
    return MakeUncounted(size, spare);
  }
  static Data* MakeUncounted(std::size_t size, std::size_t spare);
  static Text JoinShort(std::u16string_view first, std::u16string_view second);
  static Text JoinShortInline(std::u16string_view first, std::u16string_view second);
  static Text JoinWithRoom(const Text& first, std::u16string_view second, std::size_t longest);
  static Text JoinGivenUp(Text&& first, std::u16string_view second, std::size_t longest);

  static std::u16string_view ViewOf(const Data* data) {
    if (!data) return u"";
    const char16_t* units = data->joined ? reinterpret_cast<const Joined*>(data)->room->Units()
                                         : reinterpret_cast<const char16_t*>(data + 1);
    return {units, data->size};
  }
  static void Retain(Data* data) noexcept {
    if (data) ++data->references;
  }
  static void Release(Data* data) noexcept {
    if (data && --data->references == 0) Destroy(data);
  }
  static void Destroy(Data* data) noexcept;

  Data* data_ = nullptr;
};

// The name of a variable or member: a text that exists once, so that names compare by address.
class Name {
 public:
  Name() = default;
  Name(const Text& text);
  Name(std::string_view utf8) : Name(Text(utf8)) {}
  Name(const std::string& utf8) : Name(Text(utf8)) {}
  Name(const char* utf8) : Name(Text(utf8)) {}

  const Text& text() const { return text_; }
  std::string Utf8() const { return text_.Utf8(); }
  const void* Identity() const { return text_.data_; }
  // Of 64, for quick tests of whether a set of names may hold this one; 0 for the empty name.
  std::uint32_t FilterIndex() const { return text_.data_ ? text_.data_->filter_bit : 0; }
  bool operator==(const Name& other) const { return text_.data_ == other.text_.data_; }

 private:
  Text text_;
};

}  // namespace quorvel::script
