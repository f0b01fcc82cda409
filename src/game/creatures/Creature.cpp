/*
 * Small helpers the creatures share for kill contacts, disabling shapes, height distance and
 * animation.
 */
#include "game/creatures/Creature.h"

#include <cmath>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"

namespace fc {

bool IsKillArea(const Contact& contact) { return contact.other && contact.other->Tag() == "KillTrigger"; }

void SwitchOffShapes(SceneObject& creature) {
  for (const auto& component : creature.Components())
    if (auto* shape = dynamic_cast<Collider2D*>(component.get())) shape->SetEnabled(false);
  // Goes down through the children, so shapes on nested parts are disabled as well.
  for (SceneObject* part : creature.Children()) SwitchOffShapes(*part);
}

float HeightGap(const SceneObject& self, const ObjectRef& player) {
  const SceneObject* p = player.Get();
  // Infinity makes a test for "near" fail and a test for "far" succeed without callers checking
  // for a missing player.
  if (!p) return std::numeric_limits<float>::infinity();
  return std::abs(self.Position().y - p->Position().y);
}

void PlayState(const ComponentRef<Animator>& animator, const char* state) {
  if (Animator* a = animator.Get()) a->Play(state);
}

}  // namespace fc
