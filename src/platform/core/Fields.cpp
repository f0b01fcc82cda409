/*
 * Resolves an object reference through its scene on every use; setting null clears scene and
 * handle together.
 */
#include "platform/core/Fields.h"

#include "platform/core/Scene.h"

namespace fc {

SceneObject* ObjectRef::Get() const { return scene ? scene->Get(handle) : nullptr; }

void ObjectRef::Set(SceneObject* object) {
  scene = object ? &object->GetScene() : nullptr;
  handle = object ? object->Handle() : ObjectHandle{};
}

}  // namespace fc
