/*
 * Keeps ready-made copies of a texture for the renderer: one in the frame's first tint, and
 * several stretched to the size they are drawn at. Both kinds are filled by CopyInto, which
 * switches the render target through DrawingInto and puts it back on return. A null result means
 * there is no copy for this draw.
 */
#include "platform/render/TextureCopies.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/TextureCache.h"

namespace fc {
namespace {
// Enough for every tile size of a wall and the part tiles at its ends; a copy past this size
// costs more memory than its stretch costs time.
constexpr size_t kMaxStretches = 8;
constexpr int kMaxStretchedPixels = 1024 * 1024;

// Red ends up in the top byte and alpha in the lowest: {255, 128, 0, 255} gives 0xff8000ff, and
// opaque white equals kUntinted.
Uint32 Packed(SDL_Color c) {
  return static_cast<Uint32>(c.r) << 24 | static_cast<Uint32>(c.g) << 16 | static_cast<Uint32>(c.b) << 8 | c.a;
}

SDL_Texture* NewCopy(SDL_Renderer* renderer, int width, int height) {
  SDL_Texture* copy = SDL_CreateTexture(renderer, kFramePixelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
  if (copy) {
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  }
  return copy;
}

}  // namespace

// Viewport and clip are read before the switch, because changing the target changes them.
DrawingInto::DrawingInto(SDL_Renderer* renderer, SDL_Texture* texture)
    : renderer_(renderer), target_(SDL_GetRenderTarget(renderer)), clipped_(SDL_RenderIsClipEnabled(renderer)) {
  SDL_RenderGetViewport(renderer, &viewport_);
  SDL_RenderGetClipRect(renderer, &clip_);
  switched_ = SDL_SetRenderTarget(renderer, texture) == 0;
}

// The target goes back first, since viewport and clip apply to whichever target is current.
DrawingInto::~DrawingInto() {
  SDL_SetRenderTarget(renderer_, target_);
  SDL_RenderSetViewport(renderer_, &viewport_);
  SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
}

bool CopyInto(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect* from, SDL_Texture* copy, SDL_Color tint) {
  const DrawingInto drawing(renderer, copy);
  if (!drawing.Switched()) return false;
  SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(source, tint.a);
  // Without blending, the source's alpha replaces what the copy held, so a reused copy shows
  // nothing of its old tint. The mods and blend mode stay set on `source`.
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  return SDL_RenderCopy(renderer, source, from, nullptr) == 0;
}

SDL_Texture* TextureCopies::Tinted(SDL_Renderer* renderer, SDL_Texture* source, int width, int height, SDL_Color tint,
                                   uint64_t frame) {
  const Uint32 packed = Packed(tint);
  if (tintFrame_ != frame) {
    tintFrame_ = frame;
    frameTint_ = packed;
  }
  // A second tint in the same frame gets null, so it cannot overwrite the copy the first one uses.
  if (packed != frameTint_ || tintRefused_) return nullptr;
  if (tinted_ && tint_ == packed) return tinted_;
  if (!tinted_) tinted_ = NewCopy(renderer, width, height);
  if (!tinted_ || !CopyInto(renderer, source, nullptr, tinted_, tint)) {
    LogOnce(LogLevel::Warning, fmt::format("no tinted copy of a texture, drawn tinted instead: {}", SDL_GetError()));
    if (tinted_) SDL_DestroyTexture(tinted_);
    tinted_ = nullptr;
    tintRefused_ = true;
    return nullptr;
  }
  tint_ = packed;
  return tinted_;
}

SDL_Texture* TextureCopies::Stretched(SDL_Renderer* renderer, SDL_Texture* source, Uint32 sourceTint,
                                      const SDL_Rect& from, int width, int height, uint64_t frame) {
  if (width <= 0 || height <= 0 || width * height > kMaxStretchedPixels) return nullptr;
  const auto it = std::find_if(stretches_.begin(), stretches_.end(), [&](const Stretch& s) {
    return s.source == source && s.sourceTint == sourceTint && SDL_RectEquals(&s.from, &from) && s.width == width &&
           s.height == height;
  });
  if (it == stretches_.end()) {
    // The stretch asked for longest ago makes room, so the list never exceeds kMaxStretches.
    if (stretches_.size() == kMaxStretches) {
      const auto oldest = std::min_element(stretches_.begin(), stretches_.end(),
                                           [](const Stretch& a, const Stretch& b) { return a.asked < b.asked; });
      if (oldest->sdl) SDL_DestroyTexture(oldest->sdl);
      stretches_.erase(oldest);
    }
    stretches_.push_back({source, sourceTint, from, width, height, frame, nullptr});
    return nullptr;
  }
  const uint64_t before = std::exchange(it->asked, frame);
  // Last asked in frame 10, a stretch is made in frame 10 or 11, but in 12 it only renews its
  // stamp.
  if (!it->sdl && before + 1 >= frame) {
    it->sdl = NewCopy(renderer, width, height);
    // White leaves the colours alone, as `source` already carries its tint. After a failure the
    // entry stays, so a later ask can try again.
    if (it->sdl && !CopyInto(renderer, source, &from, it->sdl, {255, 255, 255, 255})) {
      SDL_DestroyTexture(it->sdl);
      it->sdl = nullptr;
    }
  }
  return it->sdl;
}

size_t TextureCopies::Bytes() const {
  size_t bytes = TextureBytes(tinted_);
  for (const Stretch& s : stretches_) bytes += TextureBytes(s.sdl);
  return bytes;
}

void TextureCopies::Destroy() {
  if (tinted_) SDL_DestroyTexture(tinted_);
  tinted_ = nullptr;
  for (const Stretch& s : stretches_)
    if (s.sdl) SDL_DestroyTexture(s.sdl);
  stretches_.clear();
}

}  // namespace fc
