/*
 * Runs a stationary bird as a chain of short sequences. StateManager picks one, the sequence plays
 * its state and waits, then calls StateManager again, so one action follows another. A bird with a
 * variant look never enters the chain and stays in the idle state chosen at start.
 */
#include "game/creatures/Bird1.h"

#include "game/creatures/Bird.h"
#include "game/creatures/Creature.h"
#include "platform/core/Engine.h"

namespace fc {

const MessageTable& Bird1::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("SetAnimCOntroller", &Bird1::SetAnimCOntroller)
                                        .On("StateManager", &Bird1::StateManager)
                                        .On("JustWait", &Bird1::JustWait)
                                        .On("Pelk", &Bird1::Pelk)
                                        .On("Ghar", &Bird1::Ghar)
                                        .On("Turn", &Bird1::Turn);
  return table;
}

void Bird1::Start() {
  BindByTag(*this, "Audio", AudioManager);
  BindByTag(*this, "FxManager", FxManager);
  animator.Bind(&Object());
  _player.Set(GetScene().FindByTag("Player"));
  PlayState(animator, "Idle");
  // The look must be settled before StateManager runs, because StateManager reads AnimMode to
  // decide whether the bird acts at all.
  SetAnimCOntroller();
  StateManager();
}

void Bird1::SetAnimCOntroller() {
  AnimMode = BirdLookMode(GetEngine(), CreatureKind::Bird);
  if (AnimMode != 0) PlayState(animator, kBirdIdle[AnimMode]);
}

void Bird1::StateManager() {
  if (AnimMode != 0) return;
  // With no player the gap is infinite, so the bird keeps taking the 1.5-second wait and looks
  // again after each.
  if (HeightGap(Object(), _player) >= kActDistance) {
    StartSequence(JustWait());
    return;
  }
  switch (GetEngine().Rng().Range(0, 3)) {
    case 0:
      StartSequence(Pelk());
      break;
    case 1:
      StartSequence(Ghar());
      break;
    default:
      StartSequence(Turn());
      break;
  }
}

// A null state leaves the current animation running, which is how JustWait only passes time. The
// closing StateManager call keeps the chain going.
Sequence Bird1::Act(const char* state, float seconds) {
  if (state) PlayState(animator, state);
  co_await Wait(seconds);
  StateManager();
}

Sequence Bird1::JustWait() { return Act(nullptr, 1.5f); }
Sequence Bird1::Pelk() { return Act("Pelk", 1.5f); }
Sequence Bird1::Turn() { return Act("Turn", 2.5f); }

// Written out instead of using Act because the squawk sounds between the state change and the
// wait.
Sequence Bird1::Ghar() {
  PlayState(animator, "Ghar");
  if (fc::AudioManager* audio = AudioManager.Get()) audio->Bird(Object().Position().y);
  co_await Wait(2.5f);
  StateManager();
}

void Bird1::OnTriggerEnter(const Contact& contact) { BirdDiesOf(*this, contact, FxManager); }

}  // namespace fc
