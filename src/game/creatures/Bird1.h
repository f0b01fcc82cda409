#pragma once
// A bird that stays where it is placed and, while the character is near in height, pecks,
// squawks or turns, choosing afresh after each. A bird in one of the characters' looks only idles.
#include "game/audio/AudioManager.h"
#include "game/world/FxManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class Bird1 : public Component {
 public:
  FC_COMPONENT(Bird1)

  static constexpr float kActDistance = 9;

  const MessageTable& Messages() const override;
  void Start() override;
  void OnTriggerEnter(const Contact& contact) override;

  virtual void SetAnimCOntroller();
  virtual void StateManager();
  virtual Sequence JustWait();
  virtual Sequence Pelk();
  virtual Sequence Ghar();
  virtual Sequence Turn();

  int Look() const { return AnimMode; }

 private:
  Sequence Act(const char* state, float seconds);

  ComponentRef<Animator> animator;
  ComponentRef<fc::AudioManager> AudioManager;
  ObjectRef _player;
  ComponentRef<fc::FxManager> FxManager;
  int AnimMode = 0;
};

}  // namespace fc
