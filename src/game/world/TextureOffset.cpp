/*
 * Computes the offset afresh from the clock instead of adding to the last one, so frame rate does
 * not affect it. Without a sprite renderer or material nothing happens.
 */
#include "game/world/TextureOffset.h"

#include "platform/core/Clock.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace fc {

void SetTextureOffset(Component& scroller, Vec2 speed) {
  auto* drawer = scroller.Object().Get<SpriteRenderer>();
  Material* material = drawer ? drawer->GetMaterial() : nullptr;
  if (!material) return;
  const auto t = static_cast<float>(scroller.Time().time);
  material->SetOffset({t * speed.x * 0.5f, t * speed.y});
}

}  // namespace fc
