#pragma once
// A texture turned into a picture of its own before it is copied, for SDL's software renderer:
// its filtered turn costs about 11 ns a pixel (a turned character sprite took a sixth of a
// frame), and this one, which keeps the texture's pixels in memory and filters them a few
// pixels at a time, a fraction of that. The turned picture lands in a streaming texture
// reused from draw to draw, which the renderer then blends as it blends any copy.
#include <SDL2/SDL.h>

#include <vector>

#include "platform/core/Math.h"

namespace fc {

class TurnedCopy {
 public:
  // `source` (`width` x `height`) turned into the rectangle with centre `center` and sides
  // `xAxis` (the texture's width) and `upAxis` (from its bottom to its top edge), in target
  // pixels, and cut to `bounds`; `at` is where the result is copied, at its own size, and
  // empty when none of it falls within `bounds`. Null when SDL cannot give the pixels or the
  // picture: the caller draws it turned by SDL.
  SDL_Texture* Turned(SDL_Renderer* renderer, SDL_Texture* source, int width, int height, Vec2 center, Vec2 xAxis,
                      Vec2 upAxis, const SDL_Rect& bounds, SDL_Rect& at);
  // The bytes of the pixels it keeps and of its picture.
  size_t Bytes() const;
  void Destroy();

 private:
  bool ReadPixels(SDL_Renderer* renderer, SDL_Texture* source, int width, int height);
  bool EnsurePicture(SDL_Renderer* renderer, int width, int height);

  // The source's pixels with a transparent border of one pixel, so that filtering at its
  // edges needs no test per neighbour.
  std::vector<Uint32> pixels_;
  int paddedWidth_ = 0, paddedHeight_ = 0;
  // The texels that are not fully transparent, [x0, x1) x [y0, y1) in the source's own pixels:
  // only what they can reach is turned.
  int contentX0_ = 0, contentY0_ = 0, contentX1_ = 0, contentY1_ = 0;
  bool refused_ = false;  // SDL could not give the pixels or a picture: SDL turns it from then on
  SDL_Texture* picture_ = nullptr;
  int pictureWidth_ = 0, pictureHeight_ = 0;
};

}  // namespace fc
