/*
 * Keeps achievements, leaderboards and the open view in memory and writes what must last to the
 * settings store as JSON text. A report is recorded first, whether or not it has an effect; one
 * that changes something is then saved where needed and the view goes to the presenter. Describe
 * has to run before unlocks and increments can count, because they look up the achievements it
 * built. Leaderboards need no such step: each is read from the store on first use and served from
 * memory afterwards.
 */
#include "platform/services/GameServices.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/services/DateTime.h"
#include "platform/services/SettingsStore.h"

namespace fc {
namespace {
using nlohmann::json;

constexpr std::string_view kAchievementsKey = "gameservices.achievements";

std::string LeaderboardKey(std::string_view id) { return "gameservices.leaderboard." + std::string(id); }

// What the store holds under `key`, or null when it is not what was written: the text is then
// damaged, and after one log line it is emptied, so that every later start does not stumble on
// it again; the rest of the store stays as it is.
json ReadSaved(SettingsStore* store, std::string_view key, bool (json::*kind)() const noexcept) {
  if (!store) return nullptr;
  const std::string text = store->GetText(key);
  // Empty text means nothing was saved, and is also what the damaged case below leaves behind, so
  // neither logs a warning on the next start.
  if (text.empty()) return nullptr;
  std::string error;
  json value = ParseJson(text, &error);
  // Valid JSON of the wrong kind counts as damaged too, for instance an array where the
  // achievements' object belongs.
  if (value.is_discarded() || !(value.*kind)()) {
    LogWarning("game services: the saved {} is damaged{}; it starts empty", key, error.empty() ? "" : " (" + error + ")");
    store->SetText(key, "");
    return nullptr;
  }
  return value;
}
}  // namespace

GameServices::GameServices(SettingsStore* store) : store_(store) {}

// Rebuilds the list from the given achievements and joins each to its saved state by identifier.
// The next save writes only this list, so saved states of achievements no longer described are
// lost then.
void GameServices::Describe(std::vector<AchievementInfo> achievements) {
  achievements_.clear();
  const json saved = ReadSaved(store_, kAchievementsKey, &json::is_object);
  bool damaged = false;
  for (AchievementInfo& info : achievements) {
    AchievementState state;
    state.info = std::move(info);
    // A negative count would put the upper bound of the clamp below its lower one, which
    // std::clamp does not allow.
    state.info.steps = std::max(state.info.steps, 0);
    const json& s = MemberOf(saved, state.info.id);
    const json& unlocked = MemberOf(s, "unlocked");
    const json& progress = MemberOf(s, "progress");
    // A missing progress counts as 0. The int range makes the later cast lossless.
    const auto steps = progress.is_null() ? 0 : WholeNumberIn(progress, INT32_MIN, INT32_MAX);
    if (!s.is_null() && (!s.is_object() || !(unlocked.is_null() || unlocked.is_boolean()) || !steps)) {
      // One achievement's damaged state starts again; the others keep theirs.
      LogWarning("game services: the saved state of achievement {} is damaged ({}); it starts again", state.info.id,
                 QuoteJson(s));
      damaged = true;
    } else if (!s.is_null()) {
      state.unlocked = unlocked.is_boolean() && unlocked.get<bool>();
      // The number of steps may differ from when the state was saved: 30 saved of now 20 becomes
      // 20, and -3 becomes 0. Reaching the full count here does not unlock; the next increment
      // does.
      state.progress = std::clamp(static_cast<int>(*steps), 0, state.info.steps);
    }
    achievements_.push_back(std::move(state));
  }
  // Saved after the loop, since a save inside it would write only the achievements handled so far
  // and drop the rest.
  if (damaged) SaveAchievements();
  Present();
}

// The pointer leads into achievements_ and is valid until the next Describe. Null means the
// identifier was not described.
AchievementState* GameServices::Find(std::string_view id) {
  for (AchievementState& a : achievements_)
    if (a.info.id == id) return &a;
  return nullptr;
}

// Only a new best enters, so inserting at the front keeps the board sorted. With 50 and 30 on it,
// 40 or another 50 is only recorded, while 60 gives 60, 50, 30. On an empty board any score
// enters, even 0 or a negative one.
void GameServices::PostScore(std::string_view leaderboardId, int64_t score) {
  Record("score", leaderboardId, score);
  std::vector<LeaderboardEntry>& board = Board(leaderboardId);
  if (!board.empty() && score <= board.front().score) return;
  board.insert(board.begin(), {score, FormatDateTime(LocalNow())});
  if (board.size() > kLeaderboardSize) board.resize(kLeaderboardSize);
  if (store_) {
    json saved = json::array();
    for (const LeaderboardEntry& e : board) saved.push_back({{"score", e.score}, {"date", e.date}});
    store_->SetText(LeaderboardKey(leaderboardId), saved.dump());
  }
  Present();
}

const std::vector<LeaderboardEntry>& GameServices::Leaderboard(std::string_view leaderboardId) const {
  return Board(leaderboardId);
}

// Const but filling the mutable cache, so that reading a leaderboard can load it.
std::vector<LeaderboardEntry>& GameServices::Board(std::string_view leaderboardId) const {
  if (auto it = boards_.find(leaderboardId); it != boards_.end()) return it->second;
  // The entry is made before the store is read, so a missing or damaged board is cached as empty
  // and not read again. Map entries do not move, so the reference stays valid when other boards
  // are added.
  std::vector<LeaderboardEntry>& board = boards_[std::string(leaderboardId)];
  const json saved = ReadSaved(store_, LeaderboardKey(leaderboardId), &json::is_array);
  if (!saved.is_array()) return board;
  for (const json& e : saved) {
    // An entry without a usable score or a text date is left out alone; the others still count.
    const auto score = WholeNumberIn(MemberOf(e, "score"), INT64_MIN, INT64_MAX);
    if (score && MemberOf(e, "date").is_string()) board.push_back({*score, e["date"].get<std::string>()});
  }
  // PostScore compares with the front only, so the best score must be there whatever order the
  // saved text has. Equal scores keep their saved order.
  std::stable_sort(board.begin(), board.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
  if (board.size() > kLeaderboardSize) board.resize(kLeaderboardSize);
  return board;
}

// Progress is set to full so that the state agrees with being unlocked. A repeated unlock is
// recorded but brings no second toast.
void GameServices::UnlockAchievement(std::string_view achievementId) {
  Record("unlock", achievementId, 0);
  if (AchievementState* a = Find(achievementId); a && !a->unlocked) {
    a->progress = a->info.steps;
    Unlock(*a);
  }
}

void GameServices::IncrementAchievement(std::string_view achievementId, int steps) {
  Record("increment", achievementId, steps);
  AchievementState* a = Find(achievementId);
  if (!a || a->unlocked || steps <= 0) return;
  // The sum is made in 64 bits, so a huge step count cannot overflow. At 8 of 10, an increment of
  // 5 gives 13, is cut to 10 and unlocks. An achievement with 0 steps unlocks on its first
  // increment.
  a->progress = static_cast<int>(std::min<int64_t>(int64_t{a->progress} + steps, a->info.steps));
  if (a->progress >= a->info.steps)
    Unlock(*a);
  else
    SaveAchievements();
  Present();
}

// Callers check that it is still locked. The toast is queued before Present, so the presenter
// finds it in the same call.
void GameServices::Unlock(AchievementState& a) {
  a.unlocked = true;
  view_.toasts.push_back(a.info);
  SaveAchievements();
  Present();
}

// Writes all achievements under one key, replacing the former text as a whole.
void GameServices::SaveAchievements() {
  if (!store_) return;
  json saved = json::object();
  for (const AchievementState& a : achievements_)
    saved[a.info.id] = {{"unlocked", a.unlocked}, {"progress", a.progress}};
  store_->SetText(kAchievementsKey, saved.dump());
}

void GameServices::ShowLeaderboard(std::string_view leaderboardId) {
  Record("showLeaderboard", leaderboardId, 0);
  view_.open = GameServicesView::Open::Leaderboard;
  view_.leaderboardId = leaderboardId;
  Present();
}

void GameServices::ShowAchievements() {
  Record("showAchievements", {}, 0);
  view_.open = GameServicesView::Open::Achievements;
  Present();
}

void GameServices::CloseView() {
  view_.open = GameServicesView::Open::None;
  Present();
}

// Setting an equal board again changes nothing and does not redraw.
void GameServices::SetWorldBoard(std::optional<WorldBoard> board) {
  if (board == world_) return;
  world_ = std::move(board);
  Present();
}

// The presenter is not owned: it must be replaced or set to null before it is destroyed.
void GameServices::SetPresenter(GameServicesPresenter* presenter) {
  presenter_ = presenter;
  Present();
}

// The view is passed as mutable because the presenter takes toasts out of it. Without a presenter
// they stay queued until one is set.
void GameServices::Present() {
  if (presenter_) presenter_->Present(view_);
}

void GameServices::Record(std::string_view kind, std::string_view id, int64_t value) {
  if (reports_.size() == kMaxReports) reports_.pop_front();
  reports_.push_back({std::string(kind), std::string(id), value});
}

}  // namespace fc
