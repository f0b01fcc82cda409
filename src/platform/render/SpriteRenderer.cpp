#include "platform/render/SpriteRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace fc {
namespace {
constexpr int kMaxTiles = 4096;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Equal texts, compared inline eight bytes at a time: every drawer checks its sprite path once
// a frame, and a call into the library's memcmp cost more than the comparison.
bool SameText(const std::string& a, const std::string& b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char *p = a.data(), *q = b.data();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, q + i, 8);
    if (x != y) return false;
  }
  for (; i < n; ++i)
    if (p[i] != q[i]) return false;
  return true;
}
}  // namespace

void SpriteRenderer::Fields(FieldVisitor& v) {
  v("sprite", sprite);
  v("color", color);
  v("sortingOrder", sortingOrder);
  v("pixelsPerUnit", pixelsPerUnit);
  v("size", size);
  v("material", material);
  v.Optional("sharedMaterial", sharedMaterial);
}

void SpriteRenderer::OnEnable() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->AddDrawable(this);
}

void SpriteRenderer::OnDisable() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->RemoveDrawable(this);
}

Material* SpriteRenderer::GetMaterial() {
  if (sharedMaterial.component)
    if (SharedMaterial* shared = sharedMaterial.Get()) return &shared->material;
  if (material.path.empty()) return nullptr;
  if (material.path != fileMaterialPath_) {
    auto* r = GetEngine().GetService<Renderer>();
    fileMaterial_ = r ? r->Materials().Get(material.path) : nullptr;
    fileMaterialPath_ = material.path;
  }
  return fileMaterial_;
}

bool SpriteRenderer::Prepare(Renderer& renderer, const View& view, DrawItem& item) {
  Material* m = sharedMaterial.component || !material.path.empty() ? GetMaterial() : nullptr;
  if (!m && !material.path.empty()) return false;  // a broken material file draws nothing
  const std::string& path = m ? m->texture.path : sprite.path;
  const float ppu = std::max(m ? m->pixelsPerUnit : pixelsPerUnit, 1e-3f);
  const float scale = view.pixelsPerUnit / ppu;
  if (!SameText(path, texturePath_) || scale != textureScale_ || renderer.Textures().Generation() != textureGeneration_) {
    // A plain sprite learns its size without a raster: which raster it draws from waits for
    // its first draw, so a sprite hidden under the sky is never rasterised.
    texture_ = m ? renderer.Textures().GetTile(path, scale) : nullptr;
    const auto [naturalW, naturalH] = m ? std::pair{texture_ ? texture_->naturalWidth : 0.0f, texture_ ? texture_->naturalHeight : 0.0f}
                                        : renderer.Textures().NaturalSize(path);
    texturePath_ = path;
    textureScale_ = scale;
    textureGeneration_ = renderer.Textures().Generation();
    exact_ = nullptr;
    naturalSize_ = {naturalW / ppu, naturalH / ppu};
  }
  if (naturalSize_.x <= 0 || naturalSize_.y <= 0) return false;
  drawnSize_ = size.x > 0 && size.y > 0 ? size : naturalSize_;
  const WorldTransform w = FastWorld(Object());
  const Vec2 half{(std::abs(w.a) * drawnSize_.x + std::abs(w.c) * drawnSize_.y) * 0.5f,
                  (std::abs(w.b) * drawnSize_.x + std::abs(w.d) * drawnSize_.y) * 0.5f};
  if (!view.Sees(w.origin.XY(), half)) return false;
  drawn_ = nullptr;
  plain_ = !m;
  item.world = w;
  item.sortingOrder = sortingOrder;
  item.depth = w.origin.z;
  return true;
}

void SpriteRenderer::Draw(Renderer& renderer, const View& view, const DrawItem& item) {
  if (!Drawn(renderer, view, item.world)) return;
  if (Material* m = GetMaterial()) {
    DrawTiled(renderer, view, item, *m);
    return;
  }
  renderer.DrawWorldQuad(*drawn_, view, item.world, {0, 0}, drawnSize_, color);
}

const Texture* SpriteRenderer::Drawn(Renderer& renderer, const View& view, const WorldTransform& w) {
  if (!drawn_) drawn_ = plain_ ? Raster(renderer, view, w) : TileRaster(renderer, w);
  return drawn_;
}

const Texture* SpriteRenderer::Stepped(Renderer& renderer) {
  if (!texture_) texture_ = renderer.Textures().Get(texturePath_, textureScale_);
  return texture_;
}

const Texture* SpriteRenderer::Raster(Renderer& renderer, const View& view, const WorldTransform& w) {
  // Drawers whose scale moves keep the stepped rasters, which spare them a new raster each frame;
  // a turn leaves the size as it is (the character and the burgers spin at their own scale).
  constexpr float kOwnScale = 1e-4f;
  const float scaleX = std::sqrt(w.a * w.a + w.b * w.b), scaleY = std::sqrt(w.c * w.c + w.d * w.d);
  if (std::abs(scaleX - 1) > kOwnScale || std::abs(scaleY - 1) > kOwnScale || std::abs(w.a * w.c + w.b * w.d) > kOwnScale)
    return Stepped(renderer);
  return ExactRaster(renderer, static_cast<int>(std::lround(drawnSize_.x * view.pixelsPerUnit)),
                     static_cast<int>(std::lround(drawnSize_.y * view.pixelsPerUnit)));
}

const Texture* SpriteRenderer::TileRaster(Renderer& renderer, const WorldTransform& w) {
  if (!texture_ || w.b != 0 || w.c != 0) return texture_;
  // A tile keeps its size in the world, so on screen it is its natural size at the texture's scale.
  return ExactRaster(renderer, static_cast<int>(std::lround(texture_->naturalWidth * textureScale_)),
                     static_cast<int>(std::lround(texture_->naturalHeight * textureScale_)));
}

const Texture* SpriteRenderer::ExactRaster(Renderer& renderer, int width, int height) {
  if (texture_ && width == texture_->width && height == texture_->height) return texture_;
  if (!exact_ || width != exactWidth_ || height != exactHeight_) {
    exact_ = renderer.Textures().GetSized(texturePath_, width, height);
    exactWidth_ = width;
    exactHeight_ = height;
  }
  return exact_ ? exact_ : Stepped(renderer);
}

bool SpriteRenderer::CoversView(Renderer& renderer, const View& view, const DrawItem& item) {
  const WorldTransform& w = item.world;
  if (!plain_ || color.a < 1 || w.b != 0 || w.c != 0) return false;
  if (!Drawn(renderer, view, w) || !drawn_->opaque) return false;
  const Vec2 center = view.ToScreen(w.origin.XY());
  const float halfW = std::abs(w.a) * drawnSize_.x * view.pixelsPerUnit * 0.5f;
  const float halfH = std::abs(w.d) * drawnSize_.y * view.pixelsPerUnit * 0.5f;
  return center.x - halfW <= 0 && center.x + halfW >= view.width && center.y - halfH <= 0 &&
         center.y + halfH >= view.height;
}

void SpriteRenderer::DrawTiled(Renderer& renderer, const View& view, const DrawItem& item, const Material& m) {
  const WorldTransform& w = item.world;
  const float ppu = std::max(m.pixelsPerUnit, 1e-3f);
  const float scaleX = std::max(std::sqrt(w.a * w.a + w.b * w.b), 1e-6f);
  const float scaleY = std::max(std::sqrt(w.c * w.c + w.d * w.d), 1e-6f);
  // One tile keeps its size in the world however the drawer is scaled.
  const float tw = texture_->naturalWidth / ppu / scaleX, th = texture_->naturalHeight / ppu / scaleY;
  const float u0 = m.offset.x, u1 = u0 + drawnSize_.x / tw;
  const float v0 = m.offset.y, v1 = v0 + drawnSize_.y / th;
  const int ku0 = static_cast<int>(std::floor(u0)), ku1 = static_cast<int>(std::ceil(u1));
  const int kv0 = static_cast<int>(std::floor(v0)), kv1 = static_cast<int>(std::ceil(v1));
  if (static_cast<long>(ku1 - ku0) * (kv1 - kv0) > kMaxTiles) {
    LogOnce(LogLevel::Warning, fmt::format("\"{}\" would tile its material more than {} times; not drawn",
                                           Object().Path(), kMaxTiles));
    return;
  }
  const Color tint = Multiply(color, m.color);
  if (tint.a <= 0) return;
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const SDL_Color c{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
  static thread_local std::vector<SDL_Vertex> vertices;
  static thread_local std::vector<int> indices;
  vertices.clear();
  indices.clear();
  // The software renderer truncates a rectangle's corner and its size separately (and draws
  // triangles that form an upright rectangle as one), which left a pixel column or row out
  // between neighbouring tiles. Where the drawer's sides run along the target's, each tile
  // corner is rounded to a whole pixel from its own position instead, so that neighbours
  // round their shared edge alike and abut exactly.
  constexpr float kTilt = 1e-5f;  // a half or quarter turn leaves sines and cosines this near 0
  const bool alongTarget = (std::abs(w.b) <= kTilt * std::abs(w.a) && std::abs(w.c) <= kTilt * std::abs(w.d)) ||
                           (std::abs(w.a) <= kTilt * std::abs(w.b) && std::abs(w.d) <= kTilt * std::abs(w.c));
  auto screen = [&](float x, float y) {
    const Vec2 s = view.ToScreen(w.Apply({x, y}));
    return alongTarget ? Vec2{std::round(s.x), std::round(s.y)} : s;
  };
  auto corner = [&](float x, float y, float u, float v) {
    const Vec2 s = screen(x, y);
    vertices.push_back({{s.x, s.y}, c, {u, v}});
  };
  // Unturned drawers draw each tile as a plain copy, which the software renderer does far
  // faster than triangles.
  const bool unturned = w.b == 0 && w.c == 0;
  const float texW = static_cast<float>(drawn_->width), texH = static_cast<float>(drawn_->height);
  for (int ku = ku0; ku < ku1; ++ku) {
    const float ua = std::max(u0, static_cast<float>(ku)), ub = std::min(u1, static_cast<float>(ku + 1));
    if (ub <= ua) continue;
    const float xa = -drawnSize_.x * 0.5f + (ua - u0) * tw, xb = -drawnSize_.x * 0.5f + (ub - u0) * tw;
    for (int kv = kv0; kv < kv1; ++kv) {
      const float va = std::max(v0, static_cast<float>(kv)), vb = std::min(v1, static_cast<float>(kv + 1));
      if (vb <= va) continue;
      const float ya = -drawnSize_.y * 0.5f + (va - v0) * th, yb = -drawnSize_.y * 0.5f + (vb - v0) * th;
      // Texture rows run downwards while the tile's v runs up.
      if (unturned) {
        const int sx0 = static_cast<int>(std::lround((ua - ku) * texW)), sx1 = static_cast<int>(std::lround((ub - ku) * texW));
        const int sy0 = static_cast<int>(std::lround((1 - (vb - kv)) * texH));
        const int sy1 = static_cast<int>(std::lround((1 - (va - kv)) * texH));
        if (sx1 <= sx0 || sy1 <= sy0) continue;
        const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
        const Vec2 from = screen(xa, ya), to = screen(xb, yb);
        // Most of a wall's tiles lie above or below the view: SDL would clip each one away.
        if (std::max(from.x, to.x) <= 0 || std::min(from.x, to.x) >= view.width || std::max(from.y, to.y) <= 0 ||
            std::min(from.y, to.y) >= view.height)
          continue;
        renderer.DrawQuad(*drawn_, (from + to) * 0.5f, {to.x - from.x, 0}, {0, to.y - from.y}, tint, &src);
        continue;
      }
      const int base = static_cast<int>(vertices.size());
      corner(xa, yb, ua - ku, 1 - (vb - kv));
      corner(xb, yb, ub - ku, 1 - (vb - kv));
      corner(xb, ya, ub - ku, 1 - (va - kv));
      corner(xa, ya, ua - ku, 1 - (va - kv));
      for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
  }
  if (vertices.empty()) return;
  SDL_SetTextureColorMod(texture_->sdl, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture_->sdl, 255);
  SDL_SetTextureBlendMode(texture_->sdl, SDL_BLENDMODE_BLEND);
  renderer.DrawGeometry(texture_, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                        static_cast<int>(indices.size()));
}

}  // namespace fc
