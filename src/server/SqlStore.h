/*
 * Declares the store that puts leaderboard operations on top of a SqlConnection, keeping no rows
 * in memory: each call goes to the database.
 */
#pragma once
// The leaderboard store on either database. One connection, used by one caller at a time.
#include <memory>
#include <mutex>

#include "server/LeaderboardStore.h"
#include "server/SqlConnection.h"

namespace fc::server {

class SqlStore : public LeaderboardStore {
 public:
  // Takes over the connection, which must not be null, as the methods use it unchecked.
  explicit SqlStore(std::unique_ptr<SqlConnection> connection) : c_(std::move(connection)) {}

  // Returns the schema version reached, which is the current one when nothing was left to apply.
  int Migrate() override;
  int64_t AddPlayer(const std::string& name, const std::string& tokenHash, int64_t now) override;
  std::optional<PlayerRow> PlayerByToken(const std::string& tokenHash) override;
  std::optional<int64_t> AddRun(int64_t playerId, const std::string& replay, const std::string& digest,
                                int64_t claimedScore, int64_t now) override;
  std::optional<PendingRun> ClaimPending(int64_t now, int64_t leaseUntil) override;
  // A call through a LeaderboardStore pointer uses that class's default argument, not this one.
  void Accept(int64_t runId, int64_t score, const std::string& ghost = "") override;
  void Refuse(int64_t runId, const std::string& reason) override;
  void ReleaseLeases() override;
  int64_t PendingCount() override;
  std::optional<RunRow> Run(int64_t runId) override;
  std::vector<BoardEntry> Top(int64_t count) override;
  std::optional<BoardEntry> BestOf(int64_t playerId) override;
  std::optional<std::string> ReplayOf(int64_t runId) override;
  std::optional<std::string> GhostOf(int64_t runId) override;

 private:
  // One statement in a transaction of its own.
  SqlRows RunAlone(std::string_view statement, const std::vector<SqlValue>& params = {});

  // Guards c_ for a whole transaction, so threads sharing the store wait for each other.
  std::mutex mutex_;
  std::unique_ptr<SqlConnection> c_;
};

}  // namespace fc::server
