#include "platform/web/BrowserCanvas.h"

#include <SDL2/SDL.h>
#include <emscripten/emscripten.h>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace fc {

void BrowserCanvas::BeginFrame(Engine& engine) {
  const Renderer* renderer = engine.GetService<Renderer>();
  if (!renderer || !renderer->Window()) return;
  const int width = EM_ASM_INT({ return window.innerWidth; });
  const int height = EM_ASM_INT({ return window.innerHeight; });
  if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
  width_ = width;
  height_ = height;
  // In page points; SDL gives the canvas the device's pixels behind them.
  SDL_SetWindowSize(renderer->Window(), width, height);
}

}  // namespace fc
