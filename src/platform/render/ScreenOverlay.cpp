#include "platform/render/ScreenOverlay.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace fc {

void ScreenOverlay::Fields(FieldVisitor& v) {
  v("sprite", sprite);
  v("color", color);
  v("sortingOrder", sortingOrder);
}

void ScreenOverlay::OnEnable() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->AddDrawable(this);
}

void ScreenOverlay::OnDisable() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->RemoveDrawable(this);
}

bool ScreenOverlay::Prepare(Renderer& renderer, const View& view, DrawItem& item) {
  if (color.a <= 0) return false;
  const Texture* natural = renderer.Textures().Get(sprite.path, 1);
  if (!natural) return false;
  // Rasterised at the target's own size, so the edges stay crisp at any window size.
  texture_ = renderer.Textures().Get(sprite.path, view.width / std::max(natural->naturalWidth, 1.0f));
  if (!texture_) return false;
  item.world = FastWorld(Object());
  item.sortingOrder = sortingOrder;
  item.depth = item.world.origin.z;
  return true;
}

void ScreenOverlay::Draw(Renderer& renderer, const View& view, const DrawItem&) {
  renderer.DrawQuad(*texture_, {view.width * 0.5f, view.height * 0.5f}, {view.width, 0}, {0, -view.height}, color);
}

}  // namespace fc
