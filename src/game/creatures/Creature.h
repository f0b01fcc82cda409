#pragma once
// What every creature shares. The character's kill areas (switched on during power-ups and after
// a revive) are the only thing a creature dies of. A dying creature takes out its own shape, so
// that a second kill area finds nothing, and the parts of it that hurt the character, since a dog
// sliding out or a cat falling down the shaft may still cross a character that has lost its power
// by then. Nearness to the character is by height only.
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/Contact.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"

namespace fc {

bool IsKillArea(const Contact& contact);
void SwitchOffShapes(SceneObject& creature);

// Binds `ref` to the component of its type on the first active object tagged `tag`; the
// reference reads null when the scene has none, and every caller then simply does without.
template <class T>
void BindByTag(Component& self, std::string_view tag, ComponentRef<T>& ref) {
  ref.Bind(self.GetScene().FindByTag(tag));
}

// How far above or below the character `self` is; with no character about, farther than anything.
float HeightGap(const SceneObject& self, const ObjectRef& player);

void PlayState(const ComponentRef<Animator>& animator, const char* state);

}  // namespace fc
