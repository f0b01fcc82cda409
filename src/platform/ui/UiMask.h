#pragma once
// Shows its object's children only inside its own rectangle: a window onto a strip that scrolls
// (the shop's characters, the gift machine's reel). What lies outside is neither drawn nor
// pressable. Masks inside masks show the overlap of the two.
#include "platform/core/Component.h"

namespace fc {

class UiMask : public Component {
 public:
  FC_COMPONENT(UiMask)
};

}  // namespace fc
