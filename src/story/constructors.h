#pragma once

#include "script/runtime/machine.h"
#include "story/record_objects.h"

namespace quorvel::script {

// The constructor functions of the game's objects in one machine. Scripts extend the objects through their prototypes.
struct QelStub {
  // Installs the functions as globals.
  static QelStub RegisterQuorvle2Object(ScriptRunningMachine& srm);
  // Gives an object of the host the constructor and the prototype that `new` would have given it.
  static void Link(ObjectValue& object, AbstractFunctionObject& constructor);

  Ref<AbstractFunctionObject> story, group, city, hero, item, relation;
};

}  // namespace quorvel::script
