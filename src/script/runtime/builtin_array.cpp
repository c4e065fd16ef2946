#include <algorithm>
#include <cstdint>
#include <utility>

#include "script/runtime/builtins.h"
#include "script/runtime/context.h"
#include "script/runtime/conversions.h"
#include "script/runtime/run_limits.h"

namespace quorvel::script {
namespace {

using Method = Value (*)(ScriptContext& context, ArrayObject& array, Arguments args);

// The second argument of `slice` and `splice` is a count, not an end.
int CountFrom(const ArrayObject& array, int start, Arguments args) {
  const int count = GetIntParam(args, 1, array.Length() - start);
  if (count < 0 || count > array.Length() - start) throw HostError("The count reaches outside the array.");
  return count;
}

Value Push(ScriptContext&, ArrayObject& array, Arguments args) {
  array.Append(args);
  return {};
}

Value Slice(ScriptContext& context, ArrayObject& array, Arguments args) {
  if (args.empty()) return false;
  const int start = GetIntParam(args, 0);
  if (start < 0 || start >= array.Length()) return context.CreateNewArray();
  const int count = CountFrom(array, start, args);
  return context.CreateNewArray(Arguments(array.List()).subspan(start, count));
}

Value Splice(ScriptContext&, ArrayObject& array, Arguments args) {
  const int start = std::max(0, GetIntParam(args, 0));
  if (args.size() < 2 || start >= array.Length()) return false;
  array.Splice(start, CountFrom(array, start, args), args.subspan(2));
  return true;
}

Value IndexOf(ScriptContext&, ArrayObject& array, Arguments args) { return args.empty() ? -1 : array.IndexOf(args[0]); }

Value Remove(ScriptContext&, ArrayObject& array, Arguments args) {
  if (const int index = args.empty() ? -1 : array.IndexOf(args[0]); index >= 0) array.Splice(index, 1, {});
  return {};
}

// Puts the value at `order[i]` in place `i`, for each place, moving each value once; `order` is used up.
void Permute(ValueList& values, std::uint32_t* order) {
  constexpr std::uint32_t kPlaced = UINT32_MAX;
  for (std::uint32_t start = 0; start < values.size(); ++start) {
    if (order[start] == kPlaced || order[start] == start) continue;
    Value held = std::move(values[start]);
    for (std::uint32_t place = start;;) {
      const std::uint32_t source = std::exchange(order[place], kPlaced);
      if (source == start) {
        values[place] = std::move(held);
        break;
      }
      values[place] = std::move(values[source]);
      place = source;
    }
  }
}

// Unlike the standard sorts, it stays inside the list whatever the comparer answers. `after` gives whether the first
// element belongs after the second. It merges the elements' positions, and then moves each element once; their block
// is as large as a list of the elements, which it stands for.
template <typename After>
void MergeSort(ValueList& list, const After& after) {
  const std::size_t size = list.size();
  MeteredVector<std::uint32_t> positions(size * (sizeof(Value) / sizeof(std::uint32_t)));
  std::uint32_t* from = positions.data();
  std::uint32_t* to = from + size;
  for (std::uint32_t i = 0; i < size; ++i) from[i] = i;
  for (std::size_t width = 1; width < size; width *= 2, std::swap(from, to)) {
    for (std::size_t start = 0; start < size; start += 2 * width) {
      const std::size_t middle = std::min(start + width, size), end = std::min(middle + width, size);
      for (std::size_t left = start, right = middle, next = start; next < end; ++next) {
        Budget::Spend(2);
        const bool take_right = left == middle || (right < end && after(list[from[left]], list[from[right]]));
        to[next] = from[take_right ? right++ : left++];
      }
    }
  }
  Permute(list, from);
}

bool AfterByDefault(const Value& left, const Value& right) {
  if (left.IsNull() || right.IsNull()) return !left.IsNull();
  if (left.IsPrimitiveNumber() && right.IsPrimitiveNumber()) return left.Number() > right.Number();
  if (left.IsText() && right.IsText()) return CompareTexts(left.View(), right.View()) > 0;
  if (left.IsBoolean() && right.IsBoolean()) return left.IsTrue() && !right.IsTrue();
  throw HostError("they are not both numbers or both texts.");
}

// Sorts a copy, so that the array is whole whenever the comparer looks at it, and unchanged if the comparer fails.
Value Sort(ScriptContext& context, ArrayObject& array, Arguments args) {
  ValueList sorted = array.List();
  try {
    if (args.empty()) {
      MergeSort(sorted, AfterByDefault);
    } else {
      RepeatedCall compare(context, args[0].As<FunctionObject>());
      MergeSort(sorted, [&](const Value& left, const Value& right) {
        const Value order = compare(left, right);
        return (order.IsPrimitiveNumber() ? order.Number() : ConvertToDouble(order)) > 0;
      });
    }
  } catch (const ScriptAbortedException&) {
    throw;
  } catch (const std::exception& failure) {
    throw HostError(std::string("Cannot compare two elements of the array: ") + failure.what());
  }
  array.Replace(std::move(sorted));
  return {};
}

// The length of the text that `Join` makes of a list of texts, as it joins them; 0 for a list of other values too.
std::size_t JoinedLength(const ValueList& list, std::size_t between) {
  std::size_t length = 0;
  for (const Value& piece : list) {
    if (!piece.IsText()) return 0;
    const std::size_t size = piece.View().size();
    if (length != 0) length += between;
    length += size;
  }
  return length <= kMaxTextLength ? length : 0;
}

// Writes no separator until the first piece that is not empty.
Value Join(ScriptContext&, ArrayObject& array, Arguments args) {
  const Text separator = args.empty() ? Text(u",") : ToText(args[0]);
  const std::u16string_view between = separator.View();
  TextBuilder text;
  // A list of texts, the most common one, which nothing runs between its pieces to change.
  if (const std::size_t length = JoinedLength(array.List(), between.size()); length > 0) {
    text.Reserve(length);
    for (const Value& piece : array.List()) {
      if (!text.empty()) text.Append(between);
      text.Append(piece.View());
    }
    return text.Build();
  }
  for (int i = 0; i < array.Length(); ++i) {
    if (!text.empty()) text.Append(between);
    // Texts and numbers, the common pieces, are read in place; a number's text is charged, and held while its
    // piece is added, as if it had been made.
    const Value& piece = array.List()[i];
    if (piece.IsText()) {
      text.Append(piece.View());
    } else if (piece.kind() == Value::Kind::Number) {
      char16_t units[kLongestNumberText];
      const std::size_t size = NumberUnits(piece.Number(), units);
      const Text::Unmade held(size);
      text.Append(std::u16string_view(units, size));
    } else {
      text.Append(ToText(array.At(i)).View());
    }
  }
  return text.Build();
}

Value Concat(ScriptContext& context, ArrayObject& array, Arguments args) {
  if (args.empty()) return &array;
  const Ref<ArrayObject> joined = context.CreateNewArray(array.List());
  for (const Value& argument : args) {
    const auto* other = argument.As<ArrayObject>();
    joined->Splice(joined->Length(), 0, other ? Arguments(other->List()) : Arguments(&argument, 1));
  }
  return joined;
}

Value Unshift(ScriptContext&, ArrayObject& array, Arguments args) {
  array.Splice(0, 0, args);
  return {};
}

Value Shift(ScriptContext&, ArrayObject& array, Arguments) {
  if (array.Length() == 0) throw HostError("Cannot shift an empty array.");
  Value first = array.At(0);
  array.Splice(0, 1, {});
  return first;
}

// What a method gives when its owner is not an array.
enum class Otherwise : std::uint8_t { Null, False, NaN };

// A method as a plain function, with the array method and what it gives otherwise known where it is made.
template <Method kMethod, Otherwise kOtherwise = Otherwise::Null>
Value OnArray(ScriptContext& context, const Value& owner, Arguments args) {
  if (auto* array = owner.As<ArrayObject>()) return kMethod(context, *array, args);
  if constexpr (kOtherwise == Otherwise::False) return false;
  if constexpr (kOtherwise == Otherwise::NaN) return Value::NaN();
  return {};
}

void BuildPrototype(ObjectValue& prototype) {
  const std::pair<const char*, NativeBody::Plain> methods[] = {
      {"push", ArrayPush},
      {"slice", OnArray<Slice, Otherwise::False>},
      {"splice", OnArray<Splice, Otherwise::False>},
      {"remove", OnArray<Remove>},
      {"indexOf", OnArray<IndexOf, Otherwise::NaN>},
      {"sort", OnArray<Sort>},
      {"join", OnArray<Join>},
      {"concat", OnArray<Concat>},
      {"unshift", OnArray<Unshift>},
      {"shift", OnArray<Shift>},
  };
  // Only `sort` calls a script function, its comparer.
  for (const auto& [name, method] : methods) {
    if (method == &OnArray<Sort>) {
      DefineFunction(prototype, name, method);
    } else {
      DefineFunctionRunningNoScript(prototype, name, method);
    }
  }
}

}  // namespace

Value ArrayPush(ScriptContext& context, const Value& owner, Arguments args) {
  return OnArray<Push>(context, owner, args);
}

Ref<TypedNativeFunctionObject> MakeArrayConstructor() {
  return MakeRef<TypedNativeFunctionObject>(
      "Array", [](Arguments args) { return MakeRef<ArrayObject>(args); }, nullptr, BuildPrototype);
}

}  // namespace quorvel::script
