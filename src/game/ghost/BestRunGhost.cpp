/*
 * Records where the character is through a run, keeps the track of the highest-scoring run and
 * moves a faint copy of the character along it. LateUpdate drives the work: its first call loads
 * the kept tracks, the first live tick starts a new recording, and each later one samples, judges
 * a new death and places the ghost. runTicks_ is the clock for both recording and playback, which
 * keeps the two runs in step. KeepWorldBest takes in a track from outside, which replaces the
 * local best as the one followed when the config asks for it.
 */
#include "game/ghost/BestRunGhost.h"

#include <filesystem>

#include "game/core/GameDataManager.h"
#include "game/core/RunState.h"
#include "game/core/SettingsKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Config.h"
#include "platform/services/SettingsStore.h"

namespace fc {

// Tried once only, as loaded_ is set before any early return. Without a persistent store both
// paths stay empty, and the saves are skipped.
void BestRunGhost::LoadBest(Engine& engine) {
  loaded_ = true;
  const Config* config = engine.GetService<Config>();
  wantsWorld_ = config && config->GetBool("online.worldGhost");
  const SettingsStore* store = engine.GetService<SettingsStore>();
  if (!store || !store->IsPersistent() || store->Path().empty()) return;
  file_ = (std::filesystem::path(store->Path()).parent_path() / kFileName).string();
  std::string error;
  best_ = LoadGhostTrack(file_, error);
  // A first game has none; a damaged file is said once and replaced by the next best run.
  std::error_code ec;
  if (!best_ && std::filesystem::exists(file_, ec)) LogWarning("{}; the next best run replaces it", error);
  worldFile_ = (std::filesystem::path(store->Path()).parent_path() / kWorldFileName).string();
  // worldFile_ is already set here, so KeepWorldBest can write the file where none existed.
  if (!wantsWorld_ || !std::filesystem::exists(worldFile_, ec)) return;
  world_ = LoadGhostTrack(worldFile_, error);
  if (!world_) LogWarning("{}; the world leaderboard fetches it again", error);
}

void BestRunGhost::KeepWorldBest(GhostTrack track) {
  world_ = std::move(track);
  if (worldFile_.empty()) return;
  std::string error;
  if (!SaveGhostTrack(worldFile_, *world_, error)) LogWarning("the world's best run is not kept: {}", error);
}

void BestRunGhost::LateUpdate(Engine& engine) {
  if (!loaded_) LoadBest(engine);
  const SceneObject* character = engine.GetScene().FindByTag("Player");
  if (!character || !RunState::Enable) {
    live_ = false;
    HideGhost(engine);
    return;
  }
  // First live tick of a run: the recording and its clock start again from zero.
  if (!live_) {
    live_ = true;
    wasOver_ = false;
    runTicks_ = 0;
    current_ = GhostTrack{};
  }
  // Game time only: a pause stops the run and its ghost alike.
  const bool moving = engine.Time().deltaTime > 0;
  // Samples fall on ticks 0, 3, 6 and so on. Without the test for movement, a pause on such a tick
  // would add the same point every frame and shift all later ones.
  if (moving && runTicks_ % GhostTrack::kSampleTicks == 0 && current_.samples.size() < GhostTrack::kMaxSamples)
    current_.samples.push_back({character->Position().x, character->Position().y});
  // Each death may end the run, so the best is judged at each.
  if (RunState::InGameOver && !wasOver_) KeepIfBest();
  wasOver_ = RunState::InGameOver;
  ShowGhost(engine, *character);
  // Counted last, so the sample and the ghost of one update share the same tick.
  if (moving) ++runTicks_;
}

// A tie keeps the older track. current_ is copied because a run that goes on after a death keeps
// recording and may beat its own entry at the next one.
void BestRunGhost::KeepIfBest() {
  if (best_ && RunState::Score <= best_->score) return;
  current_.score = RunState::Score;
  best_ = current_;
  if (file_.empty()) return;
  std::string error;
  if (!SaveGhostTrack(file_, *best_, error)) LogWarning("the best run is not kept: {}", error);
}

void BestRunGhost::ShowGhost(Engine& engine, const SceneObject& character) {
  const std::optional<GhostTrack>& followed = wantsWorld_ && world_ ? world_ : best_;
  const std::optional<Vec2> at = followed ? followed->At(static_cast<double>(runTicks_)) : std::nullopt;
  if (!at || GameDataManager(engine).GetData(keys::kGhostHidden) == 1) {
    HideGhost(engine);
    return;
  }
  Scene& scene = engine.GetScene();
  SceneObject* ghost = scene.Get(ghost_);
  const SpriteRenderer* look = character.Get<SpriteRenderer>();
  // Made when the handle finds no object; otherwise the same ghost is switched on and off.
  if (!ghost) {
    ghost = &scene.Create(kObjectName);
    SpriteRenderer& sprite = ghost->Add<SpriteRenderer>();
    if (look) {
      sprite.size = look->size;
      sprite.sortingOrder = look->sortingOrder - 1;
    }
    sprite.color.a = kAlpha;
    scene.Activate(*ghost);
    ghost_ = ghost->Handle();
  }
  ghost->SetActive(true);
  // It flaps as the character does: the same picture, turned the same way, just behind it.
  if (SpriteRenderer* sprite = ghost->Get<SpriteRenderer>(); sprite && look) sprite->sprite = look->sprite;
  ghost->SetLocalRotation(character.Local().rotation);
  ghost->SetPosition({at->x, at->y, character.Position().z + 0.01f});
}

void BestRunGhost::HideGhost(Engine& engine) {
  if (SceneObject* ghost = engine.GetScene().Get(ghost_)) ghost->SetActive(false);
}

}  // namespace fc
