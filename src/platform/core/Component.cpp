/*
 * Carries out a component's requests through its object, which leads to the scene, the engine and
 * the scheduler, and keeps OnEnable and OnDisable paired as the enabled flag changes. The object
 * pointer starts null, so these calls need a component already attached to an object.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace fc {

// The table is static because callers receive a reference to it.
const MessageTable& Component::Messages() const {
  static const MessageTable empty;
  return empty;
}

Scene& Component::GetScene() const { return object_->GetScene(); }
Engine& Component::GetEngine() const { return object_->GetScene().GetEngine(); }
const Clock& Component::Time() const { return GetEngine().Time(); }

bool Component::IsActive() const { return enabled_ && object_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes, and no callback runs.
  if (!object_->ActiveInHierarchy()) return;
  if (enabled) {
    // Set before the callback, so that an OnEnable which disables its own component still gets the
    // matching OnDisable.
    enabledCalled_ = true;
    OnEnable();
    GetScene().OnActiveChanged(*object_, true);  // queues Start if it never ran
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

SequenceId Component::StartSequence(Sequence sequence) {
  return GetEngine().GetScheduler().Start(*this, std::move(sequence));
}
void Component::StopSequence(SequenceId id) { GetEngine().GetScheduler().Stop(id); }
void Component::StopAllSequences() { GetEngine().GetScheduler().StopAllOf(*this); }

void Component::Invoke(std::string name, float delay) {
  GetEngine().GetScheduler().AddTimer(*this, std::move(name), delay, -1);
}
void Component::InvokeRepeating(std::string name, float delay, float interval) {
  GetEngine().GetScheduler().AddTimer(*this, std::move(name), delay, interval);
}
void Component::CancelInvoke() { GetEngine().GetScheduler().CancelTimersOf(*this); }

void StartSequenceOn(Component& owner, Sequence&& sequence) { owner.StartSequence(std::move(sequence)); }

}  // namespace fc
