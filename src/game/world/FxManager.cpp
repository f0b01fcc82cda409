/*
 * Turns messages that carry a point into clones of templates named in the scene data. Handlers end
 * in Spawn, either directly, which keeps the point's depth, or through SpawnInFront, which
 * replaces it. The floor label needs a second step: once cloned, it is sent its number.
 */
#include "game/world/FxManager.h"

#include "platform/core/Messaging.h"
#include "platform/core/Scene.h"

namespace fc {

void FxManager::Fields(FieldVisitor& v) {
  v("BurgarFx", BurgarFx);
  v("BirdFx", BirdFx);
  v("BubbleManDieFx", BubbleManDieFx);
  v("FloorTextObject", FloorTextObject);
  v("StartPowerupFx", StartPowerupFx);
  v("FloorFxObject", FloorFxObject);
}

const MessageTable& FxManager::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("GetBurgarFx", &FxManager::GetBurgarFx)
                                        .On("BirdDieFx", &FxManager::BirdDieFx)
                                        .On("FloorText", &FxManager::FloorText)
                                        .On("BubbleManDie", &FxManager::BubbleManDie)
                                        .On("StartPowerup", &FxManager::StartPowerup)
                                        .On("FloorFx", &FxManager::FloorFx);
  return table;
}

// The result can be null, so a caller that goes on to use the clone must check it first.
SceneObject* FxManager::Spawn(const TemplateRef& fx, Vec3 at) {
  // An effect the scene data leaves out is simply not shown.
  if (fx.path.empty()) return nullptr;
  return GetScene().Clone(fx.path, at);
}

void FxManager::GetBurgarFx(Vec3 pos) { Spawn(BurgarFx, pos); }
void FxManager::BirdDieFx(Vec3 pos) { Spawn(BirdFx, pos); }
void FxManager::BubbleManDie(Vec3 pos) { SpawnInFront(BubbleManDieFx, pos); }
void FxManager::StartPowerup(Vec3 pos) { SpawnInFront(StartPowerupFx, pos); }
void FxManager::FloorFx(Vec3 pos) { SpawnInFront(FloorFxObject, pos); }

void FxManager::FloorText(Vec3 pos) {
  // pos itself is unchanged by SpawnInFront, so its z still holds the number: z 120 places the
  // label at depth 5 and makes it read "Floor 120".
  if (SceneObject* label = SpawnInFront(FloorTextObject, pos)) SendMessage(*label, "GetText", static_cast<int>(pos.z));
}

}  // namespace fc
