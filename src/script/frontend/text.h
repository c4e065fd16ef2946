#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "script/frontend/meter.h"

namespace quorvel::script {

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
    if (first.size() + second.size() < kShortestWithRoom) return Text(first.View(), second);
    return JoinWithRoom(first, second, longest);
  }
  // The same, for a `first` that the caller gives up. Held nowhere else, it takes the part in place where its block
  // or its room has space for it, and is charged as the new text that it stands for.
  static Text Join(Text&& first, std::u16string_view second, std::size_t longest);
  // Charges what a text of `size` units costs to make and free, for one that is used at once and so never made.
  static void ChargeUnmade(std::size_t size) {
    if (size > 0) Meter::ChargeUnmade(BlockSize(size));
  }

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

  // Shorter texts are joined by copying both parts, without room to grow.
  static constexpr std::size_t kShortestWithRoom = 64;
  static constexpr std::size_t BlockSize(std::size_t size) { return sizeof(Data) + size * sizeof(char16_t); }
  static Text JoinWithRoom(const Text& first, std::u16string_view second, std::size_t longest);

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
