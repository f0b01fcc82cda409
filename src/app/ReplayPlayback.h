#pragma once
// --record and --replay on the command line. A recording starts from the saved values as they
// are when the game starts and is written when the session ends. A playback takes the replay's
// seed, configuration and scene, plays in a scratch data folder (the player's saved data is never
// touched) that starts with the replay's saved values, and ends in the replay's last tick.
#include <optional>
#include <string>

#include "app/Options.h"
#include "game/replay/Replay.h"

namespace fc {

class Engine;

class ReplayPlayback {
 public:
  // Reads options.replay and puts its start into `options`; without --replay it plays nothing.
  explicit ReplayPlayback(Options& options);
  ~ReplayPlayback();
  ReplayPlayback(const ReplayPlayback&) = delete;
  ReplayPlayback& operator=(const ReplayPlayback&) = delete;

  bool Active() const { return replay_.has_value(); }
  // Why the replay cannot be played; empty when it can (or when there is none).
  const std::string& Error() const { return error_; }
  uint64_t EndTick() const { return replay_ ? replay_->endTick : 0; }

  // Puts the saved values in the store and queues the input. Before the first scene loads.
  void Start(Engine& engine) const;
  // Prints the end state as one JSON line; the exit code is 3 when it is not the recorded one.
  // With --ghost, the ghost of the replay's best run is copied out of the scratch folder first.
  int Report(Engine& engine) const;

 private:
  std::optional<Replay> replay_;
  std::string error_;
  std::string scratchDir_;
  std::string ghostFile_;
};

// Adds the recorder when --record asks for one, or when the world leaderboard (online.leaderboardUrl)
// may want a run's replay; never while a replay plays. Before the first scene loads.
void StartRecording(Engine& engine, const Options& options);
// Writes the recording; false (with a line on standard error) when it cannot be written.
bool SaveRecording(Engine& engine, const Options& options);

}  // namespace fc
