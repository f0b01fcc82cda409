#pragma once
// A bird that walks to and fro across the shaft, carrying a rider that pecks and squawks at each
// turn. With WaitForGhar the rider also acts at start, and the bird stands still while it squawks.
#include "game/audio/AudioManager.h"
#include "game/world/FxManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class BirdWalk : public Component {
 public:
  FC_COMPONENT(BirdWalk)

  float ChangePos = 1.5f;
  float speed = 1.5f;
  bool Invers = false;
  ObjectRef Character;
  bool WaitForGhar = false;

  // Farther than this in height, the bird stands where it is.
  static constexpr float kWalkDistance = 11;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void Start() override;
  void OnTriggerEnter(const Contact& contact) override;

  virtual void SetAnimCOntroller();
  virtual void StateManager();
  virtual void CharacterStateManager();
  virtual Sequence Anim();
  virtual Sequence WalkState();

  int Heading() const { return Direction; }
  bool Waiting() const { return Wait; }
  int Look() const { return AnimMode; }

 private:
  void Squawked();
  void Face(float sign);
  float X() const;
  void MoveX(float dx);

  ComponentRef<Animator> animator;
  float PosA = 0;
  float PosB = 0;
  int Direction = -1;
  ComponentRef<fc::AudioManager> AudioManager;
  float ScaleX = 1;
  ComponentRef<Animator> CharacterAnimator;
  bool Wait = false;
  ComponentRef<fc::FxManager> FxManager;
  ObjectRef _player;
  int AnimMode = 0;
};

}  // namespace fc
