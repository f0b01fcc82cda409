#include "platform/render/ScreenOverlay.h"

#include <cmath>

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
  // Rasterised at the view's own size, so the edges stay crisp at any window size and each part
  // is a plain copy.
  texture_ = renderer.Textures().GetSized(sprite.path, static_cast<int>(std::lround(view.width)),
                                          static_cast<int>(std::lround(view.height)));
  if (!texture_) return false;
  item.world = FastWorld(Object());
  item.sortingOrder = sortingOrder;
  item.depth = item.world.origin.z;
  return true;
}

void ScreenOverlay::Draw(Renderer& renderer, const View& view, const DrawItem&) {
  // At the view's size the renderer copies only the parts where the picture shows: the clear
  // middle of a filter costs nothing.
  renderer.DrawQuad(*texture_, {view.width * 0.5f, view.height * 0.5f}, {view.width, 0}, {0, -view.height}, color);
}

}  // namespace fc
