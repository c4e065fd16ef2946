/*
 * Writes a value as text in the language's own literal syntax. JsonWriter walks the value by
 * recursion, and WriteValue picks the form of a member or element once the replacer has had its
 * say. Punctuation, numbers and quoted pieces pass through Token, which counts and charges them
 * before they reach the one TextBuilder. Texts are first cut by CutIntoLiterals, then joined with
 * plus signs.
 */
#include <charconv>
#include <cmath>

#include "script/frontend/lexer.h"
#include "script/runtime/conversions.h"
#include "script/runtime/host_interop.h"
#include "script/runtime/json.h"
#include "script/runtime/run_limits.h"

namespace quorvel::script {
namespace {

using Pieces = std::span<const std::u16string_view>;

// Longer sums are grouped with parentheses, which keeps their tree shallow.
constexpr std::size_t kMostPiecesInOneSum = 16;
// One more digit than the largest number has: it reads back as infinity.
constexpr std::size_t kInfinityZeros = 309;
constexpr int kStepsPerToken = 8;

// A literal cannot hold both kinds of quote, and (unless it is a key) loses a backslash before n, t or a backslash.
std::vector<std::u16string_view> CutIntoLiterals(std::u16string_view text, bool has_escapes) {
  // The pieces are views into the text, which must outlive them. A second kind of quote forces a
  // cut: a"b'c gives a"b and 'c.
  Budget::SpendOnUnits(text.size());
  std::vector<std::u16string_view> pieces;
  std::size_t start = 0;
  char16_t quote_held = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool quote = unit == u'"' || unit == u'\'';
    // The cut falls between the backslash and the unit after it, so a backslash followed by n
    // becomes two pieces, one ending in the backslash and one starting with n.
    const bool escape = has_escapes && i > 0 && text[i - 1] == u'\\' && (unit == u'n' || unit == u't' || unit == u'\\');
    if (escape || (quote && quote_held != 0 && quote_held != unit)) {
      pieces.push_back(text.substr(start, i - start));
      start = i;
      quote_held = 0;
    }
    if (quote) quote_held = unit;
  }
  // There is at least one piece, so an empty text is still written as an empty literal.
  pieces.push_back(text.substr(start));
  return pieces;
}

// The usual text form where that reads back as the same number; otherwise all the digits, since literals have no
// exponent.
std::string NumberLiteral(double number) {
  if (std::isinf(number)) return (number < 0 ? "-1" : "1") + std::string(kInfinityZeros, '0');
  std::string usual = NumberText(number);
  if (std::isnan(number) || (usual.find('E') == usual.npos && ReadNumber(ToUtf16(usual)) == number)) return usual;
  // Room for 618 characters: the largest number has 309 digits, and the smallest, about 5e-324,
  // takes 326 characters in fixed form.
  char buffer[2 * kInfinityZeros];
  return {buffer, std::to_chars(buffer, std::end(buffer), number, std::chars_format::fixed).ptr};
}

// One writer makes one document, since the text and the token count carry on from call to call.
// The replacer is kept by reference and must outlive the writer.
class JsonWriter {
 public:
  explicit JsonWriter(const JsonReplacer& replacer) : replacer_(replacer) {}

  Text WriteDocument(const Value& value, bool allow_host_objects) {
    const ValueNesting nesting;
    Token(u"{");
    // The outermost value itself is not shown to the replacer, only its members. The array [5,6]
    // gives {"0":5,"1":6}, and its length is asked again on each round because the replacer may
    // change it.
    if (const auto* array = value.As<ArrayObject>()) {
      for (int i = 0; i < array->Length(); ++i) WriteMember(ToText(i), array->At(i), i == 0);
    } else if (const auto* host = value.As<HostObject>(); host && host->Type() && allow_host_objects) {
      for (const HostProperty& property : host->Type()->Properties) {
        WriteMember(Text(property.Name), property.Get(*value.As<HostObject>()),
                    &property == &host->Type()->Properties[0]);
      }
    } else {
      WriteMembers(value);
    }
    Token(u"}");
    return text_.Build();
  }

 private:
  void Token(std::u16string_view token) {
    if (++tokens_ > kMaxTokens) throw QelScriptRuntimeException("Value is too large to be written.");
    Meter::Charge(kStepsPerToken);
    text_.Append(token);
  }

  void WriteLiteral(std::u16string_view piece) {
    const std::u16string_view quote = piece.find(u'"') == piece.npos ? u"\"" : u"'";
    Token(quote);
    text_.Append(piece);
    text_.Append(quote);
  }

  void WriteSum(Pieces pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) Token(u"+");
      WriteLiteral(pieces[i]);
    }
  }

  // Forty pieces split into two halves of twenty, and each half into 10+(10). The left half needs
  // no parentheses, because a sum groups from the left anyway.
  void WriteGroupedSum(Pieces pieces) {
    if (pieces.size() <= kMostPiecesInOneSum) return WriteSum(pieces);
    WriteGroupedSum(pieces.first(pieces.size() / 2));
    Token(u"+");
    Token(u"(");
    WriteGroupedSum(pieces.subspan(pieces.size() / 2));
    Token(u")");
  }

  void WriteKey(std::u16string_view key) {
    std::vector<std::u16string_view> pieces = CutIntoLiterals(key, /*has_escapes=*/false);
    // Only as a sum does a key keep its double quotes.
    if (pieces.size() == 1 && key.find(u'"') != key.npos) pieces.insert(pieces.begin(), u"");
    // The key a"b is one piece and is written as ""+'a"b'.
    WriteSum(pieces);
  }

  void WriteMember(const Text& key, const Value& value, bool first) {
    if (!first) Token(u",");
    WriteKey(key.View());
    Token(u":");
    WriteValue(key, value);
  }

  void WriteMembers(const Value& value) {
    bool first = true;
    if (auto* object = value.As<ObjectValue>()) {
      for (const Name& name : object->MemberNames())
        WriteMember(name.text(), object->GetOwnProperty(name), std::exchange(first, false));
    } else if (auto* dictionary = value.As<HostDictionary>()) {
      for (const Name& name : dictionary->Entries.Names()) {
        const Value* entry = dictionary->Entries.Find(name);
        WriteMember(name.text(), entry ? *entry : Value(), std::exchange(first, false));
      }
    }
  }

  // By index and with copies, because the replacer may change the list.
  void WriteElements(const ValueList& elements) {
    const ValueNesting nesting;
    Token(u"[");
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (i > 0) Token(u",");
      WriteValue({}, elements[i]);
    }
    Token(u"]");
  }

  void WriteNumber(const std::string& literal) {
    if (literal.starts_with('-')) Token(u"-");
    Token(ToUtf16(literal.substr(literal.starts_with('-'))));
  }

  void WriteValue(const Value& key, Value value) {
    if (replacer_) value = replacer_(key, value);
    if (value.IsNull() || value.IsBoolean() || value.IsNaNValue()) {
      Token(ConvertToString(value).View());
    } else if (value.IsPrimitiveNumber() && value.kind() != Value::Kind::Character) {
      // A Long is written from its whole value, because a double cannot hold every integer above
      // 2^53, such as 9007199254740993.
      WriteNumber(value.kind() == Value::Kind::Long ? std::to_string(value.Whole()) : NumberLiteral(value.Number()));
    } else if (const auto* array = value.As<ArrayObject>()) {
      WriteElements(array->List());
    } else if (const auto* list = value.As<HostList>()) {
      WriteElements(list->Elements);
    } else if (auto* property = value.As<ExternalProperty>()) {
      const ValueNesting nesting;
      const Value current = property->GetNativeValue();
      // The nested call asks the replacer a second time, now with a null key and the current
      // value; a null goes out without asking.
      current.IsNull() ? Token(u"null") : WriteValue({}, current);
    } else if ((value.As<ObjectValue>() && !value.As<StringObject>()) || value.As<HostDictionary>()) {
      const ValueNesting nesting;
      Token(u"{");
      WriteMembers(value);
      Token(u"}");
    } else {
      // Takes what no case above took, characters and StringObject among them. The pieces point
      // into this Text, so it needs a name that lasts until they are written.
      const Text text = ToText(value);
      WriteGroupedSum(CutIntoLiterals(text.View(), /*has_escapes=*/true));
    }
  }

  const JsonReplacer& replacer_;
  TextBuilder text_;
  std::size_t tokens_ = 0;
};

}  // namespace

Text ConvertToJSONString(const Value& value, const JsonReplacer& replacer, bool allow_host_objects) {
  return JsonWriter(replacer).WriteDocument(value, allow_host_objects);
}

}  // namespace quorvel::script
