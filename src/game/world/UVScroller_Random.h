#pragma once
// Jitters the texture of the material its object is drawn with: every frame a fresh random
// speed within +-scrollSpeed, times the game clock, so the jitter widens as the run goes on.
#include "platform/core/Component.h"

namespace fc {

class UVScroller_Random : public Component {
 public:
  FC_COMPONENT(UVScroller_Random)

  Vec2 scrollSpeed;

  void Fields(FieldVisitor& v) override { v("scrollSpeed", scrollSpeed); }
  void Update() override;
};

}  // namespace fc
