#pragma once
// The stand-in for a game-services platform (leaderboard and achievements). It does what a
// player sees of a real one: an "achievement unlocked" toast, an achievements view (locked,
// unlocked, progress) and a leaderboard of the best scores posted on this device, with their
// dates. What it keeps lives in the settings store under "gameservices." keys, as a real
// platform would keep it on its servers. It also records every report, in order, for tests and
// automation to read back. Identifiers are the deployment's (online.json); the achievements'
// names and pictures are the game's, handed over once with Describe.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Service.h"

namespace fc {

class SettingsStore;

struct GameServiceReport {
  // "score", "unlock", "increment", "showLeaderboard", "showAchievements"
  std::string kind;
  std::string id;  // leaderboard or achievement identifier; empty for "showAchievements"
  int64_t value = 0;  // the score, or the increment's steps
  bool operator==(const GameServiceReport&) const = default;
};

struct AchievementInfo {
  std::string id;
  std::string name;
  std::string description;
  std::string picture;  // an asset path
  int steps = 0;        // increments to unlock it; 0: unlocked by one report
  int stepSize = 1;     // what one increment counts in the player's units (taps, floors)
};

struct AchievementState {
  AchievementInfo info;
  int progress = 0;  // increments so far, up to info.steps
  bool unlocked = false;
};

struct LeaderboardEntry {
  int64_t score = 0;
  std::string date;  // local date and time of the post
  bool operator==(const LeaderboardEntry&) const = default;
};

// The world's leaderboard, when the game has one: its best few and where this player stands.
struct WorldBoardEntry {
  int64_t rank = 0;
  std::string name;
  int64_t score = 0;
  bool operator==(const WorldBoardEntry&) const = default;
};

struct WorldBoard {
  std::vector<WorldBoardEntry> top;
  std::optional<WorldBoardEntry> mine;  // none before the player's first accepted run
  bool operator==(const WorldBoard&) const = default;
};

// What the screen shows.
struct GameServicesView {
  enum class Open { None, Achievements, Leaderboard };
  Open open = Open::None;
  std::string leaderboardId;  // of the open leaderboard
  // Unlocked achievements whose toast has not been shown yet, oldest first; the screen takes them.
  std::deque<AchievementInfo> toasts;
};

class GameServicesPresenter {
 public:
  virtual ~GameServicesPresenter() = default;
  virtual void Present(GameServicesView& view) = 0;
};

class GameServices : public Service {
 public:
  // The oldest reports are dropped past this many.
  static constexpr size_t kMaxReports = 4096;
  static constexpr size_t kLeaderboardSize = 10;

  // Without a store nothing outlives the process.
  explicit GameServices(SettingsStore* store = nullptr);

  // The achievements the game has; reports for identifiers outside it are recorded and ignored.
  void Describe(std::vector<AchievementInfo> achievements);

  void PostScore(std::string_view leaderboardId, int64_t score);
  void UnlockAchievement(std::string_view achievementId);
  void IncrementAchievement(std::string_view achievementId, int steps);
  void ShowLeaderboard(std::string_view leaderboardId);
  void ShowAchievements();
  void CloseView();

  const std::deque<GameServiceReport>& Reports() const { return reports_; }
  const std::vector<AchievementState>& Achievements() const { return achievements_; }
  // Best first; a score enters when it beats every one posted before it.
  const std::vector<LeaderboardEntry>& Leaderboard(std::string_view leaderboardId) const;
  const GameServicesView& View() const { return view_; }

  // Shown beside the boards posted on this device; nullopt hides it (offline, or none set up).
  void SetWorldBoard(std::optional<WorldBoard> board);
  const std::optional<WorldBoard>& GetWorldBoard() const { return world_; }

  // Told at once, and whenever what is shown changes; null stops presenting.
  void SetPresenter(GameServicesPresenter* presenter);

 private:
  void Record(std::string_view kind, std::string_view id, int64_t value);
  AchievementState* Find(std::string_view id);
  void Unlock(AchievementState& a);
  void SaveAchievements();
  // The board as posted, read from the store the first time it is asked for.
  std::vector<LeaderboardEntry>& Board(std::string_view leaderboardId) const;
  void Present();

  SettingsStore* store_;
  std::deque<GameServiceReport> reports_;
  std::vector<AchievementState> achievements_;
  mutable std::map<std::string, std::vector<LeaderboardEntry>, std::less<>> boards_;
  GameServicesView view_;
  std::optional<WorldBoard> world_;
  GameServicesPresenter* presenter_ = nullptr;
};

}  // namespace fc
