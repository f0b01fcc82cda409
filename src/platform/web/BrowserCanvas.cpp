#include "platform/web/BrowserCanvas.h"

#include <SDL2/SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace fc {

void BrowserCanvas::BeginFrame(Engine& engine) {
  const Renderer* renderer = engine.GetService<Renderer>();
  if (!renderer || !renderer->Window()) return;
  const double width = EM_ASM_DOUBLE({ return window.innerWidth; });
  const double height = EM_ASM_DOUBLE({ return window.innerHeight; });
  const double ratio = emscripten_get_device_pixel_ratio();
  if (width <= 0 || height <= 0 || (width == pageWidth_ && height == pageHeight_ && ratio == pixelRatio_)) return;
  pageWidth_ = width;
  pageHeight_ = height;
  pixelRatio_ = ratio;
  // In page points: the width that fits, and the height of the game's shape that goes with it.
  const double shape = static_cast<double>(Renderer::kReferenceHeight) / Renderer::kReferenceWidth;
  const int boxWidth = std::max(1, static_cast<int>(std::min(std::floor(width), std::floor(height / shape))));
  const int boxHeight = std::max(1, std::min(static_cast<int>(std::floor(height)), static_cast<int>(std::lround(boxWidth * shape))));
  emscripten_set_element_css_size("#canvas", boxWidth, boxHeight);
  // SDL reads the pixel ratio again and gives the canvas the device's pixels for this size.
  SDL_SetWindowSize(renderer->Window(), boxWidth, boxHeight);
}

}  // namespace fc
