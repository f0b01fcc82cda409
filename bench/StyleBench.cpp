// What a world style adds to a drawn frame of the climb: its screen filters, weather, sky picture
// and wall texture. Each iteration draws one frame with the style on and one with every style
// effect off, in the same scene, so a busy machine slows both alike; "added" is the extra time
// of the styled frame over the plain one (target: under 0.15 for every style).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "game/Modules.h"
#include "game/world/ModeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Messaging.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Renderer.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Graphics.h"

namespace fc {
namespace {

// Argument: a character whose style is measured (1 embers, 16 frost and snow, 14 arcade,
// 4 noir, 1 bubbles and sea sky, 26 hell sky and lava walls, 0 none).
void BM_StyleCostOfADrawnClimbFrame(benchmark::State& state) {
  SetLogQuiet(true);
  const auto dataDir = std::filesystem::temp_directory_path() / ("flapclimb-style-bench-" + std::to_string(getpid()));
  EngineSettings settings;
  settings.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
  settings.fixedFrameTime = true;
  settings.seed = 11;
  Engine engine(settings);
  engine.AddService(std::make_unique<SettingsStore>(dataDir.string()));
  engine.GetService<SettingsStore>()->SetInt("PlayerSelect", static_cast<int>(state.range(0)));
  Options options;
  options.headless = true;
  Automation automation;
  InstallPhysics(engine, options, automation);
  AddGraphics(engine, RendererSettings::Headless());
  InstallAnimation(engine, options, automation);
  InstallAudio(engine, options, automation);
  RegisterGameComponents(engine);
  LoadGameContent(engine, engine.AssetFile("data"));
  if (!engine.LoadSceneNow(1).empty()) {
    state.SkipWithError("the game scene does not load");
    return;
  }
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60);
  SendMessage(*engine.GetScene().FindByName("GameManager"), "GameStart");
  const Rigidbody2D& body = *engine.GetScene().FindByName("Player")->Get<Rigidbody2D>();
  SceneObject& modes = *engine.GetScene().FindByName("ModeManager");
  Renderer& renderer = *engine.GetService<Renderer>();
  const auto frame = [&] {
    if (body.Velocity().y < 1) engine.GetInput().QueueTap();
    const auto t0 = std::chrono::steady_clock::now();
    engine.RunFrame(1.0f / 60);
    SDL_RenderFlush(renderer.Sdl());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  for (int i = 0; i < 60; ++i) frame();  // textures rasterised, the climb under way
  double styled = 0, plain = 0;
  for (auto _ : state) {
    SendMessage(modes, "SetMode");
    styled += frame();
    SendMessage(modes, "RestartMode");
    plain += frame();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["style"] = ModeManager::Style;
  state.counters["styled_ms"] = styled / n;
  state.counters["plain_ms"] = plain / n;
  state.counters["added"] = plain > 0 ? styled / plain - 1 : 0;
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StyleCostOfADrawnClimbFrame)
    ->Arg(0)->Arg(2)->Arg(16)->Arg(14)->Arg(4)->Arg(1)->Arg(26)
    ->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace fc
