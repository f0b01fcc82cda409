#pragma once
// Where the world's leaderboard lives: players (a display name and the hash of their token), the
// runs they submitted with the state of each (pending until its replay has been played back,
// then accepted or refused) and each player's best accepted run. SQLite or PostgreSQL behind the
// same calls, the same schema and the same versioned migrations (Migrations.h).
//
// A pending run is claimed by a verifier for a lease of some seconds: a server that stops while
// playing one leaves it pending, and the lease's end hands it to the next verifier, so a restart
// keeps every accepted score and never a half-verified one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fc::server {

struct PlayerRow {
  int64_t id = 0;
  std::string name;
};

struct BoardEntry {
  int64_t rank = 0;  // 1 for the best
  int64_t runId = 0;
  int64_t playerId = 0;
  std::string name;
  int64_t score = 0;
};

struct RunRow {
  int64_t id = 0;
  int64_t playerId = 0;
  std::string state;   // "pending", "accepted" or "refused"
  int64_t score = 0;   // when accepted
  std::string reason;  // when refused
};

struct PendingRun {
  int64_t id = 0;
  std::string replay;
  int64_t claimedScore = 0;
};

class LeaderboardStore {
 public:
  virtual ~LeaderboardStore() = default;

  // Brings the schema up to the newest version; the version it is at afterwards.
  virtual int Migrate() = 0;

  virtual int64_t AddPlayer(const std::string& name, const std::string& tokenHash, int64_t now) = 0;
  virtual std::optional<PlayerRow> PlayerByToken(const std::string& tokenHash) = 0;

  // A new pending run; nullopt when a run with the same replay digest is kept already.
  virtual std::optional<int64_t> AddRun(int64_t playerId, const std::string& replay, const std::string& digest,
                                        int64_t claimedScore, int64_t now) = 0;
  // The oldest pending run whose lease has ended, leased to the caller until `leaseUntil`.
  virtual std::optional<PendingRun> ClaimPending(int64_t now, int64_t leaseUntil) = 0;
  // The run's replay played back to its claim: it counts, and becomes the player's best if it is.
  // `ghost` is the track of its run the playback kept (empty when it kept none).
  virtual void Accept(int64_t runId, int64_t score, const std::string& ghost = "") = 0;
  // The replay is dropped; only the reason stays, for the submitter to read.
  virtual void Refuse(int64_t runId, const std::string& reason) = 0;
  // Ends every lease: for a server that is the only one on its database, at its start.
  virtual void ReleaseLeases() = 0;
  virtual int64_t PendingCount() = 0;

  virtual std::optional<RunRow> Run(int64_t runId) = 0;
  virtual std::vector<BoardEntry> Top(int64_t count) = 0;
  virtual std::optional<BoardEntry> BestOf(int64_t playerId) = 0;
  // The replay of an accepted run.
  virtual std::optional<std::string> ReplayOf(int64_t runId) = 0;
  // The ghost track of an accepted run, when its playback kept one.
  virtual std::optional<std::string> GhostOf(int64_t runId) = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a SQLite file's path.
// Throws std::runtime_error with the reason when the database cannot be opened.
std::unique_ptr<LeaderboardStore> OpenStore(const std::string& where);

}  // namespace fc::server
