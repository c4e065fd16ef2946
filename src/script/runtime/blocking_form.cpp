// The evaluators in the blocking form: plain functions, so that a blocking run makes no coroutine frame.

#include <array>

#include "script/runtime/builtins.h"
#include "script/runtime/conversions.h"
#include "script/runtime/evaluators.h"
#include "script/runtime/in_place.h"
#include "script/runtime/operators.h"

#define QEL_AWAITING 0
#define QEL_FORM Form::Blocking
// What an evaluator that evaluates other nodes returns, and what one returns that may finish without them.
#define QEL_EVALUATOR Value
#define QEL_EVALUATION Value
#define QEL_AWAIT(...) Finished(__VA_ARGS__)
#define QEL_RETURN return

namespace quorvel::script::blocking {
#include "script/runtime/evaluator_list.inc"

#include "script/runtime/calls.inc"
#include "script/runtime/construction.inc"
#include "script/runtime/dispatch.inc"
#include "script/runtime/expressions.inc"
#include "script/runtime/places.inc"
#include "script/runtime/statements.inc"
#include "script/runtime/tags.inc"

}  // namespace quorvel::script::blocking
