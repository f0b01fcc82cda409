#include "platform/ui/UiImage.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"

namespace fc {
namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

SDL_Color ToSdl(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The sector from the top, clockwise, through `amount` of a full turn, as a triangle fan over
// the rectangle. Angles are taken in the image's own square, so 45 degrees is a corner.
void DrawRadial(Renderer& renderer, const Texture* texture, const SDL_FRect& r, Color color, float amount) {
  const float end = amount * 360.0f;
  std::vector<SDL_FPoint> rim;  // in [-1, 1]^2, y down
  auto at = [](float degrees) {
    const float a = degrees * kDegToRad;
    const float x = std::sin(a), y = -std::cos(a);
    const float m = std::max(std::abs(x), std::abs(y));
    return SDL_FPoint{x / m, y / m};
  };
  rim.push_back({0, -1});
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
    if (corner < end) rim.push_back(at(corner));
  rim.push_back(at(end));
  const SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> v;
  auto vertex = [&](SDL_FPoint p) {
    const float u = (p.x + 1) * 0.5f, w = (p.y + 1) * 0.5f;
    v.push_back({{r.x + u * r.w, r.y + w * r.h}, c, {u, w}});
  };
  vertex({0, 0});
  for (const SDL_FPoint& p : rim) vertex(p);
  std::vector<int> indices;
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  if (texture) {
    SDL_SetTextureColorMod(texture->sdl, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture->sdl, 255);
    SDL_SetTextureBlendMode(texture->sdl, SDL_BLENDMODE_BLEND);
  } else {
    SDL_SetRenderDrawBlendMode(renderer.Sdl(), SDL_BLENDMODE_BLEND);
  }
  renderer.DrawGeometry(texture, v.data(), static_cast<int>(v.size()), indices.data(),
                        static_cast<int>(indices.size()));
}
}  // namespace

void UiImage::Fields(FieldVisitor& v) {
  v("sprite", sprite);
  v("color", color);
  v("fillMethod", fillMethod);
  v("fillAmount", fillAmount);
  v("preserveAspect", preserveAspect);
}

const MessageTable& UiImage::Messages() const {
  static const MessageTable t = MessageTable(&Component::Messages())
                                    .On("SetSprite", &UiImage::SetSprite)
                                    .On("SetFillAmount", &UiImage::SetFillAmount);
  return t;
}

void UiImage::DrawUi(Renderer& renderer, const PixelRect& rect, Vec2 scale) {
  if (fillMethod != "none" && fillMethod != "horizontal" && fillMethod != "radial360")
    LogOnce(LogLevel::Warning, fmt::format("\"{}\": UiImage fillMethod \"{}\" is not none, horizontal or radial360; "
                                           "drawn unfilled", Object().Path(), fillMethod));
  const Color c = Multiply(color, tint_);
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (c.a <= 0 || rect.w <= 0 || rect.h <= 0 || (fillMethod != "none" && amount <= 0)) return;
  const Texture* texture = nullptr;
  SDL_FRect dst{rect.x, rect.y, rect.w, rect.h};
  if (!sprite.path.empty()) {
    const auto [naturalW, naturalH] = renderer.Textures().NaturalSize(sprite.path);
    if (naturalW <= 0 || naturalH <= 0) return;  // logged by the cache
    if (preserveAspect) {
      const float k = std::min(rect.w / naturalW, rect.h / naturalH);
      dst = {rect.x + (rect.w - naturalW * k) * 0.5f, rect.y + (rect.h - naturalH * k) * 0.5f, naturalW * k, naturalH * k};
    }
    const float sx = std::abs(scale.x), sy = std::abs(scale.y);
    if (sx == 1 && sy == 1) {
      // A raster of the drawn size is copied, not filtered each frame.
      const SDL_FRect whole = dst;
      dst.w = std::max(1.0f, std::round(whole.w));
      dst.h = std::max(1.0f, std::round(whole.h));
      dst.x = whole.x + (whole.w - dst.w) * 0.5f;
      dst.y = whole.y + (whole.h - dst.h) * 0.5f;
      texture = renderer.Textures().GetSized(sprite.path, static_cast<int>(dst.w), static_cast<int>(dst.h));
    } else if (sx <= 1 && sy <= 1 && sx > 0 && sy > 0) {
      // Shrunk, as a panel is while it scales in: its raster at full size, filtered down. A raster
      // at each step of the growth would hold a few screens of pixels and stall the frame that
      // makes each.
      texture = renderer.Textures().GetSized(sprite.path, static_cast<int>(std::lround(dst.w / sx)),
                                             static_cast<int>(std::lround(dst.h / sy)));
    } else {
      // Grown, the stepped raster: a new one each frame would be dearer than filtering.
      texture = renderer.Textures().Get(sprite.path, std::max(dst.w / naturalW, dst.h / naturalH));
    }
    if (!texture) return;
  }
  if (fillMethod == "radial360" && amount < 1) {
    DrawRadial(renderer, texture, dst, c, amount);
    return;
  }
  SDL_Rect src{0, 0, texture ? texture->width : 0, texture ? texture->height : 0};
  if (fillMethod == "horizontal" && amount < 1) {
    dst.w *= amount;
    src.w = std::max(1, static_cast<int>(std::lround(src.w * amount)));
  }
  if (!texture) {
    renderer.FillRect(dst, c);
    return;
  }
  renderer.DrawQuad(*texture, {dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f}, {dst.w, 0}, {0, -dst.h}, c, &src);
}

}  // namespace fc
