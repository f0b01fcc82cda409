/*
 * Draws a new speed for each axis every frame and hands it to SetTextureOffset, which multiplies
 * it by the clock.
 */
#include "game/world/UVScroller_Random.h"

#include "game/world/TextureOffset.h"
#include "platform/core/Engine.h"

namespace fc {

void UVScroller_Random::Update() {
  Random& rng = GetEngine().Rng();
  const Vec2 speed{rng.Range(-scrollSpeed.x, scrollSpeed.x), rng.Range(-scrollSpeed.y, scrollSpeed.y)};
  SetTextureOffset(*this, speed);
}

}  // namespace fc
