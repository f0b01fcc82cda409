#pragma once
// A texture drawn in a tint gets a copy with that tint multiplied in: SDL's software renderer
// tints while it blends at several times the cost of a plain blend, and tinting a copy first
// costs about half of that, so even a tint that changes every frame (a fade) gains. Only the
// first tint a texture is drawn in each frame is copied, the others are drawn tinted, so that
// what a frame shows depends on that frame's draws alone.
#include <SDL2/SDL.h>

#include <cstdint>

namespace fc {

struct TintedCopy {
  SDL_Texture* sdl = nullptr;  // owned by the texture it copies
  Uint32 tint = 0;             // the tint `sdl` holds
  uint64_t frame = 0;          // the frame whose first draw chose `frameTint`
  Uint32 frameTint = 0;
  bool refused = false;  // SDL could not make one: drawn tinted from then on
};

// The copy of `source` (`width` x `height`) in `tint` for a draw in `frame`; null when this
// draw is to tint as it blends. Keeps the render target, viewport and clip as they were.
SDL_Texture* TintedCopyOf(SDL_Renderer* renderer, SDL_Texture* source, int width, int height, TintedCopy& copy,
                          SDL_Color tint, uint64_t frame);

void DestroyTintedCopy(TintedCopy& copy);

}  // namespace fc
