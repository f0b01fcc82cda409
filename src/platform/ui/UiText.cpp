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
}

const MessageTable& UiText::Messages() const {
  static const MessageTable t = MessageTable(&Component::Messages()).On("SetText", &UiText::SetText);
  return t;
}

void UiText::DrawUi(Renderer& renderer, const PixelRect& rect, float pixelScale, Vec2 scale) {
  if (text.empty() || color.a <= 0 || fontSize <= 0) return;
  const float sx = std::max(std::abs(scale.x), 1e-3f), sy = std::max(std::abs(scale.y), 1e-3f);
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
  style.bold = bold;
  style.align = ParseTextAlign(alignment);
  // Wrapped at the unscaled width, so that a pulsing scale does not re-wrap the lines.
  style.wrapWidth = std::max(1, static_cast<int>(rect.w / sx));
  const Texture* t = renderer.Texts().Get(text, style);
  if (!t) return;
  const float w = t->width * sx, h = t->height * sy;
  float x = rect.x + (rect.w - w) * 0.5f;
  if (style.align == TextAlign::Left) x = rect.x;
  if (style.align == TextAlign::Right) x = rect.x + rect.w - w;
  float y = rect.y + (rect.h - h) * 0.5f;
  if (verticalAlignment == "top") y = rect.y;
  if (verticalAlignment == "bottom") y = rect.y + rect.h - h;
  renderer.DrawQuad(*t, {x + w * 0.5f, y + h * 0.5f}, {w, 0}, {0, -h}, color);
}

}  // namespace fc
