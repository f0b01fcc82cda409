#pragma once
// A breakable box: the character bounces off it and smashes it, with a sound and an effect.
// Nothing else breaks it.
#include "game/audio/AudioManager.h"
#include "platform/core/Component.h"

namespace fc {

class Box : public Component {
 public:
  FC_COMPONENT(Box)

  TemplateRef Fx;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void OnCollisionEnter(const Contact& contact) override;

 private:
  ComponentRef<fc::AudioManager> AudioManager;
};

}  // namespace fc
