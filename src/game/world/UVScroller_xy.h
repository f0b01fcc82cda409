#pragma once
// Scrolls the texture of the material its object is drawn with, steadily with the game clock
// (the horizontal term at half speed).
#include "platform/core/Component.h"

namespace fc {

class UVScroller_xy : public Component {
 public:
  FC_COMPONENT(UVScroller_xy)

  Vec2 scrollSpeed;

  void Fields(FieldVisitor& v) override { v("scrollSpeed", scrollSpeed); }
  void Update() override;
};

}  // namespace fc
