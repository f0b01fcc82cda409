#pragma once
// The stand-in for a game-services platform (leaderboard and achievements): it records every
// report it receives, in order, for tests and automation to read back. Identifiers are the
// deployment's (online.json).
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/core/Service.h"

namespace fc {

struct GameServiceReport {
  // "score", "unlock", "increment", "showLeaderboard", "showAchievements"
  std::string kind;
  std::string id;  // leaderboard or achievement identifier; empty for "showAchievements"
  int64_t value = 0;  // the score, or the increment's steps
  bool operator==(const GameServiceReport&) const = default;
};

class GameServices : public Service {
 public:
  // The oldest reports are dropped past this many.
  static constexpr size_t kMaxReports = 4096;

  void PostScore(std::string_view leaderboardId, int64_t score);
  void UnlockAchievement(std::string_view achievementId);
  void IncrementAchievement(std::string_view achievementId, int steps);
  void ShowLeaderboard(std::string_view leaderboardId);
  void ShowAchievements();

  const std::deque<GameServiceReport>& Reports() const { return reports_; }

 private:
  void Record(std::string_view kind, std::string_view id, int64_t value);
  std::deque<GameServiceReport> reports_;
};

}  // namespace fc
