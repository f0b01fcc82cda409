#pragma once
// A dog in a stage block. It barks while the character is near in height (a plain dog only; a
// dog in one of the characters' looks shows its silent variant bark), and when a kill area
// meets it, it slides out of the shaft on its own side.
#include "game/audio/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class Dog : public Component {
 public:
  FC_COMPONENT(Dog)

  ComponentRef<Animator> BarkFx;
  bool FirstDog = false;

  // Nearer than this in height, the dog barks.
  static constexpr float kBarkDistance = 9;
  static constexpr float kSlideStep = 0.12f;  // per frame
  static constexpr float kSlideLimit = 5;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void Start() override;
  void OnTriggerEnter(const Contact& contact) override;

  virtual void SetAnimCOntroller();
  virtual void StateManager();
  virtual Sequence Bark();
  virtual Sequence Die();

  int Look() const { return AnimMode; }

 private:
  Sequence StartUp();
  void AudibleBark();

  ComponentRef<Animator> animator;
  ObjectRef _player;
  ComponentRef<fc::AudioManager> AudioManager;
  int AnimMode = 0;
};

}  // namespace fc
