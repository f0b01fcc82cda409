#pragma once
// The game's side of the world leaderboard (flapclimb-server at online.leaderboardUrl; off when
// that is empty). It registers the player once, under online.playerName or "Climber" and four
// digits, and keeps who the player is there in world-leaderboard.json beside the saved data:
// never among the saved values, which travel inside every replay. A run that ends higher than
// any sent before has its replay, from the session's start to that end, kept in world-run.json
// and sent in the background; a run the server could not be reached for is sent again a minute
// later and at the next start. The world's best five and the player's rank go to the game
// services' best-runs view; when the player chose to climb beside the world's best run
// (online.worldGhost), its ghost track goes to the best run's ghost.
//
// None of this touches the run: a replay of the session plays the same without it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Sequence.h"

namespace fc {

class Engine;
class HttpClient;
struct HttpResult;

class WorldLeaderboard {
 public:
  static constexpr const char* kIdentityFile = "world-leaderboard.json";
  static constexpr const char* kRunFile = "world-run.json";
  static constexpr float kRetrySeconds = 60;
  static constexpr int kTopCount = 5;

  // Reads the address and what was kept beside the saved data; false when there is no
  // leaderboard to talk to.
  bool Open(Engine& engine);
  bool IsOpen() const { return !url_.empty(); }
  // Once a frame. True when a run has just ended higher than any sent before: it waits to be sent.
  bool NoteRunEnd(Engine& engine);
  // Registers if need be, sends the waiting run and refreshes the world's board; while the
  // server cannot be reached it tries again every kRetrySeconds. One at a time.
  Sequence Sync(Engine& engine);
  // The world's best and the player's rank, into the best-runs view.
  Sequence Refresh(Engine& engine);

 private:
  Sequence Register(Engine& engine, HttpClient& http);
  Sequence Send(Engine& engine, HttpClient& http);
  Sequence Follow(HttpClient& http, int64_t run);
  Sequence FetchWorldGhost(Engine& engine, HttpClient& http, int64_t run, int64_t score);
  void SaveIdentity() const;
  void KeepRun(const std::string& replay);
  void DropRun();
  std::string Address(const std::string& path) const { return url_ + path; }

  std::string url_;
  float timeout_ = 20;
  std::string name_;
  std::string folder_;  // beside the saved data; empty when they live in memory only
  int64_t player_ = 0;
  std::string token_;
  int best_ = 0;                    // the best run's score sent or waiting to be
  std::optional<std::string> run_;  // the replay waiting to be sent
  bool wasOver_ = false;
  bool syncing_ = false;
  bool unreachable_ = false;  // the last try found no server
  int64_t ghostRun_ = 0;      // the world best whose ghost was fetched this session
};

}  // namespace fc
