#pragma once

#include "engine/scene/stage.h"

namespace quorvel {

// The one node of a service. It is made on first use, survives scene loads and goes with the stage.
template <class Service>
Service& ServiceNode(const char* name) {
  static WeakNode<Service> node;
  if (!node) node = &Stage::Current().Persistent().Add<Service>(name);
  return *node.get();
}

}  // namespace quorvel
