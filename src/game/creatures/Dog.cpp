/*
 * Drives a dog that repeats Bark through StateManager and, once a kill area meets it, slides
 * sideways until it is removed. The look is chosen after a random wait in StartUp and kept in
 * AnimMode, which selects the animation states and decides whether barks are heard. Die has no
 * flag of its own against a second run; it relies on the shapes being switched off first.
 */
#include "game/creatures/Dog.h"

#include "game/creatures/Creature.h"
#include "game/creatures/CreatureLooks.h"
#include "platform/core/Engine.h"

namespace fc {

namespace {
// The idle and bark states of each look, by AnimMode.
constexpr const char* kIdle[] = {"Idle", "Idle_Ghost", "Idle_Space", "Idle_Granny", "Idle_Hell"};
constexpr const char* kVariantBark[] = {"Bark", "Bark_Ghost", "Bark_Space", "Bark_Granny", "Bark_Hell"};
}  // namespace

void Dog::Fields(FieldVisitor& v) {
  v("BarkFx", BarkFx);
  v("FirstDog", FirstDog);
}

const MessageTable& Dog::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("SetAnimCOntroller", &Dog::SetAnimCOntroller)
                                        .On("StateManager", &Dog::StateManager)
                                        .On("Bark", &Dog::Bark)
                                        .On("Die", &Dog::Die);
  return table;
}

void Dog::Start() { StartSequence(StartUp()); }

Sequence Dog::StartUp() {
  BindByTag(*this, "Audio", AudioManager);
  animator.Bind(&Object());
  PlayState(animator, "Idle");
  _player.Set(GetScene().FindByTag("Player"));
  // Dogs that start together wait different times up to 1.5 seconds, so they do not bark in step.
  co_await Wait(GetEngine().Rng().Range(0.0f, 1.5f));
  SetAnimCOntroller();
  StateManager();
}

void Dog::SetAnimCOntroller() {
  // A dog marked FirstDog keeps AnimMode 0 whichever character is selected.
  if (FirstDog) return;
  const CreatureLook look = CreatureLookFor(GetEngine(), CreatureKind::Dog);
  if (look == CreatureLook::Plain) return;
  // The enum value is used directly as the index into kIdle and kVariantBark, so the order of
  // CreatureLook and of both tables must change together. The birds number their looks
  // differently.
  AnimMode = static_cast<int>(look);
  PlayState(animator, kIdle[AnimMode]);
}

void Dog::StateManager() { StartSequence(Bark()); }

Sequence Dog::Bark() {
  if (HeightGap(Object(), _player) < kBarkDistance) {
    const int r = GetEngine().Rng().Range(0, 4);
    if (AnimMode != 0) {
      PlayState(animator, kVariantBark[AnimMode]);
    } else {
      constexpr const char* kStates[] = {"Bark", "Bark2", "Bark3", "Bark4"};
      PlayState(animator, kStates[r]);
      AudibleBark();
      // Bark2 and Bark4 sound twice. For r = 1 the second bark comes 0.4 seconds after the first,
      // and the next round starts 1.5 seconds later, 1.9 in all.
      if (r == 1 || r == 3) {
        co_await Wait(r == 1 ? 0.4f : 0.5f);
        AudibleBark();
      }
    }
  }
  co_await Wait(1.5f);
  StateManager();
}

void Dog::AudibleBark() {
  PlayState(BarkFx, "BarkFx");
  if (fc::AudioManager* audio = AudioManager.Get()) audio->DogBark(Object().Position().y);
}

void Dog::OnTriggerEnter(const Contact& contact) {
  if (!IsKillArea(contact)) return;
  SwitchOffShapes(Object());
  StartSequence(Die());
}

Sequence Dog::Die() {
  // The side is fixed once, from the sign of x; a dog at exactly 0 goes right.
  const float side = Object().Position().x < 0 ? -1.0f : 1.0f;
  for (;;) {
    Vec3 p = Object().Position();
    // Multiplying by side gives one test for both directions: from x = -2 the product starts at 2
    // and grows by 0.12 a frame, reaching 5 after about 25 frames.
    if (p.x * side >= kSlideLimit) break;
    p.x += side * kSlideStep;
    Object().SetPosition(p);
    co_await NextFrame();
  }
  GetScene().Remove(Object());
}

}  // namespace fc
