#pragma once
// The parts of a texture that an upright copy at its own size is drawn from. SDL's software
// renderer blends every pixel of a blended copy, transparent ones included, at over ten times the
// cost of copying an opaque one: a cloud strip that is mostly empty sky, a sprite with a solid
// middle or a screen filter whose middle is clear is drawn part by part instead, leaving out
// what is clear and copying what is solid.
#include <SDL2/SDL.h>

#include <vector>

namespace fc {

struct TexturePart {
  SDL_Rect rect;  // texture pixels
  bool opaque;    // every pixel in it opaque: copied, not blended
};

// Whether every pixel of the surface is fully opaque (it has no alpha channel, or all of it is
// at full alpha): such a texture is copied, not blended.
bool EveryPixelOpaque(SDL_Surface* surface);

// The cheaper of two ways to cut the surface (32 bits, with alpha), by an estimate of what
// drawing the parts costs against drawing it whole: its rows grouped into bands (BandsOf), or
// cells of its picture joined into rectangles (CellsOf). Empty when drawing it whole is cheaper.
std::vector<TexturePart> PartsOf(SDL_Surface* surface);

// Rows grouped into bands, top to bottom, transparent rows left out: each band is cut to the
// columns that hold anything in it and is opaque when all its rows are. Empty when there is
// nothing to skip or copy, or there are too many bands to pay.
std::vector<TexturePart> BandsOf(SDL_Surface* surface);

// Rectangles that together hold every pixel that is not fully transparent, on a grid of `cell`
// pixels: a cell is left out only when all of it is clear, and cells side by side (and bands of
// the same runs one under the other) join into one rectangle. Empty for a picture that is clear
// everywhere or has no alpha channel to read.
std::vector<TexturePart> CellsOf(SDL_Surface* surface, int cell);

}  // namespace fc
