#pragma once
// The magnet area around the character: small burgers that enter it are pulled to the
// character, one pull per burger, until something (normally the character) removes them.
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class Magnet : public Component {
 public:
  FC_COMPONENT(Magnet)
  ObjectRef _Player;
  float smoothTime = 1;  // fraction of the remaining way a pulled burger covers each frame

  void Fields(FieldVisitor& v) override;
  void OnTriggerEnter(const Contact& contact) override;
  virtual Sequence GoBurgar(ObjectRef burger);
};

}  // namespace fc
