#pragma once
// Plays a submitted replay back with the game's own headless core and says whether it ends where
// it claims. The game keeps run state in class-wide values, so two replays cannot play in one
// process at once: each plays in a child process of the game's executable (no shell, a fixed
// command line, a scratch folder of its own, a wall-clock limit after which it is killed), which
// also keeps a replay that crashes the game from taking the server with it.
#include <chrono>
#include <cstdint>
#include <string>

namespace fc::server {

struct Verdict {
  enum class Kind {
    Accepted,  // played back, it ends in its claimed state with its claimed score
    Refused,   // it does not, or cannot be played: `reason` says which
    Failed,    // the server could not play it (no scratch folder, no process): try again later
  };
  Kind kind = Kind::Failed;
  int64_t score = 0;
  std::string reason;
  std::string ghost;  // accepted: the track of its best run the playback kept; empty when none
};

struct VerifierSettings {
  std::string gameExecutable;  // flapclimb, run as `flapclimb --headless --replay FILE --ghost FILE`
  std::string assetsDir;       // handed to the game as FLAPCLIMB_ASSETS; empty: the game's own
  std::string scratchRoot;     // each playback gets a fresh folder below it
  std::chrono::milliseconds timeout{60000};
};

class ReplayVerifier {
 public:
  explicit ReplayVerifier(VerifierSettings settings) : settings_(std::move(settings)) {}
  // `replay` has passed the replay rules already; `claimedScore` is its end's score.
  Verdict Verify(const std::string& replay, int64_t claimedScore) const;

 private:
  VerifierSettings settings_;
};

}  // namespace fc::server
