#include "platform/web/BrowserLoop.h"

#include <emscripten/emscripten.h>

#include "platform/core/Engine.h"

namespace fc {
namespace {

struct Loop {
  Engine* engine = nullptr;
  double lastMs = 0;
};

void RunOneFrame(void* arg) {
  Loop& loop = *static_cast<Loop*>(arg);
  const double now = emscripten_get_now();
  loop.engine->RunFrame(static_cast<float>((now - loop.lastMs) / 1000.0));
  loop.lastMs = now;
  if (loop.engine->QuitRequested()) emscripten_cancel_main_loop();
}

}  // namespace

void RunInBrowser(Engine& engine) {
  static Loop loop;
  loop = {&engine, emscripten_get_now()};
  // 0 frames a second: the browser's own animation frames, which also stop in a hidden tab.
  emscripten_set_main_loop_arg(&RunOneFrame, &loop, 0, true);
}

}  // namespace fc
