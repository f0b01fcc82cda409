// One frame of the game scene during a climb, headless and without drawing: the scene's own
// components, physics, animation and audio bookkeeping, the settings store's end-of-frame commit.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "game/Modules.h"
#include "game/core/GameManager.h"
#include "game/player/MyPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Messaging.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Graphics.h"

namespace fc {
namespace {

void BM_GameSceneFrameDuringAClimb(benchmark::State& state) {
  SetLogQuiet(true);
  const auto dataDir = std::filesystem::temp_directory_path() / ("flapclimb-bench-" + std::to_string(getpid()));
  EngineSettings settings;
  settings.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
  settings.fixedFrameTime = true;
  settings.seed = 11;
  Engine engine(settings);
  engine.AddService(std::make_unique<SettingsStore>(dataDir.string()));
  Options options;
  options.headless = true;
  Automation automation;
  InstallPhysics(engine, options, automation);
  RegisterGraphicsComponents(engine.Components());  // the scene's drawers, with nothing to draw them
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
  for (auto _ : state) {
    // Keep climbing as a steady player would: flap near the top of each arc.
    if (body.Velocity().y < 1) engine.GetInput().QueueTap();
    engine.RunFrame(1.0f / 60);
  }
  state.counters["score"] = GameManager::Score;
  state.counters["dead"] = MyPlayer::isDead ? 1 : 0;
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_GameSceneFrameDuringAClimb)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
}  // namespace fc
