// The evaluators in the awaiting form: coroutines wherever a subtree can wait.

#include "script/runtime/conversions.h"
#include "script/runtime/evaluators.h"
#include "script/runtime/operators.h"

#define QEL_AWAITING 1
#define QEL_FORM Form::Awaiting
// What an evaluator that evaluates other nodes returns, and what one returns that may finish without them.
#define QEL_EVALUATOR Task<Value>
#define QEL_EVALUATION Evaluation
#define QEL_AWAIT(...) (co_await (__VA_ARGS__))
#define QEL_RETURN co_return

namespace quorvel::script::awaiting {

#include "script/runtime/evaluator_list.inc"

#include "script/runtime/calls.inc"
#include "script/runtime/dispatch.inc"
#include "script/runtime/expressions.inc"
#include "script/runtime/places.inc"
#include "script/runtime/statements.inc"
#include "script/runtime/tags.inc"

}  // namespace quorvel::script::awaiting
