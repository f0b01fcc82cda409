// The player goes away. Leaving the window: a run pauses and falls silent; the menus only fall
// silent. Leaving the menu alone: its picture comes to rest, and any press wakes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/GameProcess.h"

namespace fc {
namespace {
using nlohmann::json;

// Drives a real game process through JSON commands and checks what happens when the player leaves.
// Every request goes through Ok, which turns a refusal into a test failure, and the process starts
// with a fixed seed and a data directory that is deleted afterwards. One test follows sound, pause
// and pointer as the window loses and regains focus, first on the menu and then in a run; the
// other compares screenshots from before, during and after the menu's rest.
class PlayerAwayFlowTest : public ::testing::Test {
 protected:
  PlayerAwayFlowTest()
      : dataDir_(std::filesystem::temp_directory_path() / ("flapclimb-away-" + std::to_string(getpid()))),
        game_({"--headless", "--automation", "--seed", "3", "--data-dir", dataDir_.string()}) {}
  ~PlayerAwayFlowTest() override { std::filesystem::remove_all(dataDir_); }

  json Ok(const json& request) {
    const json reply = game_.Send(request);
    EXPECT_EQ(reply.value("ok", false), true) << request << " -> " << reply;
    return reply;
  }
  void Focus(bool focused) { Ok({{"cmd", "focus"}, {"focused", focused}}); }
  bool Muted() { return Ok({{"cmd", "audio"}, {"count", 0}})["muted"].get<bool>(); }
  // InMenu is expected to be false on the main menu and true once a run is paused, so it answers
  // "paused", not "some menu is open".
  bool Paused() { return Ok({{"cmd", "static"}, {"name", "GameManager.InMenu"}})["value"].get<bool>(); }
  bool PausePanelShown() { return !Ok({{"cmd", "find"}, {"name", "PauseMenu"}})["objects"].empty(); }
  bool CursorHidden() { return Ok({{"cmd", "window"}})["cursorHidden"].get<bool>(); }
  // Returns the raw bytes of the file, so two shots are equal only if they match byte for byte.
  std::string Screenshot(const char* name) {
    const std::string file = (dataDir_ / name).string();
    Ok({{"cmd", "screenshot"}, {"file", file}});
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Stepping zero frames reads the clock without moving it.
  double Time() { return Ok({{"cmd", "step"}, {"frames", 0}})["time"].get<double>(); }

  // Keep this above game_: members are initialised in declaration order, and the game's arguments
  // use the path.
  std::filesystem::path dataDir_;
  test::GameProcess game_;
};

TEST_F(PlayerAwayFlowTest, ARunPausesAndFallsSilentWhileTheWindowIsAwayAndShowsThePausePanelOnReturn) {
  Ok({{"cmd", "advance"}, {"seconds", 2.1}});
  Focus(false);
  EXPECT_TRUE(Muted());
  EXPECT_FALSE(Paused()) << "no run, nothing to pause";
  Focus(true);
  EXPECT_FALSE(Muted());
  EXPECT_FALSE(CursorHidden()) << "the menus want the pointer";

  Ok({{"cmd", "click"}, {"path", "Canvas/MainMenu/Play"}});
  Ok({{"cmd", "advance"}, {"seconds", 1}});
  EXPECT_TRUE(CursorHidden()) << "a live run takes every click as a flap";
  Focus(false);
  EXPECT_TRUE(Muted());
  EXPECT_TRUE(Paused());
  const double pausedAt = Time();
  Ok({{"cmd", "step"}, {"frames", 30}});
  EXPECT_EQ(Time(), pausedAt) << "the run stands still while the window is away";
  EXPECT_FALSE(CursorHidden()) << "the pause panel wants the pointer";

  Focus(true);
  EXPECT_FALSE(Muted());
  EXPECT_TRUE(Paused()) << "the player resumes when ready";
  EXPECT_TRUE(PausePanelShown());
}

TEST_F(PlayerAwayFlowTest, TheMenuLeftAloneComesToRestAndAPressWakesIt) {
  Ok({{"cmd", "advance"}, {"seconds", 3}});
  const std::string breathing = Screenshot("a.png");
  Ok({{"cmd", "step"}, {"frames", 24}});
  // If nothing moved here, the equal shots below would prove nothing, so the test stops.
  ASSERT_NE(Screenshot("b.png"), breathing) << "the character breathes on the menu";

  Ok({{"cmd", "advance"}, {"seconds", 8}});
  const std::string resting = Screenshot("c.png");
  Ok({{"cmd", "step"}, {"frames", 24}});
  EXPECT_EQ(Screenshot("d.png"), resting) << "left alone, the picture stands still";

  // The key stays down for one frame before its release, so that the press spans a step.
  Ok({{"cmd", "key"}, {"key", "left"}, {"state", "down"}});
  Ok({{"cmd", "step"}, {"frames", 1}});
  Ok({{"cmd", "key"}, {"key", "left"}, {"state", "up"}});
  Ok({{"cmd", "step"}, {"frames", 24}});
  EXPECT_NE(Screenshot("e.png"), resting) << "a press wakes it";
}

}  // namespace
}  // namespace fc
