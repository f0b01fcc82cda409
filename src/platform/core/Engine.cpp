#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/SceneData.h"

namespace fc {

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed), scene_(std::make_unique<Scene>(*this)) {
  clock_.fixedDeltaTime = settings_.fixedDeltaTime;
  if (settings_.drawEveryFrame) scene_->SetPlacementLog(&interpolation_);
  input_.SetFocusListener([this](bool focused) { TellFocus(focused); });
}

Engine::~Engine() { Shutdown(); }

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  scene_->ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
  scene_->Shutdown();
  scheduler_.Clear();
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) (*it)->Shutdown(*this);
}

void Engine::SetFocused(bool focused) {
  if (windowFocusIgnored_ || focused == input_.Focused()) return;
  input_.Feed(InputEvent::Focus(focused));
}

void Engine::TellFocus(bool focused) {
  for (auto& s : services_) s->FocusChanged(*this, focused);
  scene_->ForEachActiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::SetFixedDeltaTime(float step) {
  if (step > 0) clock_.fixedDeltaTime = step;
}

std::string Engine::AssetFile(std::string_view relative) const {
  return settings_.assetsDir + "/" + std::string(relative);
}

std::vector<std::string> Engine::SceneList() const {
  const auto doc = ParseJsonFile(AssetFile("scenes/scenes.json"));
  std::vector<std::string> list;
  if (doc.is_object() && doc.contains("scenes") && doc["scenes"].is_array())
    for (auto& s : doc["scenes"])
      if (s.is_string()) list.push_back(s.get<std::string>());
  return list;
}

void Engine::LoadScene(int index) { pendingLoad_ = index; }

std::string Engine::LoadSceneNow(int index) {
  const auto list = SceneList();
  if (index < 0 || index >= static_cast<int>(list.size()))
    return fmt::format("scenes/scenes.json: no scene with index {} ({} listed)", index, list.size());
  return LoadSceneFile(list[index], index);
}

std::string Engine::LoadSceneFile(const std::string& relativePath, int index) {
  scene_->Clear();
  std::string name;
  std::string error = LoadSceneObjects(*scene_, relativePath, &name);
  if (!error.empty()) {
    LogError("scene not loaded: {}", error);
    sceneIndex_ = -1;
    sceneName_.clear();
    return error;
  }
  sceneIndex_ = index;
  sceneName_ = name;
  for (auto& s : services_) s->SceneLoaded(*this);
  return {};
}

void Engine::ApplyPendingLoad() {
  if (pendingLoad_ < 0) return;
  const int index = std::exchange(pendingLoad_, -1);
  LoadSceneNow(index);
}

void Engine::FixedSteps() {
  const double step = clock_.fixedDeltaTime;
  accumulator_ += clock_.deltaTime;
  int steps = 0;
  while (accumulator_ + 1e-9 >= step && steps < settings_.maxCatchUpSteps) {
    scene_->ForEachActiveFixedUpdater([](Component& c) { c.FixedUpdate(); });
    for (auto& s : services_) s->FixedStep(*this);
    accumulator_ -= step;
    ++steps;
  }
  // A time scale above 1 may ask for more steps than a tick allows: the rest is dropped.
  if (accumulator_ >= step) accumulator_ = std::fmod(accumulator_, step);
}

void Engine::Tick() {
  if (settings_.drawEveryFrame) interpolation_.Remember();
  // Queued input is fed before the clock moves, as the window's is between ticks: a focus loss
  // that pauses must stop this tick's clock whichever fed it.
  input_.BeginTick(clock_.frameCount + 1);
  const float tick = settings_.fixedDeltaTime;
  clock_.unscaledDeltaTime = tick;
  clock_.deltaTime = tick * clock_.timeScale;
  clock_.unscaledTime += tick;
  clock_.time += clock_.deltaTime;
  ++clock_.frameCount;
  scheduler_.SetNow(clock_.time, clock_.frameCount);

  for (auto& s : services_) s->BeginFrame(*this);
  scene_->StartPending();
  FixedSteps();
  scene_->ForEachActiveUpdater([](Component& c) { c.Update(); });
  scheduler_.RunDue();
  for (auto& s : services_) s->LateUpdate(*this);
  scene_->ApplyRemovals();
  ApplyPendingLoad();
  input_.EndTick(tick);
}

void Engine::DrawFrame() {
  // The display's moment lies between the last two ticks: tickDebt_ is how far the last one
  // ran ahead of it. Within a millionth of a tick it is the last tick itself.
  const double tick = settings_.fixedDeltaTime;
  const float alpha = static_cast<float>(std::clamp(1 + tickDebt_ / tick, 0.0, 1.0));
  const bool between = alpha < 1 - 1e-6f;
  if (between) interpolation_.Blend(*scene_, alpha);
  DrawNow();
  if (between) interpolation_.Restore();
}

void Engine::RunFrame(float realSeconds) {
  const double tick = settings_.fixedDeltaTime;
  double frame = std::clamp(static_cast<double>(realSeconds), 0.0, static_cast<double>(settings_.maxFrameTime));
  if (settings_.fixedFrameTime) frame = settings_.displayHz > 0 ? 1.0 / settings_.displayHz : tick;

  for (auto& s : services_) s->PollEvents(*this);
  tickDebt_ += frame;
  // A tick runs as soon as the display reaches into it, so a display at the tick rate shows
  // each tick as it ends, with no lag.
  constexpr double kSlack = 1e-7;
  for (int ticks = 0; tickDebt_ > kSlack && ticks < settings_.maxCatchUpSteps && !ReachedLastTick(); ++ticks) {
    Tick();
    tickDebt_ -= tick;
  }
  // After a hitch the simulation drops what it could not catch up, instead of spiralling.
  if (tickDebt_ > kSlack) tickDebt_ = 0;
  if (settings_.drawEveryFrame) DrawFrame();
  for (auto& s : services_) s->EndFrame(*this);
}

void Engine::DrawNow() {
  for (auto& s : services_) s->Draw(*this);
}

}  // namespace fc
