/*
 * Takes the value out of a resource reference and parses it as a number.
 */
#include "core/records/resource.h"

#include "core/records/attributes.h"
#include "engine/base/numbers.h"

namespace quorvel {

std::optional<int> GetResId(std::string_view reference) { return ParseNumber(ParseAttr(reference).value.value_or("")); }

}  // namespace quorvel
