/*
 * Cycles a pair of plungers through closing, a short hold, opening and a configurable wait, each
 * cycle being one Action that calls Manager for the next. The left plunger's position is the only
 * measure of progress; PlaceAt mirrors it to the right one.
 */
#include "game/creatures/Piston.h"

#include "platform/core/SceneObject.h"

namespace fc {

void Piston::Fields(FieldVisitor& v) {
  v("Wait", Wait, FloatRange{0});
  v("PistonLeft", PistonLeft);
  v("PistonRight", PistonRight);
  v("LeftCollider", LeftCollider);
  v("RightCollider", RightCollider);
}

const MessageTable& Piston::Messages() const {
  static const MessageTable table =
      MessageTable(&Component::Messages()).On("Manager", &Piston::Manager).On("Action", &Piston::Action);
  return table;
}

void Piston::Start() {
  SetShapes(false);
  PlaceAt(kOpen);
  Manager();
}

void Piston::Manager() { StartSequence(Action()); }

Sequence Piston::Action() {
  SetShapes(true);
  // Reset each cycle, or the next closing would begin at the speed the last one reached.
  FakeSpeed = 0.01f;
  // The plungers speed up every frame: 0.02, 0.05, 0.08, ... units a frame.
  while (LeftX() < kClosed) {
    PlaceAt(LeftX() + FakeSpeed + 0.01f);
    FakeSpeed += 0.03f;
    co_await NextFrame();
  }
  // The last step overshoots: from -3.3 the twelfth lands near -1.08, and this brings the plunger
  // back to -1.35.
  PlaceAt(kClosed);
  SetShapes(false);
  // Needs fc:: because the member Wait, the pause between cycles, hides the function.
  co_await fc::Wait(kClosedFor);
  while (LeftX() > kOpen) {
    PlaceAt(LeftX() - kOpeningStep);
    co_await NextFrame();
  }
  PlaceAt(kOpen);
  co_await fc::Wait(Wait);
  Manager();
}

void Piston::SetShapes(bool on) {
  if (Collider2D* left = LeftCollider.Get()) left->SetEnabled(on);
  if (Collider2D* right = RightCollider.Get()) right->SetEnabled(on);
}

float Piston::LeftX() const {
  const SceneObject* left = PistonLeft.Get();
  // Without a left plunger there is nothing to move, and every phase ends at once.
  return left ? left->Position().x : kOpen;
}

void Piston::PlaceAt(float leftX) {
  // The right plunger takes the negated x, so -1.35 on the left is 1.35 on the right; y and z stay
  // as they were.
  for (auto [plunger, x] : {std::pair{PistonLeft.Get(), leftX}, std::pair{PistonRight.Get(), -leftX}}) {
    if (!plunger) continue;
    Vec3 p = plunger->Position();
    p.x = x;
    plunger->SetPosition(p);
  }
}

}  // namespace fc
