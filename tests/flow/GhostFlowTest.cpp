// The ghost of the best run, in the whole game: the first run's death keeps its track, and the
// next run shows a faint character where the first one was at the same moment, until the
// pause panel's ghost switch hides it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GameProcess.h"

namespace fc {
namespace {
using nlohmann::json;

TEST(GhostFlowTest, TheNextRunShowsTheBestRunWhereItWasAtThatMomentUntilTheSwitchHidesIt) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("flapclimb-ghost-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  test::GameProcess game({"--headless", "--automation", "--seed", "5", "--data-dir", dir.string(), "--config",
                          "ads.mode=never"});
  auto ok = [&](const json& request) {
    const json reply = game.Send(request);
    EXPECT_EQ(reply.value("ok", false), true) << request << " -> " << reply;
    return reply;
  };
  auto ghost = [&] { return ok({{"cmd", "find"}, {"name", "BestRunGhost"}})["objects"]; };
  // Play, then taps every 20 ticks: where the character is 90 ticks after each start.
  auto play = [&] {
    ok({{"cmd", "click"}, {"path", "Canvas/MainMenu/Play"}});
    const uint64_t start = ok({{"cmd", "step"}, {"frames", 0}})["tick"].get<uint64_t>();
    for (uint64_t i = 1; i <= 8; ++i) ok({{"cmd", "tap"}, {"tick", start + 30 + 20 * i}});
    ok({{"cmd", "step"}, {"frames", 90}});
  };

  ok({{"cmd", "advance"}, {"seconds", 2.6}});
  play();
  EXPECT_TRUE(ghost().empty()) << "no best run yet";
  const json first = ok({{"cmd", "find"}, {"tag", "Player"}})["objects"][0]["position"];
  ok({{"cmd", "step"}, {"frames", 60}});
  ok({{"cmd", "send"}, {"object", "Player"}, {"message", "Die"}, {"arg", 2}});
  ok({{"cmd", "advance"}, {"seconds", 8}});
  EXPECT_TRUE(std::filesystem::exists(dir / "best-run.json")) << "the death kept the run";
  ok({{"cmd", "click"}, {"path", "Canvas/GameOverMenu/FinalView/Card/Restart"}});
  ok({{"cmd", "advance"}, {"seconds", 1.5}});

  play();
  const json shown = ghost();
  ASSERT_EQ(shown.size(), 1u) << "the ghost climbs in the next run";
  for (int axis = 0; axis < 2; ++axis)
    EXPECT_NEAR(shown[0]["position"][axis].get<double>(), first[axis].get<double>(), 1e-3) << "axis " << axis;

  const std::string ghostSwitch = "Canvas/PauseMenu/Card/Ghost";
  auto picture = [&] {
    return ok({{"cmd", "get"}, {"object", ghostSwitch}, {"component", "UiImage"}, {"field", "sprite"}})["value"];
  };
  ok({{"cmd", "click"}, {"path", "Canvas/PlayMenu/Pause"}});
  ok({{"cmd", "step"}, {"frames", 30}});
  EXPECT_EQ(picture(), "sprites/ui/ghost_on.svg");
  ok({{"cmd", "click"}, {"path", ghostSwitch}});
  EXPECT_EQ(ok({{"cmd", "settings.get"}, {"key", "GhostHidden"}})["value"], 1);
  EXPECT_EQ(picture(), "sprites/ui/ghost_off.svg");
  ok({{"cmd", "click"}, {"path", "Canvas/PauseMenu/Card/Resume"}});
  ok({{"cmd", "advance"}, {"seconds", 1}});
  EXPECT_TRUE(ghost().empty()) << "the switch hides it";
  ok({{"cmd", "quit"}});
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fc
