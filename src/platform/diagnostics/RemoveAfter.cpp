/*
 * Waits in a timed sequence and then removes the owning object from its scene, keeping the
 * sequence's id so that a restart can replace the countdown.
 */
#include "platform/diagnostics/RemoveAfter.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace fc {

const MessageTable& RemoveAfter::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages()).On("Restart", &RemoveAfter::Restart);
  return table;
}

void RemoveAfter::Start() { countdown_ = StartSequence(Countdown()); }

void RemoveAfter::Restart(float newSeconds) {
  seconds = newSeconds;
  // Otherwise the earlier countdown would still remove the object at its old time.
  StopSequence(countdown_);
  countdown_ = StartSequence(Countdown());
}

Sequence RemoveAfter::Countdown() {
  co_await Wait(seconds);
  GetScene().Remove(Object());
}

}  // namespace fc
