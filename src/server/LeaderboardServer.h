#pragma once
// flapclimb-server's HTTP API (JSON in and out; every error is {"error": "..."} with its status):
//
//   POST /api/players                 {"name": "Ada"}  -> 201 {"player": 1, "name": "Ada", "token": "..."}
//   POST /api/runs                    the replay file, "Authorization: Bearer TOKEN"
//                                     -> 202 {"run": 7, "state": "pending"}
//   GET  /api/runs/7                  -> {"run": 7, "state": "accepted", "score": 41, "rank": 3}
//                                        or "pending", or "refused" with its "reason"
//   GET  /api/top?count=10            -> {"entries": [{"rank": 1, "name": "Ada", "score": 41, "run": 7}, ...]}
//   GET  /api/players/1/best          -> {"rank": 3, "name": "Ada", "score": 41, "run": 7}
//   GET  /api/runs/7/replay           -> the replay of an accepted run (a ghost to climb beside)
//   GET  /api/health                  -> {"ok": true, "pending": 0}
//
// A submitted replay is checked at once against the rules for replays from anywhere and the
// server's own bounds, then queued; HTTP threads never play one.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/LeaderboardStore.h"
#include "server/RateLimiter.h"
#include "server/ReplayVerifier.h"
#include "server/VerificationQueue.h"

namespace httplib {
class Server;
}

namespace fc::server {

struct Limits {
  size_t maxRequestBytes = 1u << 20;    // a request's body; a bot's long run is some 50 KB
  uint64_t maxTicks = 60ull * 60 * 60;  // an hour of game time; plays back in a few seconds
  double registrationsPerMinute = 5;    // per address
  double submissionsPerMinute = 12;     // per player
  double requestsPerSecond = 20;        // per address, every request
  int readTimeoutSeconds = 10;
  int writeTimeoutSeconds = 10;
};

struct ServerSettings {
  std::string database = "flapclimb-leaderboard.db";  // a SQLite file, or a postgresql:// URL
  std::string host = "127.0.0.1";
  int port = 8350;  // 0: any free one
  int httpThreads = 32;
  int workers = 0;  // replays played at once; 0: one per core
  VerifierSettings verifier;
  Limits limits;
};

class LeaderboardServer {
 public:
  // Opens and migrates the database. Throws std::runtime_error with the reason when it cannot.
  explicit LeaderboardServer(ServerSettings settings);
  ~LeaderboardServer();
  LeaderboardServer(const LeaderboardServer&) = delete;
  LeaderboardServer& operator=(const LeaderboardServer&) = delete;

  // Binds the port; false when it cannot.
  bool Bind();
  int Port() const { return port_; }
  // Serves until Stop (from another thread or a signal's watcher).
  void Serve();
  // Serves on a thread of its own.
  void ServeInBackground();
  // Ends serving, lets the replays being played end and keeps their verdicts. From any thread.
  void Stop();

  VerificationQueue& Queue() { return *queue_; }
  LeaderboardStore& Store() { return *store_; }

 private:
  void Route();

  ServerSettings settings_;
  std::unique_ptr<LeaderboardStore> store_;
  std::unique_ptr<VerificationQueue> queue_;
  std::unique_ptr<httplib::Server> http_;
  RateLimiter registrations_, submissions_, requests_;
  int port_ = 0;
  std::thread serving_;
  std::atomic<bool> listening_ = false;  // Serve or ServeInBackground has begun
  std::atomic<bool> served_ = false;     // and its listening has returned
  std::mutex stopping_;
};

}  // namespace fc::server
