#pragma once
// The floor label placed every ten floors ahead of the character: "Floor N", lit up when the
// character reaches it; a hundredth floor is marked faintly yellow and sets off its own effect.
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class FloorText : public Component {
 public:
  FC_COMPONENT(FloorText)

  static constexpr float kReachedAlpha = 0.9f;
  static constexpr float kFloorFxDelay = 0.1f;

  const MessageTable& Messages() const override;
  void OnTriggerEnter(const Contact& contact) override;

  virtual void GetText(int t);

  bool MarksHundredth() const { return BigScore; }

 private:
  Sequence Reached();

  bool BigScore = false;
};

}  // namespace fc
