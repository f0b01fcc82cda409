/*
 * Moves a cat up and down between two heights taken at start, one Walk sequence per round trip,
 * until a kill area meets it. Die then sets IsDead, which the loops in Walk test each frame, so
 * that the two sequences do not both move the cat.
 */
#include "game/creatures/Cat.h"

#include "game/creatures/Creature.h"
#include "platform/core/Engine.h"

namespace fc {

void Cat::Fields(FieldVisitor& v) {
  v("FirstWait", FirstWait, FloatRange{0});
  v("WalkDistance", WalkDistance);
  v("Speed", Speed, FloatRange{0});
}

const MessageTable& Cat::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("StateManager", &Cat::StateManager)
                                        .On("Walk", &Cat::Walk)
                                        .On("Die", &Cat::Die);
  return table;
}

void Cat::Start() { StartSequence(StartUp()); }

Sequence Cat::StartUp() {
  animator.Bind(&Object());
  PlayState(animator, "Idle");
  // Set before the random wait, since a death during that wait already measures its drop from
  // PosA.
  PosA = Height();
  PosB = PosA + WalkDistance;
  co_await Wait(GetEngine().Rng().Range(0.0f, FirstWait));
  StateManager();
}

void Cat::StateManager() { StartSequence(Walk()); }

Sequence Cat::Walk() {
  if (IsDead) co_return;
  PlayState(animator, "Walk");
  while (Height() < PosB && !IsDead) {
    SetHeight(Height() + Speed * Time().deltaTime);
    co_await NextFrame();
  }
  PlayState(animator, "Fall");
  while (Height() > PosA && !IsDead) {
    SetHeight(Height() - 2 * Speed * Time().deltaTime);
    co_await NextFrame();
  }
  // Also reached after a death, where the new Walk returns at once on IsDead and the cycle ends.
  StateManager();
}

void Cat::OnTriggerEnter(const Contact& contact) {
  if (!IsKillArea(contact)) return;
  SwitchOffShapes(Object());
  StartSequence(Die());
}

Sequence Cat::Die() {
  // A second call finds the flag set and leaves the running fall alone.
  if (IsDead) co_return;
  IsDead = true;
  PlayState(animator, "Fall");
  // The depth counts from the start height, not from where the cat died. From PosA itself, 25
  // units at 0.18 a frame take 139 frames.
  while (Height() > PosA - kFallDepth) {
    SetHeight(Height() - kFallStep);
    co_await NextFrame();
  }
  GetScene().Remove(Object());
}

float Cat::Height() const { return Object().Position().y; }

void Cat::SetHeight(float y) {
  Vec3 p = Object().Position();
  p.y = y;
  Object().SetPosition(p);
}

}  // namespace fc
