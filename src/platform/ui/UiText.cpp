#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"

namespace fc {

void UiText::Fields(FieldVisitor& v) {
  v("text", text);
  v("fontSize", fontSize, FloatRange{0, kMaxFontSize});
  v("color", color);
  v("alignment", alignment);
  v("verticalAlignment", verticalAlignment);
  v("bold", bold);
  v("outline", outline, FloatRange{0, kMaxOutline});
  v("outlineColor", outlineColor);
}

const MessageTable& UiText::Messages() const {
  static const MessageTable t = MessageTable(&Component::Messages()).On("SetText", &UiText::SetText);
  return t;
}

std::optional<UiText::Laid> UiText::Lay(Renderer& renderer, const PixelRect& rect, float pixelScale, Vec2 scale) {
  if (text.empty() || fontSize <= 0) return std::nullopt;
  const float sx = std::max(std::abs(scale.x), 1e-3f), sy = std::max(std::abs(scale.y), 1e-3f);
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
  style.bold = bold;
  style.align = ParseTextAlign(alignment);
  // Wrapped at the unscaled width, so that a pulsing scale does not re-wrap the lines.
  style.wrapWidth = std::max(1, static_cast<int>(rect.w / sx));
  style.outline = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * pixelScale))) : 0;
  const TextTexture* t = renderer.Texts().Get(text, style);
  if (!t) return std::nullopt;
  // Placed by its glyphs; the rim spills over the rectangle's edges.
  const float pad = static_cast<float>(t->padding);
  const float w = (t->width - 2 * pad) * sx, h = (t->height - 2 * pad) * sy;
  float x = rect.x + (rect.w - w) * 0.5f;
  if (style.align == TextAlign::Left) x = rect.x;
  if (style.align == TextAlign::Right) x = rect.x + rect.w - w;
  float y = rect.y + (rect.h - h) * 0.5f;
  if (verticalAlignment == "top") y = rect.y;
  if (verticalAlignment == "bottom") y = rect.y + rect.h - h;
  return Laid{t, {x, y, w, h}};
}

std::optional<PixelRect> UiText::GlyphBox(Renderer& renderer, const PixelRect& rect, float pixelScale, Vec2 scale) {
  const std::optional<Laid> laid = Lay(renderer, rect, pixelScale, scale);
  return laid ? std::optional(laid->glyphs) : std::nullopt;
}

void UiText::DrawUi(Renderer& renderer, const PixelRect& rect, float pixelScale, Vec2 scale) {
  if (color.a <= 0) return;
  const std::optional<Laid> laid = Lay(renderer, rect, pixelScale, scale);
  if (!laid) return;
  const TextTexture& t = *laid->texture;
  const PixelRect& g = laid->glyphs;
  const float sx = std::max(std::abs(scale.x), 1e-3f), sy = std::max(std::abs(scale.y), 1e-3f);
  const Vec2 centre{g.x + g.w * 0.5f, g.y + g.h * 0.5f};
  const Vec2 xAxis{t.width * sx, 0}, upAxis{0, -t.height * sy};
  if (t.outline.sdl) {
    Color rim = outlineColor;
    rim.a *= color.a;
    renderer.DrawQuad(t.outline, centre, xAxis, upAxis, rim);
  }
  renderer.DrawQuad(t, centre, xAxis, upAxis, color);
}

}  // namespace fc
