#pragma once
// Keeps the game's window (the page's canvas) the largest portrait box of the game's shape that
// the page holds, its pixels those of the device behind it: sharp at any pixel ratio, and sized
// again whenever the page is resized or turned. The page sizes the canvas (its CSS size), so SDL
// takes that size, through every window it makes, and gives the canvas the device's pixels.
#include "platform/core/Service.h"

namespace fc {

class BrowserCanvas : public Service {
 public:
  void BeginFrame(Engine& engine) override;

 private:
  double pageWidth_ = 0, pageHeight_ = 0, pixelRatio_ = 0;
};

}  // namespace fc
