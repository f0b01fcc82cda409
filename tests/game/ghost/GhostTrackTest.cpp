// The best run's track: where it was between its samples, and files that cannot be one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/ghost/GhostTrack.h"

namespace fc {
namespace {

// A track is a list of points spaced kSampleTicks apart, and At turns a tick into a position by
// blending the two points around it. With three points the track covers ticks 0 to 2k, both ends
// included; outside that range, or with no points, there is no position. A third of the way from 0
// to 3 gives 1, and halfway from 3 to 6 gives 4.5.
TEST(GhostTrackTest, IsBetweenItsSamplesAndNowhereBeforeOrAfterThem) {
  GhostTrack track;
  track.samples = {{0, 0}, {3, 6}, {6, 6}};
  constexpr int k = GhostTrack::kSampleTicks;
  EXPECT_FALSE(track.At(-1));
  EXPECT_FLOAT_EQ(track.At(0)->y, 0);
  EXPECT_FLOAT_EQ(track.At(k / 3.0)->x, 1);
  EXPECT_FLOAT_EQ(track.At(k * 1.5)->x, 4.5f);
  EXPECT_FLOAT_EQ(track.At(2 * k)->x, 6);
  EXPECT_FALSE(track.At(2 * k + 1)) << "past the end of the run";
  EXPECT_FALSE(GhostTrack{}.At(0));
}

TEST(GhostTrackTest, SavedTracksComeBackAndBrokenFilesAreRefusedWithTheReason) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("flapclimb-track-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "best-run.json").string();
  GhostTrack track;
  track.score = 42;
  track.samples = {{0.5f, -32.25f}, {1, -30}};
  std::string error;
  ASSERT_TRUE(SaveGhostTrack(file, track, error)) << error;
  const auto back = LoadGhostTrack(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->score, 42);
  EXPECT_EQ(back->samples.size(), 2u);
  EXPECT_FLOAT_EQ(back->samples[0].y, -32.25f);

  // The rows with complete JSON each break one thing, so a refusal points at that check.
  const std::pair<const char*, const char*> broken[] = {
      {"cut short", R"({"format":"flapclimb-ghost","version":1,"score":4,"track":[[0,1],[0)"},
      {"another format", R"({"format":"flapclimb-replay","version":1,"score":4,"track":[]})"},
      {"another version", R"({"format":"flapclimb-ghost","version":2,"score":4,"track":[]})"},
      {"a point that is no point", R"({"format":"flapclimb-ghost","version":1,"score":4,"track":[[0,"up"]]})"},
      {"a score below zero", R"({"format":"flapclimb-ghost","version":1,"score":-4,"track":[]})"},
  };
  for (const auto& [what, text] : broken) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // loaded.
    std::ofstream(file) << text;
    error.clear();
    EXPECT_FALSE(LoadGhostTrack(file, error)) << what;
    EXPECT_NE(error.find(file), std::string::npos) << what << ": " << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fc
