/*
 * Walks a bird between two points around its starting place while a separate animator plays its
 * rider. WalkState covers one leg, turns the direction round, starts the rider's Anim and calls
 * StateManager for the next leg. Anim runs alongside the walk and can hold the bird still through
 * the shared Wait flag.
 */
#include "game/creatures/BirdWalk.h"

#include "game/creatures/Bird.h"
#include "game/creatures/Creature.h"
#include "platform/core/Engine.h"

namespace fc {

void BirdWalk::Fields(FieldVisitor& v) {
  v("ChangePos", ChangePos, FloatRange{0});
  v("speed", speed, FloatRange{0});
  v("Invers", Invers);
  v("Character", Character);
  v("WaitForGhar", WaitForGhar);
}

const MessageTable& BirdWalk::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("SetAnimCOntroller", &BirdWalk::SetAnimCOntroller)
                                        .On("StateManager", &BirdWalk::StateManager)
                                        .On("CharacterStateManager", &BirdWalk::CharacterStateManager)
                                        .On("Anim", &BirdWalk::Anim)
                                        .On("WalkState", &BirdWalk::WalkState);
  return table;
}

void BirdWalk::Start() {
  BindByTag(*this, "Audio", AudioManager);
  BindByTag(*this, "FxManager", FxManager);
  _player.Set(GetScene().FindByTag("Player"));
  // Keeps the placed width so that Face can set the sign outright instead of flipping whatever is
  // there.
  ScaleX = Object().Local().scale.x;
  animator.Bind(&Object());
  CharacterAnimator.Bind(Character.Get());
  PlayState(animator, "Walk");
  // The start is the middle of the path: at x 0 with ChangePos 1.5 the bird walks between -1.5 and
  // 1.5, and its first leg is half length.
  PosA = X() - ChangePos;
  PosB = X() + ChangePos;
  // Direction is -1 by default, so without Invers the first leg goes toward larger x.
  if (!Invers) Direction = 1;
  SetAnimCOntroller();
  StateManager();
  CharacterStateManager();
}

void BirdWalk::SetAnimCOntroller() {
  AnimMode = BirdLookMode(GetEngine(), CreatureKind::WalkingBird);
  if (AnimMode != 0) PlayState(CharacterAnimator, kRiderIdle[AnimMode]);
}

void BirdWalk::StateManager() { StartSequence(WalkState()); }

void BirdWalk::CharacterStateManager() {
  if (AnimMode == 0 && WaitForGhar) StartSequence(Anim());
}

Sequence BirdWalk::WalkState() {
  if (HeightGap(Object(), _player) >= kWalkDistance) {
    // The fc:: is needed because the member flag Wait hides the function of that name inside this
    // class.
    co_await fc::Wait(1.5f);
    StateManager();
    co_return;
  }
  PlayState(animator, "Walk");
  if (Direction == -1) {
    Face(-1);
    while (X() > PosA) {
      // While Wait is set the loop keeps yielding frames without moving, so the leg resumes from
      // the same spot.
      if (!Wait) MoveX(-speed * Time().deltaTime);
      co_await NextFrame();
    }
  } else if (Direction == 1) {
    Face(1);
    while (X() < PosB) {
      if (!Wait) MoveX(speed * Time().deltaTime);
      co_await NextFrame();
    }
  }
  Direction = Direction == -1 ? 1 : -1;
  PlayState(animator, "Idle");
  // Anim is not awaited. A squawk with WaitForGhar takes 0.4 + 0.4 + 1 = 1.8 seconds against the
  // 1.5-second pause here, so Wait can still hold the bird for the first 0.3 seconds of the next
  // leg.
  StartSequence(Anim());
  co_await fc::Wait(1.5f);
  StateManager();
}

Sequence BirdWalk::Anim() {
  // WalkState starts this at each turn whatever the look, so a rider with a variant look is turned
  // away here and keeps its idle state.
  if (AnimMode != 0) co_return;
  co_await fc::Wait(0.4f);
  if (GetEngine().Rng().Range(0, 3) != 0) {
    PlayState(CharacterAnimator, "SpritPelk");
    co_return;
  }
  if (!WaitForGhar) {
    Squawked();
    co_return;
  }
  PlayState(animator, "Idle");
  Wait = true;
  co_await fc::Wait(0.4f);
  Squawked();
  co_await fc::Wait(1);
  Wait = false;
  PlayState(animator, "Walk");
}

void BirdWalk::Squawked() {
  PlayState(CharacterAnimator, "SpritGhar");
  if (fc::AudioManager* audio = AudioManager.Get()) audio->Bird(Object().Position().y);
}

void BirdWalk::Face(float sign) {
  Vec3 s = Object().Local().scale;
  s.x = sign * ScaleX;
  Object().SetLocalScale(s);
}

float BirdWalk::X() const { return Object().Position().x; }

void BirdWalk::MoveX(float dx) {
  Vec3 p = Object().Position();
  p.x += dx;
  Object().SetPosition(p);
}

void BirdWalk::OnTriggerEnter(const Contact& contact) { BirdDiesOf(*this, contact, FxManager); }

}  // namespace fc
