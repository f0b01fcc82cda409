// Recorded runs played back: the same end to the bit at any display rate, whether played by taps
// or on the keyboard; another end when one tap moves by a tick; and a clear refusal of files that
// are no replay of this game.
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

  // A game driven through the automation protocol that records itself into `file`.
  struct Recording {
    Recording(const fs::path& dir, uint64_t seed, const std::string& file)
        : game({"--headless", "--automation", "--seed", std::to_string(seed), "--data-dir",
                (dir / ("data-" + std::to_string(seed))).string(), "--config", "ads.mode=never", "--record", file}) {}
    json Ok(const json& request) {
      const json reply = game.Send(request);
      EXPECT_EQ(reply.value("ok", false), true) << request << " -> " << reply;
      return reply;
    }
    uint64_t Step(int frames) { return Ok({{"cmd", "step"}, {"frames", frames}})["tick"].get<uint64_t>(); }
    // A key held for `held` ticks, then `after` ticks with it up.
    void Press(const char* key, int held, int after) {
      Ok({{"cmd", "key"}, {"key", key}, {"state", "down"}});
      Step(held);
      Ok({{"cmd", "key"}, {"key", key}, {"state", "up"}});
      Step(after);
    }
    void Quit() {
      Ok({{"cmd", "quit"}});
      EXPECT_EQ(game.Wait(), 0);
    }
    test::GameProcess game;
  };

  std::string FileFor(const std::string& name) const { return (dir_ / (name + ".json")).string(); }

  // A short climb: Play pressed by a tap at its button, then taps at odd gaps.
  std::string Record(uint64_t seed, int gap) {
    const std::string file = FileFor("run-" + std::to_string(seed));
    Recording run(dir_, seed, file);
    run.Ok({{"cmd", "advance"}, {"seconds", 2.6}});
    run.Ok({{"cmd", "tap"}, {"at", {360, 600}}});
    const uint64_t start = run.Step(1);
    for (int i = 0; i < 14; ++i) run.Ok({{"cmd", "tap"}, {"tick", start + 50 + gap * i}});
    run.Ok({{"cmd", "advance"}, {"seconds", 7}});
    run.Quit();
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

  // The recorded end, a climb, at 60 Hz and at 144 Hz.
  static void ExpectTheClimbAgainAtBothRates(const std::string& file, const std::string& what) {
    const json recorded = Read(file);
    for (const std::vector<std::string>& rate :
         {std::vector<std::string>{}, std::vector<std::string>{"--fixed-dt", "--display-hz", "144"}}) {
      const Played played = Replay(file, rate);
      EXPECT_EQ(played.status, 0) << what << ": " << played.end;
      EXPECT_EQ(played.end.value("hash", ""), recorded["end"]["hash"]) << what << ": " << played.end;
      EXPECT_GT(played.end.value("score", 0), 0) << what << " climbs: " << played.end;
    }
  }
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
    ASSERT_GT(Read(file)["input"].size(), 20u) << "the taps are in the replay: " << Read(file);
    ExpectTheClimbAgainAtBothRates(file, "seed " + std::to_string(seed));
  }
}

TEST_F(ReplayFlowTest, ARunPlayedOnTheKeyboardReplaysToItsHash) {
  // The menu comes up with the focus on Play: an arrow up keeps it there (nothing is above), Play
  // pressed with Enter, flaps on the space bar (held a few ticks each), a pause on Escape and the
  // run resumed with Enter.
  const std::string file = FileFor("keyboard");
  Recording run(dir_, 5, file);
  run.Step(156);
  run.Press("up", 1, 1);
  run.Press("enter", 1, 60);
  for (int i = 0; i < 12; ++i) run.Press("space", 3, 17 + i % 5);
  run.Press("escape", 1, 40);
  run.Press("enter", 1, 100);
  run.Quit();
  ExpectTheClimbAgainAtBothRates(file, "the run started from the keyboard");
}

// The window loses the player mid-run: the run pauses, and the replay keeps the loss, so the
// playback pauses in the same tick. Replays of the format before focus was kept still play.
TEST_F(ReplayFlowTest, AFocusLossInsideARunReplaysToItsHash) {
  const std::string file = FileFor("away");
  Recording run(dir_, 13, file);
  run.Ok({{"cmd", "advance"}, {"seconds", 2.6}});
  run.Ok({{"cmd", "tap"}, {"at", {360, 600}}});
  const uint64_t start = run.Step(1);
  for (int i = 0; i < 14; ++i) run.Ok({{"cmd", "tap"}, {"tick", start + 50 + 23 * i}});
  run.Step(50 + 23 * 14);
  run.Ok({{"cmd", "focus"}, {"focused", false}});
  run.Step(40);
  run.Ok({{"cmd", "focus"}, {"focused", true}});
  run.Step(1);
  EXPECT_TRUE(run.Ok({{"cmd", "static"}, {"name", "GameManager.InMenu"}})["value"].get<bool>()) << "paused";
  for (int i = 0; i < 4; ++i) run.Press("space", 2, 15);
  run.Step(300);
  run.Quit();
  const json recorded = Read(file);
  int focusEntries = 0;
  for (const json& entry : recorded["input"]) focusEntries += entry.size() == 3 && entry[1] == "focus";
  EXPECT_EQ(focusEntries, 2) << recorded["input"];
  ExpectTheClimbAgainAtBothRates(file, "the run paused by a focus loss");

  json older = Read(Record(7, 23));
  older["version"] = 2;
  const Played played = Replay(Write("older.json", older.dump()));
  EXPECT_EQ(played.status, 0) << played.end;
  EXPECT_EQ(played.end.value("hash", ""), older["end"]["hash"]) << played.end;
}

TEST_F(ReplayFlowTest, OneTapMovedByOneTickEndsElsewhere) {
  json replay = Read(Record(7, 23));
  // The seventh tap of the climb (taps by tick go down without a point).
  int taps = 0;
  json* tap = nullptr;
  for (json& entry : replay["input"])
    if (entry.size() == 2 && entry[1] == "down" && ++taps == 7) tap = &entry;
  ASSERT_NE(tap, nullptr) << replay["input"];
  (*tap)[0] = (*tap)[0].get<uint64_t>() + 1;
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
  tapAfterEnd["input"].push_back({tapAfterEnd["end"]["tick"].get<uint64_t>() + 5, "down"});
  json endless = json::parse(whole);
  endless["input"] = json::array();
  endless["end"]["tick"] = 0;
  // What a stranger's replay would set to run a program or to write over a player's store.
  auto configured = [&](const char* key, const std::string& value) {
    json replay = json::parse(whole);
    replay["config"].push_back({key, value});
    return replay.dump();
  };
  const std::string marker = (dir_ / "opened").string();
  const std::string opener = Write("opener.sh", "#!/bin/sh\ntouch " + marker + "\n");
  fs::permissions(opener, fs::perms::owner_all);
  const std::string otherStore = (dir_ / "data-11" / "flapclimb.db").string();
  const std::pair<const char*, std::string> cases[] = {
      {"cut short", whole.substr(0, whole.size() / 2)},
      {"another game's file", R"({"name":"a level","tiles":[1,2,3]})"},
      {"another game version", otherVersion.dump()},
      {"another format version", otherFormat.dump()},
      {"a tap after the end", tapAfterEnd.dump()},
      {"no end", endless.dump()},
      {"a program as the link opener", configured("platform.linkOpener", opener)},
      {"another player's store", configured("app.storeFile", "../../" + otherStore)},
      {"empty", ""},
  };
  for (const auto& [what, text] : cases) {
    const Played played = Replay(Write("bad.json", text));
    EXPECT_EQ(played.status, kBadReplay) << what;
    EXPECT_TRUE(played.end.is_discarded()) << what << ": nothing printed on standard output";
  }
  EXPECT_EQ(Replay((dir_ / "missing.json").string()).status, kBadReplay);
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(ReplayFlowTest, AnEmptyReplayOrDataFolderIsRefusedNotIgnored) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--headless", "--replay", ""},
                                               {"--headless", "--frames", "1", "--data-dir", ""}}) {
    test::GameProcess game(args);
    EXPECT_EQ(game.Wait(), kBadReplay) << args[args.size() - 2];
  }
}

}  // namespace
}  // namespace fc
