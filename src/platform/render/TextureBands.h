#pragma once
// A texture's rows grouped by what drawing them takes. SDL's software renderer blends every
// pixel of a blended copy, transparent ones included, at over ten times the cost of copying an
// opaque one: a cloud band that is mostly empty sky, or a sprite with a solid middle, is drawn
// band by band instead, skipping the empty rows and columns and copying the solid rows.
#include <SDL2/SDL.h>

#include <vector>

namespace fc {

struct TextureBand {
  int y = 0, height = 0;  // texture rows
  int x = 0, width = 0;   // the columns that hold anything in those rows
  bool opaque = false;    // every pixel in them opaque: copied, not blended
};

// The surface's bands, top to bottom, transparent rows left out; empty when the texture is best
// drawn in one piece (nothing to skip or copy, or too many bands to pay).
std::vector<TextureBand> BandsOf(SDL_Surface* surface);

}  // namespace fc
