/*
 * Draws an object's text as a quad in the world. Enabling registers the label with the renderer
 * and disabling removes it. Prepare fetches the texture, works out its size and offset in world
 * units and skips labels outside the view. Draw reuses those results unchecked, so it needs a
 * preceding Prepare that returned true and a cache entry still held.
 */
#include "platform/render/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace fc {

void TextLabel::Fields(FieldVisitor& v) {
  v("text", text);
  v("fontSize", fontSize, FloatRange{0, kMaxFontSize});
  v("color", color);
  v("alignment", alignment);
  v("bold", bold);
  v("sortingOrder", sortingOrder);
  v("outline", outline, FloatRange{0, kMaxOutline});
  v("outlineColor", outlineColor);
}

const MessageTable& TextLabel::Messages() const {
  static const MessageTable t = MessageTable(&Component::Messages()).On("SetText", &TextLabel::SetText);
  return t;
}

void TextLabel::OnEnable() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->AddDrawable(this);
}

void TextLabel::OnDisable() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->RemoveDrawable(this);
}

bool TextLabel::Prepare(Renderer& renderer, const View& view, DrawItem& item) {
  if (text.empty() || fontSize <= 0 || color.a <= 0) return false;
  // While the view zooms, the text keeps the scale it was last rendered at and is drawn scaled:
  // rendered at every frame's size, a floor label passing through a jet's zoom left some seventy
  // textures behind.
  if (!renderer.Textures().Zooming() || renderedAt_ <= 0) renderedAt_ = view.pixelsPerUnit;
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * renderedAt_)));
  style.bold = bold;
  style.align = ParseTextAlign(alignment);
  // A thin rim is kept visible: 0.004 units at 100 pixels per unit rounds to 0 and is raised to 1.
  style.outline = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * renderedAt_))) : 0;
  texture_ = renderer.Texts().Get(text, style);
  if (!texture_) return false;
  size_ = {texture_->width / renderedAt_, texture_->height / renderedAt_};
  // Placed by its glyphs; the rim spills over.
  const float glyphs = size_.x - 2 * static_cast<float>(texture_->padding) / renderedAt_;
  // The offset moves the quad's centre, so left-aligned glyphs 2 units wide shift by 1 to start at
  // the object.
  offsetX_ = style.align == TextAlign::Left ? glyphs * 0.5f : style.align == TextAlign::Right ? -glyphs * 0.5f : 0;
  item.world = FastWorld(Object());
  const WorldTransform& w = item.world;
  const Vec2 middle = w.Apply({offsetX_, 0});
  // Half extents of the box round the turned, scaled quad: 4 by 1 at a quarter turn gives 0.5 by
  // 2.
  const Vec2 half{(std::abs(w.a) * size_.x + std::abs(w.c) * size_.y) * 0.5f,
                  (std::abs(w.b) * size_.x + std::abs(w.d) * size_.y) * 0.5f};
  if (!view.Sees(middle, half)) return false;
  item.sortingOrder = sortingOrder;
  item.depth = w.origin.z;
  return true;
}

void TextLabel::Draw(Renderer& renderer, const View& view, const DrawItem& item) {
  if (texture_->outline.sdl) {
    Color rim = outlineColor;
    // The rim fades with the label: both alphas at 0.5 give 0.25.
    rim.a *= color.a;
    renderer.DrawWorldQuad(texture_->outline, view, item.world, {offsetX_, 0}, size_, rim);
  }
  renderer.DrawWorldQuad(*texture_, view, item.world, {offsetX_, 0}, size_, color);
}

}  // namespace fc
