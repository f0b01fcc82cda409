/*
 * Removes the dropping when a kill area touches it; other contacts change nothing.
 */
#include "game/creatures/BirdShit.h"

#include "game/creatures/Creature.h"
#include "platform/core/Scene.h"

namespace fc {

void BirdShit::OnTriggerEnter(const Contact& contact) {
  if (IsKillArea(contact)) GetScene().Remove(Object());
}

}  // namespace fc
