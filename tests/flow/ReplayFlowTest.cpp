// Recorded runs played back: the same end to the bit at any display rate, another end when one
// tap moves by a tick, and a clear refusal of files that are no replay of this game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameProcess.h"

namespace fc {
namespace {
using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kBadReplay = 2;
constexpr int kOtherEnd = 3;

class ReplayFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("flapclimb-replay-test-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Plays a short climb through the automation protocol, recording it: Play pressed by a tap at
  // its button, then taps at odd gaps.
  std::string Record(uint64_t seed, int gap) {
    const std::string file = (dir_ / ("run-" + std::to_string(seed) + ".json")).string();
    test::GameProcess game({"--headless", "--automation", "--seed", std::to_string(seed), "--data-dir",
                            (dir_ / ("data-" + std::to_string(seed))).string(), "--config", "ads.mode=never",
                            "--record", file});
    auto ok = [&](const json& request) {
      const json reply = game.Send(request);
      EXPECT_EQ(reply.value("ok", false), true) << request << " -> " << reply;
      return reply;
    };
    ok({{"cmd", "advance"}, {"seconds", 2.6}});
    ok({{"cmd", "tap"}, {"at", {360, 600}}});
    const uint64_t start = ok({{"cmd", "step"}, {"frames", 1}})["tick"].get<uint64_t>();
    for (int i = 0; i < 14; ++i) ok({{"cmd", "tap"}, {"tick", start + 50 + gap * i}});
    ok({{"cmd", "advance"}, {"seconds", 7}});
    ok({{"cmd", "quit"}});
    EXPECT_EQ(game.Wait(), 0);
    return file;
  }

  struct Played {
    int status = -1;
    json end;
  };
  static Played Replay(const std::string& file, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--replay", file};
    args.insert(args.end(), extra.begin(), extra.end());
    test::GameProcess game(args);
    Played played;
    played.end = json::parse(game.ReadLine(), nullptr, false);
    played.status = game.Wait();
    return played;
  }

  static json Read(const std::string& file) { return json::parse(std::ifstream(file)); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string file = (dir_ / name).string();
    std::ofstream(file) << text;
    return file;
  }

  fs::path dir_;
};

TEST_F(ReplayFlowTest, ThreeRecordedRunsReplayToTheirHashAtSixtyAndHundredFortyFourHertz) {
  for (const auto& [seed, gap] : {std::pair{7, 23}, {11, 31}, {23, 19}}) {
    const std::string file = Record(seed, gap);
    const json recorded = Read(file);
    ASSERT_GT(recorded["taps"].size(), 10u) << "the taps are in the replay: " << recorded;
    for (const std::vector<std::string>& rate :
         {std::vector<std::string>{}, std::vector<std::string>{"--fixed-dt", "--display-hz", "144"}}) {
      const Played played = Replay(file, rate);
      EXPECT_EQ(played.status, 0) << "seed " << seed << ": " << played.end;
      EXPECT_EQ(played.end.value("hash", ""), recorded["end"]["hash"]) << "seed " << seed << ": " << played.end;
      EXPECT_GT(played.end.value("score", 0), 0) << "the run climbs: " << played.end;
    }
  }
}

TEST_F(ReplayFlowTest, OneTapMovedByOneTickEndsElsewhere) {
  json replay = Read(Record(7, 23));
  json& tap = replay["taps"][6];
  tap[0] = tap[0].get<uint64_t>() + 1;
  const Played played = Replay(Write("moved.json", replay.dump()));
  EXPECT_EQ(played.status, kOtherEnd) << played.end;
  EXPECT_NE(played.end.value("hash", ""), replay["end"]["hash"]) << played.end;
}

TEST_F(ReplayFlowTest, FilesThatAreNoReplayOfThisGameAreRefused) {
  const std::string whole = Read(Record(11, 31)).dump();
  json otherVersion = json::parse(whole);
  otherVersion["game"] = "0.0.1";
  json otherFormat = json::parse(whole);
  otherFormat["version"] = 99;
  json tapAfterEnd = json::parse(whole);
  tapAfterEnd["taps"].push_back({tapAfterEnd["end"]["tick"].get<uint64_t>() + 5});
  const std::pair<const char*, std::string> cases[] = {
      {"cut short", whole.substr(0, whole.size() / 2)},
      {"another game's file", R"({"name":"a level","tiles":[1,2,3]})"},
      {"another game version", otherVersion.dump()},
      {"another format version", otherFormat.dump()},
      {"a tap after the end", tapAfterEnd.dump()},
      {"empty", ""},
  };
  for (const auto& [what, text] : cases) {
    const Played played = Replay(Write("bad.json", text));
    EXPECT_EQ(played.status, kBadReplay) << what;
    EXPECT_TRUE(played.end.is_discarded()) << what << ": nothing printed on standard output";
  }
  EXPECT_EQ(Replay((dir_ / "missing.json").string()).status, kBadReplay);
}

}  // namespace
}  // namespace fc
