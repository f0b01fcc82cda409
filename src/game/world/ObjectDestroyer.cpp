/*
 * Polls on a timer and removes its own object once the player is far enough above. Start sets up
 * the repeating call and looks the player up once.
 */
#include "game/world/ObjectDestroyer.h"

#include "platform/core/Scene.h"

namespace fc {

void ObjectDestroyer::Fields(FieldVisitor& v) { v("Dist", Dist); }

const MessageTable& ObjectDestroyer::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages()).On("Check", &ObjectDestroyer::Check);
  return table;
}

void ObjectDestroyer::Start() {
  InvokeRepeating("Check", kCheckInterval, kCheckInterval);
  _Player.Set(GetScene().FindByTag("Player"));
}

void ObjectDestroyer::Check() {
  const SceneObject* player = _Player.Get();
  // The comparison is strict: with Dist 60, a gap of exactly 60 keeps the object.
  if (player && player->Position().y - Object().Position().y > static_cast<float>(Dist)) GetScene().Remove(Object());
}

}  // namespace fc
