/*
 * Lets each pickup subclass choose only the message it sends, through StartMessage; contacts with
 * no other object or one not tagged Player change nothing.
 */
#include "game/player/PowerupPickup.h"

#include "platform/core/Engine.h"
#include "platform/core/Messaging.h"
#include "platform/physics/Collider2D.h"

namespace fc {

void PowerupPickup::OnTriggerEnter(const Contact& contact) {
  if (!contact.other || contact.other->Tag() != "Player") return;
  if (auto* own = dynamic_cast<Collider2D*>(contact.ownShape)) own->SetEnabled(false);
  if (SceneObject* player = GetScene().FindByTag("Player")) SendMessage(*player, StartMessage());
  GetScene().Remove(Object());
}

}  // namespace fc
