// The game-services stand-in: achievements unlocked once (one toast each), counted ones unlocked
// by their last step, a leaderboard of the best scores with their dates, everything kept in the
// settings store across launches, and damaged saved state starting empty.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/core/Log.h"
#include "platform/services/GameServices.h"
#include "platform/services/SettingsStore.h"

namespace fc {
namespace {

// The last number is the count of steps: 0 for an achievement unlocked by a single report, 3 for
// one that needs three. The tests index Achievements() in this order, so 0 is "a.once" and 1 is
// "a.three".
std::vector<AchievementInfo> Catalogue() {
  return {{"a.once", "Once", "", "pic/once.svg", 0}, {"a.three", "Three", "", "pic/three.svg", 3}};
}

// Gives each test its own folder and a GameServices that writes through a SettingsStore, with
// Relaunch standing in for quitting and starting again.
class GameServicesStoreTest : public ::testing::Test {
 protected:
  GameServicesStoreTest() {
    SetLogQuiet(true);
    static int counter = 0;
    // The process id separates test processes and the counter separates tests within one. The
    // folder is removed first, since a process id can come round again and leave old state to be
    // read.
    dir_ = std::filesystem::temp_directory_path() /
           ("flapclimb-services-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir_);
    Relaunch();
  }
  ~GameServicesStoreTest() override {
    // GameServices holds a plain pointer to the store, so it goes first. The store is closed
    // before its folder is deleted.
    services_.reset();
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  // A new process: the store read back from its folder, the stand-in made afresh.
  void Relaunch() {
    services_.reset();
    store_.reset();
    store_ = std::make_unique<SettingsStore>(dir_.string());
    // The new GameServices knows no achievements until Describe is called, so the catalogue is
    // given again after each relaunch.
    services_ = std::make_unique<GameServices>(store_.get());
    services_->Describe(Catalogue());
  }
  std::vector<std::string> Toasts() const {
    std::vector<std::string> names;
    for (const AchievementInfo& a : services_->View().toasts) names.push_back(a.name);
    return names;
  }

  std::filesystem::path dir_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<GameServices> services_;
};

// Reports are repeated on purpose, since a caller may report the same thing again. An id that is
// not in the catalogue is ignored and shows no toast.
TEST_F(GameServicesStoreTest, AnAchievementUnlocksOnceAndACountedOneAtItsLastStep) {
  GameServices& g = *services_;
  g.UnlockAchievement("a.once");
  g.UnlockAchievement("a.once");
  g.UnlockAchievement("not.described");
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Once"}) << "a repeated report shows nothing new";
  g.IncrementAchievement("a.three", 1);
  g.IncrementAchievement("a.three", 1);
  EXPECT_FALSE(g.Achievements()[1].unlocked);
  EXPECT_EQ(g.Achievements()[1].progress, 2);
  // Progress stands at 2 of 3, so adding 5 passes the goal. It is held at 3 and unlocks once, and
  // the further step after it changes nothing.
  g.IncrementAchievement("a.three", 5);
  g.IncrementAchievement("a.three", 1);
  EXPECT_TRUE(g.Achievements()[1].unlocked);
  EXPECT_EQ(g.Achievements()[1].progress, 3) << "progress stops at the goal";
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Once", "Three"}));

  // `g` refers to the object that Relaunch destroys, so from here on the test goes through
  // services_.
  Relaunch();
  EXPECT_TRUE(services_->Achievements()[0].unlocked) << "kept across launches";
  EXPECT_TRUE(services_->Achievements()[1].unlocked);
  services_->UnlockAchievement("a.once");
  EXPECT_TRUE(Toasts().empty()) << "no toast for what a past launch unlocked";
}

TEST_F(GameServicesStoreTest, TheLeaderboardKeepsEachNewBestWithItsDate) {
  // Each post carries the best score so far: the six scores count as 40, 40, 40, 90, 90 and 120.
  // Repeats add no entry, which leaves 120, 90 and 40, best first. The other board must stay
  // separate.
  for (int score : {40, 40, 25, 90, 60, 120}) services_->PostScore("board", score);
  services_->PostScore("other", 7);
  std::vector<int64_t> scores;
  for (const LeaderboardEntry& e : services_->Leaderboard("board")) {
    scores.push_back(e.score);
    EXPECT_FALSE(e.date.empty());
  }
  EXPECT_EQ(scores, (std::vector<int64_t>{120, 90, 40})) << "the best posted is the one each post carries";
  // Fifteen rising scores, 200 to 214, each a new best, overfill the board. The list is cut to
  // kLeaderboardSize with the highest kept, and the relaunch shows that the saved list obeys the
  // same limit.
  for (int score = 200; score < 215; ++score) services_->PostScore("board", score);
  Relaunch();
  const std::vector<LeaderboardEntry> kept = services_->Leaderboard("board");
  ASSERT_EQ(kept.size(), GameServices::kLeaderboardSize);
  EXPECT_EQ(kept.front().score, 214);
  EXPECT_EQ(services_->Leaderboard("other").size(), 1u);
}

TEST_F(GameServicesStoreTest, DamagedSavedStateStartsEmptyWithOneLine) {
  // The achievements text breaks off in the middle of the JSON, so none of it can be used. The
  // leaderboard text is valid JSON with one entry of the wrong kinds, so only that entry is lost.
  store_->SetText("gameservices.achievements", R"({"a.once": {"unlocked": true}, )");
  store_->SetText("gameservices.leaderboard.board", R"([{"score": "lots", "date": 3}, {"score": 12, "date": "d"}])");
  SetLogQuiet(false);
  testing::internal::CaptureStderr();
  // Describing the catalogue again is what reads the saved achievements back, so the damage is
  // reported inside this capture.
  services_->Describe(Catalogue());
  const std::string log = testing::internal::GetCapturedStderr();
  SetLogQuiet(true);
  EXPECT_NE(log.find("gameservices.achievements is damaged"), std::string::npos) << log;
  EXPECT_FALSE(services_->Achievements()[0].unlocked);
  const std::vector<LeaderboardEntry> board = services_->Leaderboard("board");
  EXPECT_EQ(board, (std::vector<LeaderboardEntry>{{12, "d"}})) << "a broken entry is left out, the rest kept";
}

}  // namespace
}  // namespace fc
