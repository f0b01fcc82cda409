/*
 * Sets up the window, drawing and UI of an engine and registers the automation commands that look
 * at the screen and work its buttons. InstallGraphics gathers the renderer's settings from the
 * options and Config, adds the graphics, and then puts screens on top of the ad and game services
 * it finds. Those services and Config must therefore be in the engine before it runs; one that is
 * absent is passed over. HasWindow and WindowPacing question the resulting Renderer later.
 */
#include <fmt/format.h>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/FramePacer.h"
#include "platform/render/RasterCache.h"
#include "platform/render/WindowPlacement.h"
#include "platform/render/Renderer.h"
#include "platform/services/Config.h"
#include "platform/services/GameServices.h"
#include "platform/services/HouseAds.h"
#include "platform/services/JsonRecord.h"
#include "platform/ui/GameServicesScreen.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/HouseAdScreen.h"
#include "platform/ui/UiButton.h"

namespace fc {
namespace {
using nlohmann::json;

// Takes a full path only, with no fallback to a bare name, and tells a missing object from one
// that has no button.
UiButton& NeedButton(Engine& engine, const std::string& path) {
  SceneObject* object = engine.GetScene().FindByPath(path);
  if (!object) throw AutomationError(fmt::format("no object at path \"{}\"", path));
  UiButton* button = object->Get<UiButton>();
  if (!button) throw AutomationError(fmt::format("\"{}\" has no UiButton", path));
  return *button;
}

json DescribeCalls(const UiButton& button) {
  json calls = json::array();
  for (const ButtonCall& call : button.onClick) {
    // A call's target may be gone; the entry is still listed, with a null "object".
    const SceneObject* target = call.object.Get();
    json c{{"object", target ? json(target->Path()) : json(nullptr)}, {"operation", call.operation},
           {"text", call.Describe()}};
    if (!call.component.empty()) c["component"] = call.component;
    const MessageArg arg = call.Argument();
    // At most one of these three matches. For an argument of another kind, such as a point,
    // "argument" is left out.
    if (auto* i = std::get_if<int>(&arg)) c["argument"] = *i;
    if (auto* f = std::get_if<float>(&arg)) c["argument"] = *f;
    if (auto* s = std::get_if<std::string>(&arg)) c["argument"] = *s;
    calls.push_back(std::move(c));
  }
  return calls;
}
}  // namespace

ScreenLook LoadScreenLook(const Engine& engine) {
  ScreenLook look;
  const std::string file = engine.AssetFile("data/screens.json");
  std::string error;
  const json doc = ParseJsonFile(file, &error);
  if (doc.is_discarded()) {
    LogError("{}: {}; the ad and game-services screens are drawn plain", file, error);
    return look;
  }
  // ReadJsonRecord takes text, so the parsed document is written out again for it. A failure is
  // logged and the look is returned all the same.
  if (const auto read = ReadJsonRecord(doc.dump(), look); !read) LogError("{}: {}", file, read.error);
  return look;
}

void InstallGraphics(Engine& engine, const Options& options, Automation& automation) {
  RendererSettings settings;
  settings.headless = options.headless;
  // Skipping still frames is for a real window only; a headless run has it off.
  settings.skipStillFrames = !options.headless;
  settings.windowIcon = "sprites/ui/app_icon.svg";
  // A data directory of the player's choosing keeps everything of theirs together.
  if (options.dataDir.empty()) {
    // Without --data-dir there are two places for the window's placement: the default file and a
    // former one in the data directory. With it, only the file in that directory is set.
    settings.placementFile = DefaultPlacementFile(AppFolder(engine));
    settings.formerPlacementFile = DataDirectory(engine, options) + "/window.json";
  } else {
    settings.placementFile = options.dataDir + "/window.json";
  }
  settings.rasterCacheDir = RasterCache::DefaultDirectory(AppFolder(engine) + "/rasters");
  // Without Config, the renderer's own defaults stand. With it, a missing key means vsync on and
  // the title "Flap Climb".
  if (const Config* config = engine.GetService<Config>()) {
    settings.vsync = config->GetBool("display.vsync", true);
    settings.windowTitle = config->GetText("app.name", "Flap Climb");
  }
  settings.fpsOverlay = options.fps;
  settings.screenshotFile = options.screenshot;
  // Must come before the UiSystem is fetched below, because that pointer is used without a null
  // test.
  AddGraphics(engine, settings);
  // A press that no button took lands in the world, on the shapes under it.
  engine.GetService<UiSystem>()->SetWorldTap([](Engine& e, Vec2 worldPoint) {
    // Without a physics world there are no shapes to hit, so the tap is dropped.
    if (e.GetService<PhysicsWorld>()) DispatchTap(e, worldPoint);
  });
  // The stand-ins for the ad network and the game-services platform are drawn by our own UI; a
  // real SDK draws its own.
  const ScreenLook look = LoadScreenLook(engine);
  if (auto* ads = dynamic_cast<HouseAds*>(engine.GetService<AdService>()))
    engine.AddService(std::make_unique<HouseAdScreen>(engine, *ads, look));
  if (auto* services = engine.GetService<GameServices>())
    engine.AddService(std::make_unique<GameServicesScreen>(engine, *services, look));

  automation.Register("screenshot", [](Engine& e, const json& req) {
    const std::string file = NeedText(req, "file");
    Renderer* renderer = e.GetService<Renderer>();
    if (!renderer || !renderer->Ready()) throw AutomationError("nothing is drawn: there is no renderer");
    // When the engine does not draw every frame, the target may still hold an older picture, so
    // the current state is drawn before saving.
    if (!e.Settings().drawEveryFrame) e.DrawNow();
    if (!renderer->SaveScreenshot(file)) throw AutomationError(fmt::format("\"{}\" not saved (the log says why)", file));
    return json{{"file", file}, {"width", renderer->TargetWidth()}, {"height", renderer->TargetHeight()}};
  });
  // {"cmd":"focus","focused":false}: as if the window lost the player (or got them back).
  automation.Register("focus", [](Engine& e, const json& req) {
    const json& focused = Need(req, "focused");
    if (!focused.is_boolean()) throw AutomationError("\"focused\" is true or false");
    e.SetFocused(focused.get<bool>());
    return json::object();
  });
  automation.Register("window", [](Engine& e, const json&) {
    return json{{"focused", e.Focused()}, {"cursorHidden", e.CursorHidden()}};
  });
  automation.Register("click", [](Engine& e, const json& req) {
    // Presses the button found by its path with no look at what covers it on screen; "hit" answers
    // that question.
    return json{{"pressed", NeedButton(e, NeedText(req, "path")).Press()}};
  });
  // The button a tap at a canvas point would press: what lies on top there, panels included.
  automation.Register("hit", [](Engine& e, const json& req) {
    UiSystem* ui = e.GetService<UiSystem>();
    UiButton* button = ui ? ui->ButtonAt(NeedCanvasPoint(req, "at")) : nullptr;
    return json{{"path", button ? json(button->Object().Path()) : json(nullptr)}};
  });
  automation.Register("buttons", [](Engine& e, const json&) {
    json list = json::array();
    if (auto* ui = e.GetService<UiSystem>())
      for (UiButton* b : ui->ActiveButtons()) {
        // A canvas point that can be handed back as the "at" of "tap" or "hit"; null when the
        // button has no centre to give.
        const std::optional<Vec2> at = ui->CanvasCentreOf(b->Object());
        list.push_back({{"path", b->Object().Path()},
                        {"interactable", b->interactable},
                        {"focused", ui->FocusedButton() == b},
                        {"calls", DescribeCalls(*b)},
                        {"at", at ? json::array({at->x, at->y}) : json(nullptr)}});
      }
    return json{{"buttons", list}};
  });
}

// A Renderer service alone is not enough: it must also be ready to draw.
bool HasWindow(Engine& engine) {
  const Renderer* renderer = engine.GetService<Renderer>();
  return renderer && renderer->Ready();
}

FramePacing WindowPacing(Engine& engine) {
  constexpr int kUnknownRefreshRate = 60;
  FramePacing pacing;
  const Config* config = engine.GetService<Config>();
  const Renderer* renderer = engine.GetService<Renderer>();
  // A positive frameCap wins, then the display's refresh rate, then 60. A cap of 30 gives 30 on
  // any display; a cap of 0 gives 144 on a 144 Hz display, and 60 without a renderer or when its
  // rate is not positive.
  int cap = config ? config->GetInt("display.frameCap", 0) : 0;
  if (cap <= 0 && renderer) cap = renderer->RefreshRate();
  pacing.frameCapHz = cap > 0 ? cap : kUnknownRefreshRate;
  return pacing;
}

}  // namespace fc
