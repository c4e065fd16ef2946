// What the functions whose bodies run without their calls (method_bodies.cpp, closure_bodies.cpp) share.

#pragma once

#include <memory>

#include "script/frontend/syntax_tree.h"

namespace quorvel::script {

// The shortcut of the function's body, of the kind `Body`, kept in `holder`, the cache of a node of the body that has
// no other use for it or one that the function keeps for it: found by `Find(info, body, lowered)` once a call has
// lowered the body's subtrees, and null where the body has none. Until then it is looked for again at each call.
template <typename Body>
[[gnu::always_inline]] inline const Body* KnownBody(const NodeCacheHolder& holder, const FunctionInfo& info) {
  if (const auto* known = static_cast<const Body*>(holder.get())) [[likely]]
    return known->runs ? known : nullptr;
  auto body = std::make_unique<Body>();
  bool lowered = false;
  const bool runs = Find(info, *body, lowered);
  if (!lowered) return nullptr;
  const Body* kept = body.get();
  holder.Keep(std::move(body));
  return runs ? kept : nullptr;
}

}  // namespace quorvel::script
