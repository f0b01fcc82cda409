#pragma once
// A cat in a stage block: it climbs a little above where it stands, slides back down twice as
// fast, and repeats. When a kill area meets it, it drops out of sight below its start and goes.
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class Cat : public Component {
 public:
  FC_COMPONENT(Cat)

  float FirstWait = 2;
  float WalkDistance = 2;
  float Speed = 0.01f;

  static constexpr float kFallStep = 0.18f;  // per frame
  static constexpr float kFallDepth = 25;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void Start() override;
  void OnTriggerEnter(const Contact& contact) override;

  virtual void StateManager();
  virtual Sequence Walk();
  virtual Sequence Die();

  float StartHeight() const { return PosA; }
  bool Dead() const { return IsDead; }

 private:
  Sequence StartUp();
  float Height() const;
  void SetHeight(float y);

  ComponentRef<Animator> animator;
  float PosA = 0;
  float PosB = 0;
  bool IsDead = false;
};

}  // namespace fc
