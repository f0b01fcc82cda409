#pragma once
// A bird's dropping: it falls as its template makes it, and a kill area clears it away.
#include "platform/core/Component.h"

namespace fc {

class BirdShit : public Component {
 public:
  FC_COMPONENT(BirdShit)
  void OnTriggerEnter(const Contact& contact) override;
};

}  // namespace fc
