#pragma once
// The ghost of the best run. Through each run it notes where the character climbs; when a run
// ends higher than the best one kept, its track becomes the new best, kept beside the saved data
// (best-run.json). During a run a faint copy of the character climbs where the best run was at
// that moment of its own run. The saved setting "GhostHidden" (1) turns the ghost off. With
// online.worldGhost set, the ghost is the world's best run instead, once the world leaderboard
// has fetched its track (kept in world-ghost.json for the next start).
#include <optional>
#include <string>

#include "game/ghost/GhostTrack.h"
#include "platform/core/Handle.h"
#include "platform/core/Service.h"

namespace fc {

class SceneObject;

class BestRunGhost : public Service {
 public:
  static constexpr const char* kFileName = "best-run.json";
  static constexpr const char* kWorldFileName = "world-ghost.json";
  static constexpr const char* kObjectName = "BestRunGhost";
  static constexpr float kAlpha = 0.35f;

  void LateUpdate(Engine& engine) override;

  // The best run kept so far; null before the first.
  const GhostTrack* Best() const { return best_ ? &*best_ : nullptr; }
  // Whether the player chose to climb beside the world's best run, and its score when it is here.
  bool WantsWorldBest() const { return wantsWorld_; }
  std::optional<int> WorldBestScore() const { return world_ ? std::optional(world_->score) : std::nullopt; }
  // The world's best run's track, from the world leaderboard: followed from then on.
  void KeepWorldBest(GhostTrack track);

 private:
  void LoadBest(Engine& engine);
  void KeepIfBest();
  void ShowGhost(Engine& engine, const SceneObject& character);
  void HideGhost(Engine& engine);

  bool loaded_ = false;
  std::string file_;       // empty when the saved data lives in memory only
  std::string worldFile_;  // likewise
  std::optional<GhostTrack> best_;
  bool wantsWorld_ = false;
  std::optional<GhostTrack> world_;
  GhostTrack current_;
  bool live_ = false;
  bool wasOver_ = false;
  uint64_t runTicks_ = 0;  // ticks of game time since the launch
  ObjectHandle ghost_;
};

}  // namespace fc
