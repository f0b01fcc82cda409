// The bot plays the whole game: runs with revives, one report line each, and a recording of its
// play that replays to the same end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/GameProcess.h"

namespace fc {
namespace {
using nlohmann::json;
namespace fs = std::filesystem;

// Two stages: the bot plays two runs while its input is recorded, then a second process plays the
// recording and reports whether it came to the same end.
TEST(AutoPlayFlowTest, PlaysRunsWithRevivesReportsEachAndItsRecordingReplaysToTheSameEnd) {
  const fs::path dir = fs::temp_directory_path() / ("flapclimb-autoplay-" + std::to_string(getpid()));
  // Clears what an earlier process with the same id may have left, so that the bot starts without
  // saved data.
  fs::remove_all(dir);
  const std::string replay = (dir / "bot.json").string();
  std::vector<json> runs;
  {
    test::GameProcess game({"--headless", "--autoplay", "--runs", "2", "--seed", "3", "--data-dir",
                            (dir / "data").string(), "--config", "ads.mode=never", "--record", replay});
    // One report per line until ReadLine gives an empty string. A line that is not JSON is kept as
    // a discarded value and fails the is_object check below.
    for (std::string line; !(line = game.ReadLine()).empty();) runs.push_back(json::parse(line, nullptr, false));
    EXPECT_EQ(game.Wait(), 0) << "the game quits after its runs";
  }
  ASSERT_EQ(runs.size(), 2u);
  for (const json& run : runs) {
    ASSERT_TRUE(run.is_object()) << run;
    EXPECT_GT(run["score"].get<int>(), 50) << "the bot climbs: " << run;
    EXPECT_GT(run["burgers"].get<int>(), 0) << run;
    // The last death ends a run, so two deaths mean that at least one was followed by a revive.
    EXPECT_GE(run["deaths"].get<int>(), 2) << "revived with burgers at least once: " << run;
    EXPECT_EQ(run["causes"].size(), run["deaths"].get<size_t>()) << run;
    EXPECT_LT(run["stall"].get<double>(), 30) << run;
    EXPECT_GT(run["time"].get<double>(), 10) << run;
  }
  EXPECT_EQ(runs[1]["run"], 2);

  test::GameProcess playback({"--headless", "--replay", replay});
  const json end = json::parse(playback.ReadLine(), nullptr, false);
  EXPECT_EQ(playback.Wait(), 0) << end;
  EXPECT_EQ(end.value("same", false), true) << end;
  // The default of -1 cannot equal a real score, as both runs had to pass 50.
  EXPECT_EQ(end.value("score", -1), runs[1]["score"]) << "the last run's floor is the score it ended on";
  fs::remove_all(dir);
}

// From the fifth game on a restart shows an interstitial, the third game's menu the rating prompt
// and the seventh the exit prompt the bot's back key opens: every run still finishes.
TEST(AutoPlayFlowTest, PlaysPastTheInterstitialsAndPromptsWithAdsOn) {
  const fs::path dir = fs::temp_directory_path() / ("flapclimb-autoplay-ads-" + std::to_string(getpid()));
  fs::remove_all(dir);
  test::GameProcess game({"--headless", "--autoplay", "--runs", "8", "--seed", "3", "--data-dir", dir.string()});
  std::vector<json> runs;
  for (std::string line; !(line = game.ReadLine()).empty();) runs.push_back(json::parse(line, nullptr, false));
  EXPECT_EQ(game.Wait(), 0);
  ASSERT_EQ(runs.size(), 8u);
  for (const json& run : runs) {
    EXPECT_FALSE(run.contains("stuck")) << run;
    EXPECT_GT(run["score"].get<int>(), 50) << run;
  }
  fs::remove_all(dir);
}

// A panel the bot has not been taught (the demo scene's menu) is a fault the bot reports: a stuck
// line after a minute of game time with what was on top and a screenshot, and a failing exit.
TEST(AutoPlayFlowTest, APanelTheBotDoesNotKnowEndsTheRunAsStuckAndTheGameFails) {
  const fs::path dir = fs::temp_directory_path() / ("flapclimb-autoplay-stuck-" + std::to_string(getpid()));
  fs::remove_all(dir);
  test::GameProcess game({"--headless", "--autoplay", "--runs", "1", "--seed", "5", "--scene", "demo", "--data-dir",
                          dir.string()});
  const json run = json::parse(game.ReadLine(), nullptr, false);
  EXPECT_NE(game.Wait(), 0) << "a stuck run fails the game";
  ASSERT_TRUE(run.is_object()) << run;
  EXPECT_EQ(run.value("stuck", false), true) << run;
  EXPECT_EQ(run.value("phase", ""), "menus") << run;
  EXPECT_EQ(run["top"], json::array({"Canvas/Menu/Play"})) << run;
  EXPECT_NEAR(run["time"].get<double>(), 60, 1) << run;
  const std::string shot = run.value("screenshot", "");
  ASSERT_FALSE(shot.empty()) << run;
  EXPECT_GT(fs::file_size(shot), 1000u) << shot;
  fs::remove(shot);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fc
