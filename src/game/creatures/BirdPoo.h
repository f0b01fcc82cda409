#pragma once
// A bird that stays where it is placed and, every few seconds, drops a dropping when the
// character is in its window: less than 5.8 units below it, or less than 3 above it.
#include "game/audio/AudioManager.h"
#include "game/world/FxManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class BirdPoo : public Component {
 public:
  FC_COMPONENT(BirdPoo)

  TemplateRef PooObject;
  float PooTimeRange = 3;

  static constexpr float kReachBelow = 5.8f;
  static constexpr float kReachAbove = 3;
  static constexpr float kDropDelay = 0.3f;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void Start() override;
  void OnTriggerEnter(const Contact& contact) override;

  virtual void StateManager();
  virtual Sequence Poo();

 private:
  bool PlayerInWindow() const;

  ComponentRef<Animator> animator;
  ComponentRef<fc::AudioManager> AudioManager;
  ObjectRef _Player;
  ComponentRef<fc::FxManager> FxManager;
};

}  // namespace fc
