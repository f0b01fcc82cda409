#pragma once
// Removes its object once the character has climbed more than Dist above it, so that the shaft
// below never piles up: whatever the height, a run holds about the same number of objects.
#include "platform/core/Component.h"

namespace fc {

class ObjectDestroyer : public Component {
 public:
  FC_COMPONENT(ObjectDestroyer)

  int Dist = 60;

  static constexpr float kCheckInterval = 2;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void Start() override;

  virtual void Check();

 private:
  ObjectRef _Player;
};

}  // namespace fc
