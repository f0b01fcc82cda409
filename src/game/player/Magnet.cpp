/*
 * Pulls each object tagged "Burgar" that enters the trigger toward the player, with one sequence
 * per contact that runs until its object is gone.
 */
#include "game/player/Magnet.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace fc {

void Magnet::Fields(FieldVisitor& v) {
  v("_Player", _Player);
  v("smoothTime", smoothTime);
}

void Magnet::OnTriggerEnter(const Contact& contact) {
  if (!contact.other || contact.other->Tag() != "Burgar") return;
  ObjectRef burger;
  burger.Set(contact.other);
  StartSequence(GoBurgar(burger));
}

Sequence Magnet::GoBurgar(ObjectRef burger) {
  // Clamped so that a pull can't overshoot: 1 lands on the player in one step, 0.25 covers a
  // quarter of the gap.
  const float t = std::clamp(smoothTime, 0.0f, 1.0f);
  // The reference reads null once the burger is gone, whoever removed it.
  while (SceneObject* pulled = burger.Get()) {
    // Without a player the burger stays where it is, and the pull resumes if the reference
    // resolves again.
    if (const SceneObject* player = _Player.Get()) {
      const Vec3 from = pulled->Position();
      const Vec3 to = player->Position();
      pulled->SetPosition({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), to.z});
    }
    co_await NextFrame();
  }
}

}  // namespace fc
