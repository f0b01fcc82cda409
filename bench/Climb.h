#pragma once
// The game scene with a run under way, for the benchmarks that climb.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "game/Modules.h"
#include "game/run/GameManager.h"
#include "game/player/MyPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Messaging.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Graphics.h"

namespace fc::bench {

constexpr float kFrame = 1.0f / 60;

// The game scene with a run under way, driven as a steady player would: a flap near the top of
// each arc. Drawn by the headless software renderer when `drawn`, else with nothing to draw it.
class Climb {
 public:
  explicit Climb(bool drawn)
      : dataDir_(std::filesystem::temp_directory_path() / ("flapclimb-bench-" + std::to_string(getpid()))) {
    SetLogQuiet(true);
    std::filesystem::remove_all(dataDir_);
    EngineSettings settings;
    settings.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
    settings.fixedFrameTime = true;
    settings.seed = 11;
    engine_ = std::make_unique<Engine>(settings);
    engine_->AddService(std::make_unique<SettingsStore>(dataDir_.string()));
    Options options;
    options.headless = true;
    Automation automation;
    InstallPhysics(*engine_, options, automation);
    if (drawn)
      InstallGraphics(*engine_, options, automation);
    else
      RegisterGraphicsComponents(engine_->Components());
    InstallAnimation(*engine_, options, automation);
    InstallAudio(*engine_, options, automation);
    RegisterGameComponents(*engine_);
    LoadGameContent(*engine_, engine_->AssetFile("data"));
    if (!engine_->LoadSceneNow(1).empty()) return;
    for (int i = 0; i < 30; ++i) engine_->RunFrame(kFrame);
    SendMessage(*engine_->GetScene().FindByName("GameManager"), "GameStart");
    body_ = engine_->GetScene().FindByName("Player")->Get<Rigidbody2D>();
  }
  ~Climb() {
    engine_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  bool Loaded() const { return body_ != nullptr; }
  Rigidbody2D& Body() { return *body_; }
  Engine& GetEngine() { return *engine_; }
  void Frame() {
    if (body_->Velocity().y < 1) engine_->GetInput().QueueTap();
    engine_->RunFrame(kFrame);
  }

  // One jet after another up the centre line, where no box holds the character under: a climb
  // that does not die, so it reaches the heights a steady player never does.
  void JetFrame(int frame) {
    constexpr int kFramesPerJet = 60;
    if (frame % kFramesPerJet == 0) {
      SceneObject& player = body_->Object();
      SendMessage(player, "JetStart");
      const Vec3 at = player.Position();
      player.SetPosition({0, at.y, at.z});
    }
    engine_->RunFrame(kFrame);
  }

  static void Report(benchmark::State& state) {
    state.counters["score"] = GameManager::Score;
    state.counters["dead"] = MyPlayer::isDead ? 1 : 0;
  }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
  Rigidbody2D* body_ = nullptr;
};

}  // namespace fc::bench
