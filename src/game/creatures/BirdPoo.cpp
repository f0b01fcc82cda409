/*
 * Runs a stationary bird on one endless cycle: StateManager starts Poo, which waits, drops or
 * pecks, and calls StateManager again. The player's position is tested only after the wait, so
 * each cycle decides on where the player is at that moment.
 */
#include "game/creatures/BirdPoo.h"

#include "game/creatures/Bird.h"
#include "game/creatures/Creature.h"
#include "platform/core/Scene.h"

namespace fc {

void BirdPoo::Fields(FieldVisitor& v) {
  v("PooObject", PooObject);
  // A wait of nothing would drop one dropping a frame.
  v("PooTimeRange", PooTimeRange, FloatRange{0.1f});
}

const MessageTable& BirdPoo::Messages() const {
  static const MessageTable table =
      MessageTable(&Component::Messages()).On("StateManager", &BirdPoo::StateManager).On("Poo", &BirdPoo::Poo);
  return table;
}

void BirdPoo::Start() {
  BindByTag(*this, "Audio", AudioManager);
  BindByTag(*this, "FxManager", FxManager);
  animator.Bind(&Object());
  _Player.Set(GetScene().FindByTag("Player"));
  PlayState(animator, "Idle");
  StateManager();
}

void BirdPoo::StateManager() { StartSequence(Poo()); }

bool BirdPoo::PlayerInWindow() const {
  const SceneObject* player = _Player.Get();
  if (!player) return false;
  const float dy = Object().Position().y - player->Position().y;
  // dy is positive when the player is below. A bird at 10 reacts to a player at 5 (dy 5 < 5.8) but
  // not to one at 13, because dy -3 is not above -3.
  return dy < kReachBelow && dy > -kReachAbove;
}

Sequence BirdPoo::Poo() {
  co_await Wait(PooTimeRange);
  if (PlayerInWindow()) {
    PlayState(animator, "Shit");
    if (fc::AudioManager* audio = AudioManager.Get()) audio->Bird(Object().Position().y);
    // Lets the animation run for 0.3 seconds before the dropping appears.
    co_await Wait(kDropDelay);
    const Vec3 p = Object().Position();
    if (!PooObject.path.empty()) GetScene().Clone(PooObject.path, {p.x, p.y, p.z + 0.1f});
  } else {
    PlayState(animator, "Pelk");
  }
  StateManager();
}

void BirdPoo::OnTriggerEnter(const Contact& contact) { BirdDiesOf(*this, contact, FxManager); }

}  // namespace fc
