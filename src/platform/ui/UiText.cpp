/*
 * Draws a string as a texture from the renderer's text cache, placed in a rectangle by its glyphs,
 * with the outline beneath. Lay chooses the font size, shrinking towards minFontSize when that is
 * in use, and LayAt fetches the texture and aligns it. GlyphBox and DrawUi both go through Lay, so
 * what is measured is what is drawn. The size found is kept in fittedSize_ with the inputs it was
 * found for in fittedFor_, which spares later frames the search.
 */
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"

namespace fc {

void UiText::Fields(FieldVisitor& v) {
  v("text", text);
  v("fontSize", fontSize, FloatRange{0, kMaxFontSize});
  v("minFontSize", minFontSize, FloatRange{0, kMaxFontSize});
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

namespace {
// The ink box is counted in unscaled texture pixels from the corner of the glyph block, so it is
// scaled before being added.
PixelRect Ink(const PixelRect& lines, const TextTexture& t, Vec2 scale) {
  return {lines.x + static_cast<float>(t.ink.x0) * scale.x, lines.y + static_cast<float>(t.ink.y0) * scale.y,
          static_cast<float>(t.ink.x1 - t.ink.x0) * scale.x, static_cast<float>(t.ink.y1 - t.ink.y0) * scale.y};
}
// The sign is dropped, so a mirrored object still shows readable text. The floor keeps LayAt from
// dividing by zero when a panel is scaled to nothing.
Vec2 Magnitude(Vec2 scale) { return {std::max(std::abs(scale.x), 1e-3f), std::max(std::abs(scale.y), 1e-3f)}; }
}  // namespace

// Lines beyond those the text asks for come from wrapping, and without a space a wrap must split a
// word. "PLAY" on 2 lines is broken, as 2 > 0 + 1; "PLAY NOW" on 2 lines is not reported.
bool UiText::BreaksAWord(const TextTexture& laid) const {
  const auto breaks = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return laid.lines > breaks + 1 && text.find(' ') == std::string::npos;
}

std::optional<UiText::Laid> UiText::Lay(Renderer& renderer, const PixelRect& rect, float pixelScale, Vec2 scale) {
  if (text.empty() || fontSize <= 0) return std::nullopt;
  // Shrinking is off unless minFontSize lies above zero and below fontSize.
  if (minFontSize <= 0 || minFontSize >= fontSize) return LayAt(fontSize, renderer, rect, pixelScale, scale);
  const Fitted now{text, fontSize, minFontSize, rect.w, rect.h, pixelScale};
  if (now == fittedFor_) return LayAt(fittedSize_, renderer, rect, pixelScale, scale);
  // One canvas pixel at a time, down to the smallest size, which is kept even when it does not fit.
  float size = fontSize;
  // From 40 with a minimum of 37.5 the sizes tried are 40, 39 and 38; 37 would fall below the
  // minimum.
  std::optional<Laid> laid = LayAt(size, renderer, rect, pixelScale, scale);
  // Its lines, as tall as the font makes them, and its glyphs' width: a line wrapped in two fits
  // no better for being of digits, which leave the second line's lower part empty.
  const auto fits = [&] {
    const PixelRect ink = Ink(laid->glyphs, *laid->texture, Magnitude(scale));
    return ink.w <= rect.w + 0.5f && laid->glyphs.h <= rect.h + 0.5f && !BreaksAWord(*laid->texture);
  };
  while (laid && !fits() && size - 1 >= minFontSize) laid = LayAt(--size, renderer, rect, pixelScale, scale);
  // Kept even when the last size did not fit, or a text too long would be searched again each
  // frame.
  fittedFor_ = now;
  fittedSize_ = size;
  return laid;
}

std::optional<UiText::Laid> UiText::LayAt(float size, Renderer& renderer, const PixelRect& rect, float pixelScale,
                                          Vec2 scale) {
  const auto [sx, sy] = Magnitude(scale);
  TextStyle style;
  // The object's scale is left out and stretches the finished texture instead, so a pulse does not
  // ask for a new raster at each step.
  style.pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelScale)));
  style.bold = bold;
  style.align = ParseTextAlign(alignment);
  // Wrapped at the unscaled width, so that a pulsing scale does not re-wrap the lines.
  style.wrapWidth = std::max(1, static_cast<int>(rect.w / sx));
  // Any outline above zero gets at least one pixel: 0.4 at a pixelScale of 0.5 would otherwise
  // round to none.
  style.outline = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * pixelScale))) : 0;
  const TextTexture* t = renderer.Texts().Get(text, style);
  if (!t) return std::nullopt;
  // Placed by its glyphs; the rim spills over the rectangle's edges.
  const float pad = static_cast<float>(t->padding);
  // The padding is taken off both sides: a texture 110 wide with padding 5 at scale 2 gives glyphs
  // 200 wide.
  const float w = (t->width - 2 * pad) * sx, h = (t->height - 2 * pad) * sy;
  float x = rect.x + (rect.w - w) * 0.5f;
  if (style.align == TextAlign::Left) x = rect.x;
  if (style.align == TextAlign::Right) x = rect.x + rect.w - w;
  // Centred unless told otherwise, so an unknown verticalAlignment is centred too.
  float y = rect.y + (rect.h - h) * 0.5f;
  if (verticalAlignment == "top") y = rect.y;
  if (verticalAlignment == "bottom") y = rect.y + rect.h - h;
  return Laid{t, {x, y, w, h}};
}

// Ignores the colour, so fully transparent text still has a box.
std::optional<UiText::Box> UiText::GlyphBox(Renderer& renderer, const PixelRect& rect, float pixelScale, Vec2 scale) {
  const std::optional<Laid> laid = Lay(renderer, rect, pixelScale, scale);
  if (!laid) return std::nullopt;
  return Box{Ink(laid->glyphs, *laid->texture, Magnitude(scale)), laid->glyphs, BreaksAWord(*laid->texture)};
}

void UiText::DrawUi(Renderer& renderer, const PixelRect& rect, float pixelScale, Vec2 scale) {
  if (color.a <= 0) return;
  const std::optional<Laid> laid = Lay(renderer, rect, pixelScale, scale);
  if (!laid) return;
  const TextTexture& t = *laid->texture;
  const PixelRect& g = laid->glyphs;
  const Vec2 s = Magnitude(scale);
  const Vec2 centre{g.x + g.w * 0.5f, g.y + g.h * 0.5f};
  // The quad spans the whole texture, padding included. The padding is equal on opposite sides, so
  // centring it on the glyph block puts the glyphs where LayAt placed them. Up is negative because
  // target y runs down.
  const Vec2 xAxis{t.width * s.x, 0}, upAxis{0, -t.height * s.y};
  if (t.outline.sdl) {
    Color rim = outlineColor;
    // The rim fades with the letters: 0.8 under a text at 0.5 is drawn at 0.4.
    rim.a *= color.a;
    renderer.DrawQuad(t.outline, centre, xAxis, upAxis, rim);
  }
  renderer.DrawQuad(t, centre, xAxis, upAxis, color);
}

}  // namespace fc
