/*
 * Keeps one render-target texture per TintedCopy and redraws it through Tint whenever a frame's
 * first tint differs from the one it holds. A null result leaves the tinting to the caller's own
 * draw.
 */
#include "platform/render/TintedCopy.h"

#include "platform/core/Log.h"
#include "platform/render/TextureCache.h"

namespace fc {
namespace {
Uint32 Packed(SDL_Color c) {
  // Red ends up in the top byte, so {255, 128, 0, 255} packs to 0xff8000ff.
  return static_cast<Uint32>(c.r) << 24 | static_cast<Uint32>(c.g) << 16 | static_cast<Uint32>(c.b) << 8 | c.a;
}

// Copies the tinted source over every pixel of `copy`, alpha included.
bool Tint(SDL_Renderer* renderer, SDL_Texture* source, SDL_Texture* copy, SDL_Color tint) {
  // Read before the switch, since these queries describe whichever target is current.
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  SDL_Rect viewport, clip;
  SDL_RenderGetViewport(renderer, &viewport);
  const bool clipped = SDL_RenderIsClipEnabled(renderer);
  SDL_RenderGetClipRect(renderer, &clip);
  bool done = false;
  if (SDL_SetRenderTarget(renderer, copy) == 0) {
    SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(source, tint.a);
    // Without blending the old tint's pixels are overwritten, so no clear is needed. The source
    // keeps this blend mode and modulation afterwards.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    done = SDL_RenderCopy(renderer, source, nullptr, nullptr) == 0;
  }
  SDL_SetRenderTarget(renderer, target);
  SDL_RenderSetViewport(renderer, &viewport);
  // Null turns clipping off; passing the rectangle regardless would enable clipping that was off.
  SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
  return done;
}
}  // namespace

SDL_Texture* TintedCopyOf(SDL_Renderer* renderer, SDL_Texture* source, int width, int height, TintedCopy& copy,
                          SDL_Color tint, uint64_t frame) {
  const Uint32 packed = Packed(tint);
  if (copy.frame != frame) {
    copy.frame = frame;
    copy.frameTint = packed;
  }
  // If red then blue are drawn in frame 7, blue gets null here; blue drawn first in frame 8
  // retints the same texture.
  if (packed != copy.frameTint || copy.refused) return nullptr;
  if (copy.sdl && copy.tint == packed) return copy.sdl;
  if (!copy.sdl) {
    copy.sdl = SDL_CreateTexture(renderer, kFramePixelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (copy.sdl) {
      SDL_SetTextureBlendMode(copy.sdl, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(copy.sdl, SDL_ScaleModeLinear);
    }
  }
  if (!copy.sdl || !Tint(renderer, source, copy.sdl, tint)) {
    LogOnce(LogLevel::Warning, fmt::format("no tinted copy of a texture, drawn tinted instead: {}", SDL_GetError()));
    DestroyTintedCopy(copy);
    copy.refused = true;
    return nullptr;
  }
  copy.tint = packed;
  return copy.sdl;
}

void DestroyTintedCopy(TintedCopy& copy) {
  if (copy.sdl) SDL_DestroyTexture(copy.sdl);
  copy.sdl = nullptr;
}

}  // namespace fc
