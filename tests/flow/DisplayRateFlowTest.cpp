// The whole game at different display rates: the same seed and the same taps play the same run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameProcess.h"

namespace fc {
namespace {
using nlohmann::json;

// Plays a short climb with taps at fixed frames, on a display of `hz`, and tells how it ended.
json PlayAt(int hz) {
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("flapclimb-rate-" + std::to_string(getpid()) + "-" + std::to_string(hz));
  std::filesystem::remove_all(dataDir);
  json result;
  {
    test::GameProcess game({"--headless", "--automation", "--fixed-dt", "--display-hz", std::to_string(hz), "--seed",
                            "7", "--data-dir", dataDir.string()});
    auto ok = [&](const json& request) {
      const json reply = game.Send(request);
      EXPECT_EQ(reply.value("ok", false), true) << hz << " Hz: " << request << " -> " << reply;
      return reply;
    };
    // 2.1 s is a whole number of 30 Hz frames: every display reaches the menu after the same frame.
    ok({{"cmd", "advance"}, {"seconds", 2.1}});
    ok({{"cmd", "click"}, {"path", "Canvas/MainMenu/Play"}});
    const uint64_t start = ok({{"cmd", "step"}, {"frames", 0}})["tick"].get<uint64_t>();
    // Odd gaps, so that at 30 Hz half the taps fall on the second frame of a displayed one.
    for (uint64_t i = 0; i < 12; ++i) ok({{"cmd", "tap"}, {"tick", start + 60 + 25 * i}});
    result["time"] = ok({{"cmd", "advance"}, {"seconds", 6}})["time"];
    result["score"] = ok({{"cmd", "static"}, {"name", "GameManager.Score"}})["value"];
    result["burgers"] = ok({{"cmd", "settings.get"}, {"key", "currency_burgar"}})["value"];
    result["position"] = ok({{"cmd", "find"}, {"tag", "Player"}})["objects"][0]["position"];
    ok({{"cmd", "quit"}});
  }
  std::filesystem::remove_all(dataDir);
  return result;
}

TEST(DisplayRateFlowTest, TheSameTapsPlayTheSameRunAtThirtySixtyHundredTwentyAndHundredFortyFourHertz) {
  const json at60 = PlayAt(60);
  ASSERT_GT(at60["score"].get<int>(), 0) << "the taps climb: " << at60;
  ASSERT_GT(at60["burgers"].get<int>(), 0) << "the climb picks up burgers: " << at60;
  for (int hz : {30, 120, 144}) EXPECT_EQ(PlayAt(hz), at60) << hz << " Hz, to the last bit of the position";
}

}  // namespace
}  // namespace fc
