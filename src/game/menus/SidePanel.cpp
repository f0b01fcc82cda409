/*
 * Slides one panel in and out through its animator, and runs the closing sequence on the owner,
 * keeping its id so that a new opening can stop it.
 */
#include "game/menus/SidePanel.h"

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace fc {

void SidePanel::Bind(Component& owner, const ObjectRef& holder) {
  owner_ = &owner;
  holder_ = holder;
  SceneObject* panel = holder_.Get();
  animator_ = panel ? panel->Get<Animator>() : nullptr;
}

void SidePanel::Enter() {
  // Without this, a close started less than 0.3 seconds ago would still hide the panel just
  // reopened.
  if (owner_) owner_->StopSequence(pendingClose_);
  closing_ = false;
  if (SceneObject* panel = holder_.Get()) panel->SetActive(true);
  Play("Come");
}

void SidePanel::Exit(Sequence close) {
  Play("Out");
  closing_ = true;
  if (owner_) pendingClose_ = owner_->StartSequence(std::move(close));
}

Sequence SidePanel::Close() {
  co_await Wait(kCloseDelay);
  closing_ = false;
  if (SceneObject* panel = holder_.Get()) panel->SetActive(false);
}

bool SidePanel::IsUp() const {
  const SceneObject* panel = holder_.Get();
  return panel && panel->ActiveSelf();
}

void SidePanel::Play(const char* state) const {
  if (animator_) animator_->Play(state);
}

}  // namespace fc
