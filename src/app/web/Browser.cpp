#include "app/web/Browser.h"

#include <emscripten/emscripten.h>

#include <memory>

#include "app/Automation.h"
#include "app/Install.h"
#include "platform/core/Engine.h"
#include "platform/render/RasterCache.h"
#include "platform/services/SettingsStore.h"
#include "platform/web/BrowserCanvas.h"
#include "platform/web/BrowserStorage.h"

namespace {
fc::Engine* pageEngine = nullptr;
fc::Automation* pageAutomation = nullptr;
}  // namespace

// One automation request from the page, answered between two frames. The answer stays valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* flapclimb_answer(const char* request) {
  static std::string answer;
  // A saved text need not be UTF-8: it is answered with replacement characters, never a throw.
  answer = pageAutomation ? pageAutomation->Answer(*pageEngine, request)
                                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                          : R"({"ok":false})";
  return answer.c_str();
}

namespace fc {

void InstallBrowser(Engine& engine, Automation& automation) {
  pageEngine = &engine;
  pageAutomation = &automation;
  engine.AddService(std::make_unique<BrowserCanvas>());
  const SettingsStore* store = engine.GetService<SettingsStore>();
  const std::string path = store ? store->Path() : std::string();
  engine.AddService(std::make_unique<BrowserStorage>(path.substr(0, path.rfind('/')),
                                                     RasterCache::DefaultDirectory(AppFolder(engine) + "/rasters")));
}

}  // namespace fc
