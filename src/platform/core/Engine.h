#pragma once
// The frame loop, the clock, the services and scene loading. One Engine per process (tests may
// make one after another).
//
// The simulation runs in ticks of fixedDeltaTime (1/60 s) of unscaled time, whatever the
// display's rate, so that rules counted in frames hold everywhere; game code calls a tick a
// frame. One displayed frame (RunFrame):
//   1. services' PollEvents (the window's input)
//   2. as many ticks as the frame's time asks, at most maxCatchUpSteps (the time stays ahead of
//      the display by less than a tick; after a hitch what cannot be caught up is dropped):
//      a. queued input (before the tick's clock moves), services' BeginFrame (button presses),
//         pending Start callbacks
//      b. physics steps as the tick's game time asks: FixedUpdate callbacks, then services'
//         FixedStep (the physics world steps and delivers the contacts that began); one a tick
//         while the time scale is 1, none at 0
//      c. Update callbacks
//      d. timers that call by name, then sequences whose wait is over
//      e. services' LateUpdate (animation, particles), removals, a pending scene load
//   3. services' Draw (unless drawEveryFrame is off), with every object shown between the last
//      two ticks where the display's moment falls, then EndFrame (present; the store commits)
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/PlacementInterpolation.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Service.h"

namespace fc {

struct EngineSettings {
  std::string assetsDir = "assets";
  float fixedDeltaTime = 1.0f / 60.0f;  // one tick, and the first physics step
  int maxCatchUpSteps = 5;              // ticks (and physics steps in one tick) a frame may run
  float maxFrameTime = 0.25f;           // a longer hitch counts as this long
  // Every displayed frame lasts 1/displayHz s of unscaled time (one tick while displayHz is 0),
  // whatever RunFrame is told: runs that must repeat exactly.
  bool fixedFrameTime = false;
  int displayHz = 0;
  // Off for headless runs: nobody sees those frames, so only a screenshot draws one (DrawNow).
  bool drawEveryFrame = true;
  uint64_t seed = 1;
  // No tick runs past this one (0: no end), so a replay stops in its tick at any display rate.
  uint64_t lastTick = 0;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Scene& GetScene() { return *scene_; }
  const Clock& Time() const { return clock_; }
  Random& Rng() { return random_; }
  Input& GetInput() { return input_; }
  Scheduler& GetScheduler() { return scheduler_; }
  ComponentRegistry& Components() { return registry_; }
  const EngineSettings& Settings() const { return settings_; }

  void SetTimeScale(float scale) { clock_.timeScale = scale < 0 ? 0 : scale; }
  void SetFixedDeltaTime(float step);
  // Vertical sync: a request the window honours when it has one.
  void SetVSync(bool on) { vsync_ = on; }
  bool VSync() const { return vsync_; }
  // Whether the window has the player (focused and not minimised). A change is fed to the input,
  // so that a recording keeps it, and tells the services, then every active component
  // (OnApplicationFocus), at once.
  void SetFocused(bool focused);
  bool Focused() const { return input_.Focused(); }
  // A replay brings its own focus changes: the window's then stay out of the game.
  void IgnoreWindowFocus() { windowFocusIgnored_ = true; }
  // The mouse cursor over the window: game code hides it while it plays.
  void SetCursorHidden(bool hidden) { cursorHidden_ = hidden; }
  bool CursorHidden() const { return cursorHidden_; }

  // Path of a file under the assets directory.
  std::string AssetFile(std::string_view relative) const;

  template <class T>
  T& AddService(std::unique_ptr<T> service) {
    T& ref = *service;
    serviceIndex_[std::type_index(typeid(T))] = service.get();
    services_.push_back(std::move(service));
    return ref;
  }
  template <class T>
  T* GetService() const {
    auto it = serviceIndex_.find(std::type_index(typeid(T)));
    return it == serviceIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Scenes are listed by index in assets/scenes/scenes.json. Loading replaces every object not
  // kept across loads. LoadScene waits for the end of the frame; LoadSceneNow does it at once
  // and returns an error text (empty on success). Broken data stops the load with that error
  // and leaves only the objects kept across loads.
  void LoadScene(int index);
  std::string LoadSceneNow(int index);
  std::string LoadSceneFile(const std::string& relativePath, int index = -1);
  int SceneIndex() const { return sceneIndex_; }
  const std::string& SceneName() const { return sceneName_; }
  std::vector<std::string> SceneList() const;

  // Runs one displayed frame that lasted `realSeconds` (ignored with fixedFrameTime).
  void RunFrame(float realSeconds);
  // Draws the scene as it stands, outside the frame loop: a screenshot of a run that does not
  // draw every frame.
  void DrawNow();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  bool ReachedLastTick() const { return settings_.lastTick > 0 && clock_.frameCount >= settings_.lastTick; }
  // Runs the services' Shutdown and removes every object.
  void Shutdown();
  // True from the start of Shutdown: objects going away then are not a fault worth a warning.
  bool ShuttingDown() const { return shutDown_; }

 private:
  void Tick();
  void TellFocus(bool focused);
  void FixedSteps();
  void ApplyPendingLoad();
  void DrawFrame();

  EngineSettings settings_;
  Clock clock_;
  Random random_;
  Input input_;
  Scheduler scheduler_;
  ComponentRegistry registry_;
  std::vector<std::unique_ptr<Service>> services_;
  std::unordered_map<std::type_index, Service*> serviceIndex_;
  std::unique_ptr<Scene> scene_;
  PlacementInterpolation interpolation_;
  double tickDebt_ = 0;  // unscaled time the ticks owe the display; negative: ahead of it
  double accumulator_ = 0;  // game time the physics steps owe the ticks
  int pendingLoad_ = -1;
  int sceneIndex_ = -1;
  std::string sceneName_;
  bool vsync_ = true;
  bool windowFocusIgnored_ = false;
  bool cursorHidden_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace fc
