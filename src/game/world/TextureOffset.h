#pragma once
// What both texture scrollers do with their speed: offset the main texture of the material
// their object is drawn with by (clock x speed.x x 0.5, clock x speed.y).
#include "platform/core/Component.h"

namespace fc {

void SetTextureOffset(Component& scroller, Vec2 speed);

}  // namespace fc
