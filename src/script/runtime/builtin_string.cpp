/*
 * Gives scripts their `String` constructor and the prototype whose methods work on texts. Each
 * method is a function over a view of UTF-16 units, so positions and lengths count units rather
 * than characters; `OnText` wraps it into a native body and deals with owners that are not texts.
 * The methods that look for one text in another share `Find` and `MatchesAt`, which charge the
 * run's budget for what they compare. Results are made as new texts or arrays, since a view lasts
 * only as long as the text behind it.
 */
#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "script/runtime/builtins.h"
#include "script/runtime/composite_format.h"
#include "script/runtime/context.h"
#include "script/runtime/conversions.h"
#include "script/runtime/run_limits.h"

namespace quorvel::script {
namespace {

using View = std::u16string_view;
using Method = Value (*)(ScriptContext& context, View text, Arguments args);

// Signed, so that subtracting a longer text's length gives a negative position, which the searches
// test for, and not a huge one.
int Length(View text) { return static_cast<int>(text.size()); }

// Charges for what it compares, since a search can take the product of the two lengths.
bool MatchesAt(View text, int position, View wanted) {
  // `EndsWith` passes a negative position when the wanted text is the longer one. The check must
  // come first, because `std::mismatch` is given no end for `text`.
  if (position < 0 || position + Length(wanted) > Length(text)) return false;
  const auto matched = std::mismatch(wanted.begin(), wanted.end(), text.begin() + position).first - wanted.begin();
  Budget::SpendOnUnits(matched);
  return matched == Length(wanted);
}

// The first position from `from` to `last` that holds `unit`, or `last + 1`; eight at a time where the machine can.
int FindUnit(const char16_t* units, int from, int last, char16_t unit) {
#if defined(__SSE2__)
  constexpr int kPerBlock = sizeof(__m128i) / sizeof(char16_t);
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
  // A block is read only if all eight of its units lie at or before `last`, so the load stays
  // inside what the caller allows.
  for (; from + kPerBlock <= last + 1; from += kPerBlock) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + from));
    // The mask has two bits for each unit: a first match in unit 3 sets bits 6 and 7, and 6
    // trailing zeros halved give 3.
    if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted)); found != 0)
      return from + __builtin_ctz(static_cast<unsigned>(found)) / 2;
  }
#endif
  while (from <= last && units[from] != unit) ++from;
  return from;
}

// Tries the positions from `start` on, `step` apart. Gives -1 when none matches.
int Find(View text, View wanted, int start, int step) {
  // An empty `wanted` has no first unit to look for, so it takes the plain loop below, where it
  // matches at `start` itself.
  if (step == 1 && !wanted.empty()) {
    // Where the first unit differs `MatchesAt` compares nothing and charges one step; those positions are skipped
    // at once and charged together. Where it is the same, the rest is compared and charged as `MatchesAt` does.
    const int last = Length(text) - Length(wanted);
    const char16_t* const units = text.data();
    for (int position = start; position >= 0 && position <= last;) {
      const int candidate = FindUnit(units, position, last, wanted[0]);
      // With no candidate left, `candidate` is `last + 1`, so the charge covers each position from
      // `position` to `last`.
      if (candidate > position) Budget::Spend(candidate - position);
      if (candidate > last) return -1;
      std::size_t matched = 1;
      while (matched < wanted.size() && units[candidate + matched] == wanted[matched]) ++matched;
      Budget::SpendOnUnits(matched);
      if (matched == wanted.size()) return candidate;
      // Goes on one unit further, not past what matched, since matches may overlap: looking for
      // "aab" in "aaab" matches two units at 0, then all three at 1.
      position = candidate + 1;
    }
    return -1;
  }
  for (int position = start; position >= 0 && position + Length(wanted) <= Length(text); position += step) {
    if (MatchesAt(text, position, wanted)) return position;
  }
  return -1;
}

Value IndexOf(ScriptContext&, View text, Arguments args) {
  if (args.empty()) return -1;
  // A text is searched for in place; for anything else the converted text lives until `Find` has
  // returned.
  return args[0].IsText() ? Find(text, args[0].View(), 0, 1) : Find(text, ToText(args[0]).View(), 0, 1);
}

Value LastIndexOf(ScriptContext&, View text, Arguments args) {
  if (args.empty()) return -1;
  const Text wanted = ToText(args[0]);
  // Starts at the last place where `wanted` fits and steps back: "abc" in "abcabc" is tried at 3
  // first.
  return Find(text, wanted.View(), Length(text) - Length(wanted.View()), -1);
}

Value CharAt(ScriptContext&, View text, Arguments args) {
  const int position = GetIntParam(args, 0, -1);
  return position >= 0 && position < Length(text) ? Text(text.substr(position, 1)) : Text();
}

Value CharCodeAt(ScriptContext&, View text, Arguments args) {
  const int position = GetIntParam(args, 0, -1);
  return position >= 0 && position < Length(text) ? Value(static_cast<int>(text[position])) : Value::NaN();
}

Value StartsWith(ScriptContext&, View text, Arguments args) {
  return !args.empty() && MatchesAt(text, 0, ToText(args[0]).View());
}

Value EndsWith(ScriptContext&, View text, Arguments args) {
  if (args.empty()) return false;
  const Text wanted = ToText(args[0]);
  return MatchesAt(text, Length(text) - Length(wanted.View()), wanted.View());
}

Value Repeat(ScriptContext&, View text, Arguments args) {
  // An empty text stays empty whatever the count, so it skips a loop that could be long and
  // charge-free.
  const int count = text.empty() ? 0 : std::max(0, GetIntParam(args, 0));
  CheckTextLength(text.size() * count);
  TextBuilder repeated;
  for (int i = 0; i < count; ++i) repeated.Append(text);
  return repeated.Build();
}

// Leaves out empty pieces, and gives none at all for an empty separator.
Value Split(ScriptContext& context, View text, Arguments args) {
  const Ref<ArrayObject> pieces = context.CreateNewArray();
  // Without a separator the whole text is the only piece; the empty `separator` below then returns
  // the array at once.
  if (args.empty()) pieces->Add(Text(text));
  const Text separator = args.empty() ? Text() : ToText(args[0]);
  if (separator.empty()) return pieces;
  // Each piece has at least one unit, so the text's length as the default limit cuts nothing off.
  const int limit = args.size() > 1 ? GetIntParam(args, 1) : Length(text);
  if (limit < 0) throw HostError("The limit of split cannot be negative.");
  // The limit counts the pieces kept, and what follows the last of them is dropped: "a,,b,c" split
  // at "," with limit 2 gives "a" and "b".
  for (int start = 0; start < Length(text) && pieces->Length() < limit;) {
    const int found = Find(text, separator.View(), start, 1);
    const int end = found < 0 ? Length(text) : found;
    if (end > start) pieces->Add(Text(text.substr(start, end - start)));
    start = end + Length(separator.View());
  }
  return pieces;
}

Value Substr(ScriptContext&, View text, Arguments args) {
  const int start = GetIntParam(args, 0);
  if (args.empty() || start < 0 || start >= Length(text)) return Text();
  const int count = GetIntParam(args, 1, Length(text) - start);
  // Compared with what is left after `start`, so that no sum of the two can overflow. In "abcdef",
  // start 2 allows a count of up to 4.
  if (count < 0 || count > Length(text) - start) throw HostError("The count of substr reaches outside the text.");
  return Text(text.substr(start, count));
}

// Maps unit by unit, so the length stays the same and the two halves of a surrogate pair are
// mapped separately.
template <char16_t (*kMap)(char16_t)>
Value MapCase(ScriptContext&, View text, Arguments) {
  Budget::Spend(text.size());
  std::u16string mapped(text);
  std::ranges::transform(mapped, mapped.begin(), kMap);
  return Text(mapped);
}

// A method as a plain function, with the text method known where it is made.
template <Method kMethod>
Value OnText(ScriptContext& context, const Value& owner, Arguments args) {
  // The caller holds the owner while the method runs.
  if (owner.IsText()) return kMethod(context, owner.View(), args);
  // The converted text lives only until the method returns, so a method must not keep or return
  // its view.
  return IsPrimitiveString(owner) ? kMethod(context, ToText(owner).View(), args) : Value();
}

Value ValueOf(ScriptContext&, View text, Arguments) { return Text(text); }

// `MethodsRunNoScript` relies on the mark set here to let a loop run in the blocking form, so a
// method that calls a script function must not be defined this way.
void BuildPrototype(ObjectValue& prototype) {
  DefineFunctionRunningNoScript(prototype, "trim", [](ScriptContext&, const Value& owner, Arguments) {
    return owner.IsText() ? Value(Text(Trimmed(owner.View()))) : Value();
  });
  DefineFunctionRunningNoScript(prototype, "indexOf", OnText<IndexOf>);
  DefineFunctionRunningNoScript(prototype, "lastIndexOf", OnText<LastIndexOf>);
  DefineFunctionRunningNoScript(prototype, "charAt", OnText<CharAt>);
  DefineFunctionRunningNoScript(prototype, "charCodeAt", OnText<CharCodeAt>);
  DefineFunctionRunningNoScript(prototype, "startsWith", OnText<StartsWith>);
  auto ends_with = MakeRef<NativeFunctionObject>("endWith", OnText<EndsWith>);
  // Made by hand because the function's own name differs from the property's, so the mark has to
  // be set here too.
  ends_with->RunsNoScript = true;
  prototype.SetOwnProperty("endsWith", std::move(ends_with));
  DefineFunctionRunningNoScript(prototype, "repeat", OnText<Repeat>);
  DefineFunctionRunningNoScript(prototype, "split", OnText<Split>);
  DefineFunctionRunningNoScript(prototype, "substr", OnText<Substr>);
  DefineFunctionRunningNoScript(prototype, "toLowerCase", OnText<MapCase<ToLower>>);
  DefineFunctionRunningNoScript(prototype, "toUpperCase", OnText<MapCase<ToUpper>>);
  DefineFunctionRunningNoScript(prototype, "valueOf", OnText<ValueOf>);
}

// Text is tried before numbers, so the text "7" gives the unit of that digit while the number 7
// gives unit 7. Numbers must be whole and from 0 to 65535; NaN fails the comparisons and ends in
// the error.
char16_t ToCodeUnit(const Value& value) {
  if (value.IsNull()) return 0;
  if (value.IsText() && value.View().size() == 1) return value.View().front();
  const double code = value.IsPrimitiveNumber() ? value.Number() : -1;
  if (code >= 0 && code <= std::numeric_limits<char16_t>::max() && code == std::trunc(code))
    return static_cast<char16_t>(code);
  throw HostError("Cannot convert '" + ToText(value).Utf8() + "' to a character.");
}

}  // namespace

// `create` wraps the text in an object, while `call` gives the plain text.
Ref<TypedNativeFunctionObject> MakeStringConstructor() {
  const auto create = [](Arguments args) {
    return MakeRef<StringObject>(args.empty() ? Text() : ConvertToString(args[0]));
  };
  const auto call = [](ScriptContext&, const Value&, Arguments args) {
    return args.empty() ? Text() : ToText(args[0]);
  };
  auto constructor = MakeRef<TypedNativeFunctionObject>("String", create, call, BuildPrototype);
  DefineFunction(*constructor, "fromCharCode", [](ScriptContext&, const Value&, Arguments args) {
    std::u16string units;
    for (const Value& code : args) units += ToCodeUnit(code);
    return Text(units);
  });
  DefineFunction(*constructor, "format", [](ScriptContext&, const Value&, Arguments args) {
    if (args.empty()) throw HostError("format needs a format text.");
    return FormatComposite(ToText(args[0]).View(), args.subspan(1));
  });
  return constructor;
}

}  // namespace quorvel::script
