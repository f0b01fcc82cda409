/*
 * Advances the registered players in the order they joined, and lets them join or leave during the
 * pass: a leaver's slot is nulled and the nulls are erased afterwards.
 */
#include "platform/anim/AnimationService.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace fc {

void AnimationService::LateUpdate(Engine& engine) {
  const Clock& clock = engine.Time();
  // Players enabled during the pass start advancing next frame.
  const size_t count = animators_.size();
  // Indexing stays valid when Add reallocates the vector during the pass.
  for (size_t i = 0; i < count; ++i)
    if (Animator* a = animators_[i]) a->Advance(a->unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
  std::erase(animators_, nullptr);
}

void AnimationService::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it != animators_.end()) *it = nullptr;
}

}  // namespace fc
