#include "platform/services/GameServices.h"

namespace fc {

void GameServices::PostScore(std::string_view leaderboardId, int64_t score) { Record("score", leaderboardId, score); }

void GameServices::UnlockAchievement(std::string_view achievementId) { Record("unlock", achievementId, 0); }

void GameServices::IncrementAchievement(std::string_view achievementId, int steps) {
  Record("increment", achievementId, steps);
}

void GameServices::ShowLeaderboard(std::string_view leaderboardId) { Record("showLeaderboard", leaderboardId, 0); }

void GameServices::ShowAchievements() { Record("showAchievements", {}, 0); }

void GameServices::Record(std::string_view kind, std::string_view id, int64_t value) {
  if (reports_.size() == kMaxReports) reports_.pop_front();
  reports_.push_back({std::string(kind), std::string(id), value});
}

}  // namespace fc
