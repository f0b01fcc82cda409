/*
 * Carries out each store operation as statements in one transaction, with the mutex held around
 * it. Single statements go through RunAlone; Migrate and Accept open their own transaction because
 * their steps must succeed or fail together. Results arrive as text and are read by column
 * position, so the column order in Schema.h and the indexes here must change together. A run is
 * added as pending, leased by ClaimPending, and then settled by Accept or Refuse.
 */
#include "server/SqlStore.h"

#include <stdexcept>

#include "server/PostgresConnection.h"
#include "server/SqliteConnection.h"
#include "server/WallClock.h"

namespace fc::server {
namespace {

// NULL reads as 0; text that does not start with a number makes stoll throw.
int64_t Whole(const std::optional<std::string>& cell) { return cell ? std::stoll(*cell) : 0; }
std::string Text(const std::optional<std::string>& cell) { return cell.value_or(std::string()); }

}  // namespace

SqlRows SqlStore::RunAlone(std::string_view statement, const std::vector<SqlValue>& params) {
  // The mutex is not recursive, so RunAlone must not be called from Migrate or Accept, which
  // already hold it.
  const std::lock_guard lock(mutex_);
  SqlRows rows;
  c_->InTransaction([&](SqlTransaction& t) { rows = t.Run(statement, params); });
  return rows;
}

int SqlStore::Migrate() {
  const std::lock_guard lock(mutex_);
  int version = 0;
  c_->InTransaction([&](SqlTransaction& t) {
    // Taken before the version is read: a second server waits here, then sees the first one's
    // version and skips its migrations.
    c_->LockForMigration(t);
    t.RunOnce("CREATE TABLE IF NOT EXISTS schema_migrations(version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)");
    version = static_cast<int>(Whole(t.Run(sql::kVersion).at(0).at(0)));
    for (const Migration& m : Migrations(c_->GetDialect())) {
      if (m.version <= version) continue;
      for (const std::string& statement : m.statements) t.RunOnce(statement);
      // The version is noted in the same transaction as its statements, so a failure undoes both
      // and the next start tries again.
      t.Run(sql::kNoteVersion, {int64_t{m.version}, WallSeconds()});
      version = m.version;
    }
  });
  return version;
}

int64_t SqlStore::AddPlayer(const std::string& name, const std::string& tokenHash, int64_t now) {
  // A token hash already in the table breaks its UNIQUE constraint and throws.
  return Whole(RunAlone(sql::kAddPlayer, {name, tokenHash, now}).at(0).at(0));
}

std::optional<PlayerRow> SqlStore::PlayerByToken(const std::string& tokenHash) {
  const SqlRows rows = RunAlone(sql::kPlayerByToken, {tokenHash});
  if (rows.empty()) return std::nullopt;
  return PlayerRow{Whole(rows[0][0]), Text(rows[0][1])};
}

std::optional<int64_t> SqlStore::AddRun(int64_t playerId, const std::string& replay, const std::string& digest,
                                        int64_t claimedScore, int64_t now) {
  const SqlRows rows = RunAlone(sql::kAddRun, {playerId, replay, digest, claimedScore, now});
  // No row means the digest is already stored. Refusing a run clears its digest, so the same
  // replay can then be added again.
  if (rows.empty()) return std::nullopt;
  return Whole(rows[0][0]);
}

std::optional<PendingRun> SqlStore::ClaimPending(int64_t now, int64_t leaseUntil) {
  // With now 100 and leaseUntil 160, the run is hidden from other claims until their now reaches
  // 160; if it is still pending then, it can be claimed again. On PostgreSQL no row can also mean
  // that another server took the same run first.
  const SqlRows rows = RunAlone(sql::kClaim, {leaseUntil, now});
  if (rows.empty()) return std::nullopt;
  return PendingRun{Whole(rows[0][0]), Text(rows[0][1]), Whole(rows[0][2])};
}

void SqlStore::Accept(int64_t runId, int64_t score, const std::string& ghost) {
  const std::lock_guard lock(mutex_);
  c_->InTransaction([&](SqlTransaction& t) {
    const SqlRows accepted = t.Run(sql::kAccept, {runId, score, ghost});
    // kAccept matches only a pending run, so accepting twice returns no row and leaves the best
    // alone. An equal score does not replace the stored best.
    if (!accepted.empty()) t.Run(sql::kKeepBest, {Whole(accepted[0][0]), runId, score});
  });
}

void SqlStore::Refuse(int64_t runId, const std::string& reason) { RunAlone(sql::kRefuse, {runId, reason}); }

void SqlStore::ReleaseLeases() { RunAlone(sql::kReleaseLeases); }

int64_t SqlStore::PendingCount() { return Whole(RunAlone(sql::kPendingCount).at(0).at(0)); }

std::optional<RunRow> SqlStore::Run(int64_t runId) {
  const SqlRows rows = RunAlone(sql::kRun, {runId});
  if (rows.empty()) return std::nullopt;
  const SqlRow& r = rows[0];
  return RunRow{Whole(r[0]), Whole(r[1]), Text(r[2]), Whole(r[3]), Text(r[4])};
}

std::vector<BoardEntry> SqlStore::Top(int64_t count) {
  std::vector<BoardEntry> board;
  // Ranks follow row order, so scores 9, 7, 7 rank 1, 2, 3. BestOf counts with the same tie rule,
  // and the two must stay in step.
  for (const SqlRow& r : RunAlone(sql::kTop, {count}))
    board.push_back({static_cast<int64_t>(board.size()) + 1, Whole(r[0]), Whole(r[1]), Text(r[2]), Whole(r[3])});
  return board;
}

std::optional<BoardEntry> SqlStore::BestOf(int64_t playerId) {
  const SqlRows rows = RunAlone(sql::kBestOf, {playerId});
  if (rows.empty()) return std::nullopt;
  const SqlRow& r = rows[0];
  return BoardEntry{Whole(r[4]), Whole(r[0]), Whole(r[1]), Text(r[2]), Whole(r[3])};
}

std::optional<std::string> SqlStore::ReplayOf(int64_t runId) {
  const SqlRows rows = RunAlone(sql::kReplayOf, {runId});
  if (rows.empty() || !rows[0][0]) return std::nullopt;
  return rows[0][0];
}

std::optional<std::string> SqlStore::GhostOf(int64_t runId) {
  const SqlRows rows = RunAlone(sql::kGhostOf, {runId});
  // Accept stores an empty ghost as empty text, while a run accepted before the column was added
  // has NULL; both mean there is none.
  if (rows.empty() || !rows[0][0] || rows[0][0]->empty()) return std::nullopt;
  return rows[0][0];
}

std::unique_ptr<LeaderboardStore> OpenStore(const std::string& where) {
  // Anything without one of these prefixes is handed to SqliteConnection. The schema is not
  // touched here, so Migrate must run before the other calls on a new database.
  const bool postgres = where.starts_with("postgresql://") || where.starts_with("postgres://");
  std::unique_ptr<SqlConnection> connection;
  if (postgres)
    connection = std::make_unique<PostgresConnection>(where);
  else
    connection = std::make_unique<SqliteConnection>(where);
  return std::make_unique<SqlStore>(std::move(connection));
}

}  // namespace fc::server
