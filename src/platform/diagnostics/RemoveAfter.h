#pragma once
// Removes its own object a set time after it starts: for effects and labels that clean up after
// themselves.
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class RemoveAfter : public Component {
 public:
  FC_COMPONENT(RemoveAfter)
  float seconds = 1;

  void Fields(FieldVisitor& v) override { v("seconds", seconds); }
  const MessageTable& Messages() const override;
  void Start() override;
  // Starts the countdown again with a new length.
  void Restart(float newSeconds);

 private:
  Sequence Countdown();
  SequenceId countdown_;
};

}  // namespace fc
