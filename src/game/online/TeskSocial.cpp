/*
 * Passes named messages on to the platform's game services and drives the world leaderboard beside
 * them. Activation reads the identifiers first, because the descriptions sent to the service and
 * the later reports all take them from these members. Without a game service the platform calls
 * are skipped, while the world leaderboard goes on working by itself.
 */
#include "game/online/TeskSocial.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Config.h"
#include "platform/services/GameServices.h"
#include "platform/services/System.h"

namespace fc {

const MessageTable& TeskSocial::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("UnlockAchievement", &TeskSocial::UnlockAchievement)
                                        .On("IncrementingAchievement", &TeskSocial::IncrementingAchievement)
                                        .On("PostLeaderboardScore", &TeskSocial::PostLeaderboardScore)
                                        .On("ShowLeaderboard", &TeskSocial::ShowLeaderboard)
                                        .On("ShowAchievement", &TeskSocial::ShowAchievement);
  return table;
}

void TeskSocial::OnActivate() {
  GetScene().KeepAcrossLoads(Object());
  if (const Config* config = GetEngine().GetService<Config>()) {
    AndroidleaderboardID = config->GetText("online.leaderboard.android");
    iOSleaderboardID = config->GetText("online.leaderboard.ios");
    for (int n = 1; n <= AchievementTable::kCount; ++n)
      AchievementID[n - 1] = config->GetText(fmt::format("online.achievements.{}", n));
  }
  // This first sync also sends a run that an earlier session kept on disk, and it does not depend
  // on the platform service looked up next.
  if (world_.Open(GetEngine())) StartSequence(world_.Sync(GetEngine()));
  GameServices* services = Services();
  if (!services) return;
  std::vector<AchievementInfo> described;
  for (const Achievement& a : AchievementTable::Of(GetEngine()).All())
    described.push_back({AchievementID[a.number - 1], a.name, a.description, a.picture, a.steps, a.stepSize});
  services->Describe(std::move(described));
}

void TeskSocial::Update() {
  // NoteRunEnd finds the moment a run ends by comparing with its previous call, so it has to be
  // called at every update and not only when something seems to have changed.
  if (world_.IsOpen() && world_.NoteRunEnd(GetEngine())) StartSequence(world_.Sync(GetEngine()));
}

GameServices* TeskSocial::Services() const { return GetEngine().GetService<GameServices>(); }

// The result is a reference, so the empty answer is a static text that outlives the call. A valid
// number whose identifier is configured empty gives an empty text too, without a log line; the
// callers skip the report in both cases.
const std::string& TeskSocial::AchievementId(int type) const {
  static const std::string kNone;
  if (type >= 1 && type <= AchievementTable::kCount) return AchievementID[type - 1];
  LogWarning("game services: there is no achievement {}", type);
  return kNone;
}

const std::string& TeskSocial::LeaderboardId() const {
  const System* system = GetEngine().GetService<System>();
  // Every platform but Android, and a game without a System, gets the iOS identifier.
  return system && system->GetPlatform() == Platform::Android ? AndroidleaderboardID : iOSleaderboardID;
}

void TeskSocial::UnlockAchievement(int type) {
  const std::string& id = AchievementId(type);
  if (GameServices* s = Services(); s && !id.empty()) s->UnlockAchievement(id);
}

// Each report is one step of the achievement.
void TeskSocial::IncrementingAchievement(int type) {
  const std::string& id = AchievementId(type);
  if (GameServices* s = Services(); s && !id.empty()) s->IncrementAchievement(id, 1);
}

void TeskSocial::PostLeaderboardScore(int Score) {
  if (GameServices* s = Services()) s->PostScore(LeaderboardId(), Score);
}

void TeskSocial::ShowLeaderboard() {
  if (GameServices* s = Services()) s->ShowLeaderboard(LeaderboardId());
  // The refresh runs on its own while the board is being shown; the new entries reach the service
  // when the answers arrive.
  if (world_.IsOpen()) StartSequence(world_.Refresh(GetEngine()));
}

void TeskSocial::ShowAchievement() {
  if (GameServices* s = Services()) s->ShowAchievements();
}

}  // namespace fc
