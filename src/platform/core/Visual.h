#pragma once
// Drawers that an animation player may recolour or give another sprite frame (sprite drawers,
// UI images, text labels) implement this, so animation need not know each drawer's class.
#include <string>

#include "platform/core/Math.h"

namespace fc {

class AnimatedVisual {
 public:
  virtual ~AnimatedVisual() = default;
  virtual Color VisualColor() const = 0;
  virtual void SetVisualColor(Color color) = 0;
  // A sprite file under assets/; drawers without sprites ignore it.
  virtual void SetVisualSprite(const std::string& assetPath) = 0;
};

}  // namespace fc
