/*
 * Smashes the box when the player collides with it: sound first, then the effect at the box's
 * place, then removal.
 */
#include "game/creatures/Box.h"

#include "game/creatures/Creature.h"
#include "platform/core/Scene.h"

namespace fc {

void Box::Fields(FieldVisitor& v) { v("Fx", Fx); }

void Box::Start() { BindByTag(*this, "Audio", AudioManager); }

void Box::OnCollisionEnter(const Contact& contact) {
  if (!contact.other || contact.other->Tag() != "Player") return;
  if (fc::AudioManager* audio = AudioManager.Get()) audio->BoxSmash();
  // The effect is optional; a box with no template path simply disappears.
  if (!Fx.path.empty()) GetScene().Clone(Fx.path, Object().Position());
  GetScene().Remove(Object());
}

}  // namespace fc
