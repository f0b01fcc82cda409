// What a world style adds to a drawn frame of the climb: its screen filters, weather, sky picture
// and wall texture. Each iteration draws one frame with the style on and one with character 0's
// plain look, in the same scene, so a busy machine slows both alike; "added" is the extra CPU
// time of the styled frame over the plain one (target: under 0.15 for every style).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Paired.h"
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

// Argument: a character whose style is measured, one per style: 0 none, 2 embers (style 1),
// 5 embers (2), 16 frost and snow (3), 14 arcade (4), 9 sky and walls (6), 10 ghost sky and
// walls (7), 11 space sky (8), 4 noir (9), 3 parlour pieces (10), 1 bubbles and sea sky (11),
// 26 hell sky and lava walls (12).
void BM_StyleCostOfADrawnClimbFrame(benchmark::State& state) {
  SetLogQuiet(true);
  const auto dataDir = std::filesystem::temp_directory_path() / ("flapclimb-style-bench-" + std::to_string(getpid()));
  EngineSettings settings;
  settings.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
  settings.fixedFrameTime = true;
  settings.seed = 11;
  Engine engine(settings);
  engine.AddService(std::make_unique<SettingsStore>(dataDir.string()));
  SettingsStore& store = *engine.GetService<SettingsStore>();
  const auto look = [&](int character) {
    store.SetInt("PlayerSelect", character);
    SendMessage(*engine.GetScene().FindByName("ModeManager"), "SetMode");
  };
  store.SetInt("PlayerSelect", static_cast<int>(state.range(0)));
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
  Renderer& renderer = *engine.GetService<Renderer>();
  const auto frame = [&] {
    if (body.Velocity().y < 1) engine.GetInput().QueueTap();
    engine.RunFrame(1.0f / 60);
    SDL_RenderFlush(renderer.Sdl());
  };
  const int character = static_cast<int>(state.range(0));
  for (int i = 0; i < 60; ++i) {  // both looks' textures rasterised, the climb under way
    look(i % 2 == 0 ? character : 0);
    frame();
  }
  bench::Paired paired;
  int style = 0;
  const auto styled = [&] {
    look(character);
    style = ModeManager::Style;
    paired.Start();
    frame();
    paired.OursDone();
  };
  const auto plain = [&] {
    look(0);
    paired.Start();
    frame();
    paired.BaselineDone();
  };
  // Each goes first in every other pair, so that the order within a pair favours neither.
  bool styledFirst = true;
  for (auto _ : state) {
    if (styledFirst) {
      styled();
      plain();
    } else {
      plain();
      styled();
    }
    styledFirst = !styledFirst;
  }
  paired.Report(state, "styled_ms", "plain_ms", 1e3);
  state.counters["style"] = style;
  state.counters["added"] = state.counters["ratio"] - 1;
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StyleCostOfADrawnClimbFrame)
    ->Arg(0)->Arg(2)->Arg(5)->Arg(16)->Arg(14)->Arg(9)->Arg(10)->Arg(11)->Arg(4)->Arg(3)->Arg(1)->Arg(26)
    ->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace fc
