// The achievement checks on their timer, through the bridge, into the game-services stand-in:
// what each saved counter reports, under which identifier, and nothing in the first 5 seconds.
#include <fmt/format.h>

#include <map>

#include "game/core/SettingsKeys.h"
#include "game/online/AchievementTable.h"
#include "game/online/AchievmentManager.h"
#include "game/online/TeskSocial.h"
#include "platform/core/Messaging.h"
#include "platform/services/Config.h"
#include "platform/services/GameServices.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

// Runs the achievement checks in simulated time and reads back what reaches the game services.
// BootWith fills the store, adds the services and only then creates the two components, so the
// first check already sees the saved counters. Tests move the clock with Seconds and collect
// results through NewReports, which keeps its place in the service's growing list in seen_.
// Because BootWith makes a new service, a test that boots more than once sets seen_ back to 0. The
// last test needs no world and checks the shipped table on its own.
class AchievementsTest : public GameFixture {
 protected:
  // The bridge and the checks as the scenes hold them, over the stand-in, with the store
  // holding `saved` first.
  void BootWith(const std::map<std::string, int>& saved, Platform platform = Platform::Ios) {
    Boot();
    for (const auto& [key, value] : saved) Store().SetInt(key, value);
    Config& config = engine_->AddService(std::make_unique<Config>());
    nlohmann::json ids;
    // Only 1 to 12 get an identifier. The leaderboard test relies on 13 having none.
    for (int n = 1; n <= 12; ++n) ids[std::to_string(n)] = fmt::format("ach.{}", n);
    config.LoadDocument("online", {{"leaderboard", {{"android", "board.android"}, {"ios", "board.ios"}}},
                                   {"achievements", ids}});
    InstallSystem(platform);
    services_ = &engine_->AddService(std::make_unique<GameServices>(&Store()));
    Create("TeskSocial").Add<TeskSocial>();
    Create("AchievmentManager").Add<AchievmentManager>();
  }
  // The reports since the last call, as "kind id".
  std::vector<std::string> NewReports() {
    std::vector<std::string> out;
    // Starts where the last call stopped, so a second call with nothing new returns an empty list.
    // A report without an id still gets the space after its kind.
    for (size_t i = seen_; i < services_->Reports().size(); ++i)
      out.push_back(services_->Reports()[i].kind + " " + services_->Reports()[i].id);
    seen_ = services_->Reports().size();
    return out;
  }

  GameServices* services_ = nullptr;
  size_t seen_ = 0;
};

TEST_F(AchievementsTest, EachCounterReportsItsAchievementsFromFiveSecondsOn) {
  using Saved = std::map<std::string, int>;
  const std::string tap(keys::kTap), best(keys::kBestScore), earn(keys::kEarnBurger);
  auto owned = [](std::initializer_list<int> characters) {
    Saved s;
    for (int n : characters) s[fmt::format("ch_zo_{}", n)] = 1;
    return s;
  };
  struct Case {
    const char* name;
    Saved saved;
    std::vector<std::string> reports;
  };
  // The counters sit on both sides of a limit: 100 taps report nothing and 101 do, a best of 49
  // nothing and 50 does. Characters 0, 1 and 2 report nothing while 1, 2 and 33 do, though both
  // sets have three, so counting character 0 would fail here.
  const Case cases[] = {
      {"100 taps", {{tap, 100}}, {}},
      {"101 taps", {{tap, 101}}, {"increment ach.1", "increment ach.2", "increment ach.3"}},
      {"best 49", {{best, 49}}, {}},
      {"best exactly 50", {{best, 50}}, {"unlock ach.4"}},
      {"best 500", {{best, 500}}, {"unlock ach.4", "unlock ach.5", "unlock ach.6", "unlock ach.7"}},
      {"characters 0, 1 and 2", owned({0, 1, 2}), {}},
      {"a third bought", owned({1, 2, 33}), {"unlock ach.8"}},
      {"fifteen", owned({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), {"unlock ach.8", "unlock ach.9"}},
      {"burgers 99", {{earn, 99}}, {}},
      {"burgers 5000", {{earn, 5000}}, {"unlock ach.10", "unlock ach.11", "unlock ach.12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BootWith(c.saved);
    seen_ = 0;
    Seconds(4.9f);
    EXPECT_TRUE(NewReports().empty()) << "nothing in the first 5 seconds";
    // Brings the clock to 5.1 s, just past the first check. The whole list is compared, so an
    // extra report or another order fails too.
    Seconds(0.2f);
    EXPECT_EQ(NewReports(), c.reports);
  }
}

TEST_F(AchievementsTest, TapsAreCountedAgainFromZeroAndAMetConditionIsReportedAtEveryCheck) {
  BootWith({{std::string(keys::kTap), 150}, {std::string(keys::kBestScore), 60}});
  Seconds(5.1f);
  // The count goes to 0, not to the 50 left over from 150.
  EXPECT_EQ(Store().GetInt(keys::kTap), 0);
  EXPECT_EQ(NewReports().size(), 4u);
  Store().SetInt(keys::kTap, 101);
  // Long enough for one more check and too short for two, which would report ach.4 twice.
  Seconds(3);
  EXPECT_EQ(NewReports(), (std::vector<std::string>{"increment ach.1", "increment ach.2", "increment ach.3",
                                                    "unlock ach.4"}));
  EXPECT_EQ(services_->View().toasts.size(), 2u) << "Tapper at its first report, number 4 once, however often";
}

TEST_F(AchievementsTest, TheLeaderboardIsTheRunningPlatformsAndTheViewsOpenThroughTheBridge) {
  for (const auto& [platform, board] : {std::pair{Platform::Android, "board.android"}, {Platform::Ios, "board.ios"}}) {
    SCOPED_TRACE(board);
    BootWith({}, platform);
    // Without this the second platform would start at 3, the number of reports the first one made,
    // and its own three would be skipped.
    seen_ = 0;
    SceneObject& bridge = *GetScene().FindByName("TeskSocial");
    SendMessage(bridge, "PostLeaderboardScore", 57);
    SendMessage(bridge, "ShowLeaderboard");
    SendMessage(bridge, "ShowAchievement");
    SendMessage(bridge, "UnlockAchievement", 13);
    // Four messages give three reports: achievement 13 has no identifier, so nothing is sent for
    // it.
    EXPECT_EQ(NewReports(), (std::vector<std::string>{std::string("score ") + board,
                                                      std::string("showLeaderboard ") + board, "showAchievements "}));
    EXPECT_EQ(services_->Leaderboard(board).front().score, 57);
  }
}

// A counted achievement's progress is shown in what its description counts: "Tap 1,000 times"
// is met at 10 reports of 100 taps, so the view counts to 1,000, not to 10.
TEST(AchievementTable, ACountedAchievementCountsToTheNumberItsDescriptionNames) {
  const AchievementTable table = AchievementTable::Load(FLAPCLIMB_SOURCE_ASSETS "/data/achievements.json");
  int counted = 0;
  for (const Achievement& a : table.All()) {
    if (a.steps <= 1) continue;
    ++counted;
    std::string plain = a.description;
    // Turns "1,000" into "1000" to match to_string. The spaces around the number keep 100 from
    // being found inside 1000.
    std::erase(plain, ',');
    EXPECT_NE(plain.find(" " + std::to_string(a.steps * a.stepSize) + " "), std::string::npos)
        << a.name << ": " << a.description << " counts to " << a.steps * a.stepSize;
  }
  // Without a counted achievement in the table the loop would check nothing and still pass.
  EXPECT_GT(counted, 0);
}

}  // namespace
}  // namespace fc
