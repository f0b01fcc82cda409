#pragma once
// The game's bridge to the game-services platform (leaderboard and achievements), reached by
// named messages on the scene object "TeskSocial", which lives for the whole process. It pairs
// achievement number n with the deployment's identifier online.achievements.<n>, and the
// leaderboard with the running platform's (online.leaderboard.android or .ios). With
// online.leaderboardUrl set it also keeps the player on the world's leaderboard (WorldLeaderboard.h).
#include <array>
#include <string>

#include "game/online/AchievementTable.h"
#include "game/online/WorldLeaderboard.h"
#include "platform/core/Component.h"

namespace fc {

class GameServices;

class TeskSocial : public Component {
 public:
  FC_COMPONENT(TeskSocial)
  const MessageTable& Messages() const override;
  void OnActivate() override;
  void Update() override;

  virtual void UnlockAchievement(int type);
  virtual void IncrementingAchievement(int type);
  virtual void PostLeaderboardScore(int Score);
  virtual void ShowLeaderboard();
  virtual void ShowAchievement();

 private:
  GameServices* Services() const;
  // The identifier of achievement `type`; empty, after one log line, for a number outside 1..12.
  const std::string& AchievementId(int type) const;
  const std::string& LeaderboardId() const;

  std::string AndroidleaderboardID;
  std::string iOSleaderboardID;
  // AchievementID[n - 1] is achievement n's.
  std::array<std::string, AchievementTable::kCount> AchievementID;
  WorldLeaderboard world_;
};

}  // namespace fc
