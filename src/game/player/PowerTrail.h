#pragma once
// The trail behind the character during a turbo or a jet: it eases after the character and
// takes the colours of the power-up that runs, so a player tells the two apart at a glance.
#include "platform/core/Component.h"

namespace fc {

class MyPlayer;
class ParticleEmitter;

class PowerTrail : public Component {
 public:
  FC_COMPONENT(PowerTrail)
  ComponentRef<MyPlayer> _Player;
  float smoothDampTime = 0.2f;
  Color turboStart{1, 0.82f, 0.25f, 0.8f};
  Color turboEnd{0.97f, 0.57f, 0.24f, 0};
  Color jetStart{0.62f, 0.95f, 1, 0.8f};
  Color jetEnd{0.23f, 0.48f, 0.84f, 0};

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  ParticleEmitter* emitter_ = nullptr;
  Vec3 smoothDampVelocity;
};

}  // namespace fc
