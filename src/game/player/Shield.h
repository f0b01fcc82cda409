#pragma once
// The shield visual: a bubble that rides on the character while the shield runs. In the red
// warning before the end it throbs, so the player sees the protection is about to go.
#include "platform/core/Component.h"

namespace fc {

class SpriteRenderer;

class Shield : public Component {
 public:
  FC_COMPONENT(Shield)
  ObjectRef _Player;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  SpriteRenderer* sprite_ = nullptr;
  Vec3 restingScale_{1, 1, 1};
};

}  // namespace fc
