#include "platform/core/Engine.h"

#include <cmath>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/SceneData.h"

namespace fc {

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed), scene_(std::make_unique<Scene>(*this)) {
  clock_.fixedDeltaTime = settings_.fixedDeltaTime;
}

Engine::~Engine() { Shutdown(); }

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  scene_->Shutdown();
  scheduler_.Clear();
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) (*it)->Shutdown(*this);
}

void Engine::SetFixedDeltaTime(float step) {
  if (step > 0) clock_.fixedDeltaTime = step;
}

std::string Engine::AssetFile(std::string_view relative) const {
  return settings_.assetsDir + "/" + std::string(relative);
}

std::vector<std::string> Engine::SceneList() const {
  std::ifstream in(AssetFile("scenes/scenes.json"));
  const auto doc = nlohmann::json::parse(in, nullptr, false);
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
    scene_->ForEachActiveComponent([](Component& c) { c.FixedUpdate(); });
    for (auto& s : services_) s->FixedStep(*this);
    accumulator_ -= step;
    ++steps;
  }
  // After a hitch the simulation drops what it could not catch up, instead of spiralling.
  if (accumulator_ >= step) accumulator_ = std::fmod(accumulator_, step);
}

void Engine::RunFrame(float realSeconds) {
  const float unscaled = settings_.fixedFrameTime ? clock_.fixedDeltaTime
                                                  : std::clamp(realSeconds, 0.0f, settings_.maxFrameTime);
  clock_.unscaledDeltaTime = unscaled;
  clock_.deltaTime = unscaled * clock_.timeScale;
  clock_.unscaledTime += unscaled;
  clock_.time += clock_.deltaTime;
  ++clock_.frameCount;
  scheduler_.SetNow(clock_.time, clock_.frameCount);

  input_.BeginFrame(unscaled);
  for (auto& s : services_) s->BeginFrame(*this);
  scene_->StartPending();
  FixedSteps();
  scene_->ForEachActiveComponent([](Component& c) { c.Update(); });
  scheduler_.RunDue();
  for (auto& s : services_) s->LateUpdate(*this);
  if (settings_.drawEveryFrame) DrawNow();
  scene_->ApplyRemovals();
  ApplyPendingLoad();
  for (auto& s : services_) s->EndFrame(*this);
}

void Engine::DrawNow() {
  for (auto& s : services_) s->Draw(*this);
}

}  // namespace fc
