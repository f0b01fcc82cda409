#pragma once
// Where a picture has anything to draw, as a few rectangles: a screen filter that keeps the
// middle of the view clear is copied only where it shows, since the software renderer pays for
// every pixel it blends, even a fully transparent one.
#include <SDL2/SDL.h>

#include <vector>

namespace fc {

// Rectangles that together hold every pixel of `surface` (32 bits, with alpha) that is not fully
// transparent, on a grid of `cell` pixels: a cell is left out only when all of it is clear, and
// cells side by side (and bands of the same runs one under the other) join into one rectangle.
// Empty for a picture that is clear everywhere or has no alpha channel to read.
std::vector<SDL_Rect> ContentRects(SDL_Surface& surface, int cell);

}  // namespace fc
