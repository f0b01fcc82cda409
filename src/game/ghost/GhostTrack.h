#pragma once
// Where the character was through a run, sampled every few ticks of game time from its launch:
// what the ghost of the best run follows. Kept as a small JSON file beside the saved data
// (best-run.json; doc/replays.md describes it).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace fc {

struct GhostTrack {
  static constexpr std::string_view kFormat = "flapclimb-ghost";
  static constexpr int kFormatVersion = 1;
  static constexpr int kSampleTicks = 3;
  // An hour of samples: far beyond a run, and a bound on what a file can make the game hold.
  static constexpr size_t kMaxSamples = 60 * 60 * 60 / kSampleTicks;

  int score = 0;
  std::vector<Vec2> samples;  // one every kSampleTicks ticks of game time since the launch

  // Where the run was `ticks` ticks after its launch, between the samples around it; nullopt
  // past its end.
  std::optional<Vec2> At(double ticks) const;
};

// The track in `path`; nullopt with the reason when there is none or it cannot be used.
std::optional<GhostTrack> LoadGhostTrack(const std::string& path, std::string& error);
// The track in `text`, which came from `where` (a server, say); the same checks as a file's.
std::optional<GhostTrack> ParseGhostTrack(std::string_view text, std::string_view where, std::string& error);
// Writes the whole file or nothing (through a temporary file next to it).
bool SaveGhostTrack(const std::string& path, const GhostTrack& track, std::string& error);

}  // namespace fc
