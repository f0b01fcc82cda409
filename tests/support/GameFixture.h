#pragma once
// A small world for the game's component tests: an engine on tests/data/game with a fixed frame
// time, a settings store in a fresh directory, the game classes registered and the run's
// class-wide values back at their scene-start values. Boot() builds it all again, so that a
// table of cases can give each row a world of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/Modules.h"
#include "game/run/GameManager.h"
#include "game/player/MyPlayer.h"
#include "game/world/ModeManager.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/System.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace fc {
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace fc

namespace fc::gametest {

constexpr float kDt = 1.0f / 60.0f;

// Frames of 1/60 s in `seconds`, rounded to the nearest frame.
inline int FramesIn(float seconds) { return static_cast<int>(std::lround(seconds / kDt)); }

// Writes down the effect messages the character sends to its "FxManager" object.
class FxRecorder final : public Component {
 public:
  FC_COMPONENT(FxRecorder)
  struct Seen {
    std::string message;
    Vec3 point;
  };
  std::vector<Seen> seen;

  std::vector<Vec3> PointsOf(std::string_view message) const {
    std::vector<Vec3> points;
    for (const Seen& s : seen)
      if (s.message == message) points.push_back(s.point);
    return points;
  }
  const MessageTable& Messages() const override {
    static const MessageTable t = MessageTable(&Component::Messages())
                                      .On("FloorText", &FxRecorder::FloorText)
                                      .On("GetBurgarFx", &FxRecorder::GetBurgarFx)
                                      .On("StartPowerup", &FxRecorder::StartPowerup)
                                      .On("BubbleManDie", &FxRecorder::BubbleManDie);
    return t;
  }

 private:
  void FloorText(Vec3 p) { seen.push_back({"FloorText", p}); }
  void GetBurgarFx(Vec3 p) { seen.push_back({"GetBurgarFx", p}); }
  void StartPowerup(Vec3 p) { seen.push_back({"StartPowerup", p}); }
  void BubbleManDie(Vec3 p) { seen.push_back({"BubbleManDie", p}); }
};

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    SetLogQuiet(true);
    Boot();
  }
  ~GameFixture() override { TearDownWorld(); }

  // A fresh engine, store and run state; whatever the test built before is gone.
  void Boot() {
    TearDownWorld();
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("flapclimb-game-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir_);
    ResetRunState();
    EngineSettings settings;
    settings.assetsDir = FLAPCLIMB_TEST_ASSETS "/game";
    settings.fixedFrameTime = true;
    engine_ = std::make_unique<Engine>(settings);
    store_ = &engine_->AddService(std::make_unique<SettingsStore>(dir_.string()));
    RegisterGameComponents(*engine_);
    // The shipped tables: the rules under test read the characters and styles the game ships.
    LoadGameContent(*engine_, FLAPCLIMB_SOURCE_ASSETS "/data");
    ComponentRegistry& r = engine_->Components();
    r.Register<UiImage>();
    r.Register<UiButton>();
    r.Register<UiText>();
    r.Register<Animator>();
    r.Register<SpriteRenderer>();
    r.Register<Camera>();
  }

  // The values every component shares, as a freshly loaded game scene has them. A GameManager
  // resets its own when it starts; tests without one rely on this.
  static void ResetRunState() {
    GameManager::instance = nullptr;
    GameManager::Score = 0;
    GameManager::Stage = 0;
    GameManager::Enable = false;
    GameManager::InMenu = false;
    GameManager::ReviveNumber = 20;
    GameManager::ReviveVideo = 0;
    GameManager::InGameOver = false;
    MyPlayer::isDead = false;
    MyPlayer::Direction = 0;
    ModeManager::Style = 0;
  }

  void InstallPhysics() { Physics::Install(*engine_); }
  void InstallAnimation() { engine_->AddService(std::make_unique<AnimationService>(*engine_)); }
  // A system service whose link opener does nothing, so that no browser ever starts.
  System& InstallSystem(Platform platform) {
    return engine_->AddService(std::make_unique<System>(*engine_, platform, "/bin/true"));
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(kDt);
  }
  void Seconds(float s) { Frames(FramesIn(s)); }
  // Moves the game clock on by about `seconds` in few frames, for waits measured in minutes.
  void FastForward(float seconds) {
    constexpr float kScale = 30;
    engine_->SetTimeScale(kScale);
    Frames(static_cast<int>(std::ceil(seconds / (kDt * kScale))));
    engine_->SetTimeScale(1);
  }
  double Clock() const { return engine_->Time().time; }

  Scene& GetScene() { return engine_->GetScene(); }
  SettingsStore& Store() { return *store_; }
  SceneObject& Create(const std::string& name, Vec3 at = {}, int layer = 0) {
    SceneObject& o = GetScene().Create(name);
    o.SetLayer(layer);
    o.SetPosition(at);
    return o;
  }

  std::unique_ptr<Engine> engine_;
  SettingsStore* store_ = nullptr;
  std::filesystem::path dir_;

 private:
  void TearDownWorld() {
    engine_.reset();
    store_ = nullptr;
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
};

}  // namespace fc::gametest
