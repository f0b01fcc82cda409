#pragma once
// A pair of plungers, one on each wall, that shoot toward the middle faster and faster and draw
// back slowly, over and over. Their shapes are on only while they close: only a closing piston
// can hit the character.
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/physics/Collider2D.h"

namespace fc {

class Piston : public Component {
 public:
  FC_COMPONENT(Piston)

  float Wait = 3;
  ObjectRef PistonLeft;
  ObjectRef PistonRight;
  ComponentRef<Collider2D> LeftCollider;
  ComponentRef<Collider2D> RightCollider;

  // Horizontal world positions of the left plunger; the right one mirrors it.
  static constexpr float kOpen = -3.3f;
  static constexpr float kClosed = -1.35f;
  static constexpr float kClosedFor = 0.5f;
  static constexpr float kOpeningStep = 0.1f;  // per frame

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void Start() override;

  virtual void Manager();
  virtual Sequence Action();

 private:
  void SetShapes(bool on);
  void PlaceAt(float leftX);
  float LeftX() const;

  float FakeSpeed = 0;
};

}  // namespace fc
