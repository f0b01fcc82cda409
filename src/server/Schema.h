#pragma once
// The leaderboard's schema as numbered migrations, and every statement the store runs. Both
// databases read the same text: parameters are written $1, $2, ... (SQLite binds them by those
// names), and the one thing spelt differently, a table's own key, is filled in per database.
#include <string>
#include <string_view>
#include <vector>

namespace fc::server {

enum class Dialect { Sqlite, Postgres };

struct Migration {
  int version = 0;
  std::vector<std::string> statements;
};

// Oldest first; a migration, once shipped, is never edited: a change is a new one.
std::vector<Migration> Migrations(Dialect dialect);

namespace sql {
inline constexpr std::string_view kVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_migrations";
inline constexpr std::string_view kNoteVersion = "INSERT INTO schema_migrations(version, applied_at) VALUES ($1, $2)";
inline constexpr std::string_view kAddPlayer =
    "INSERT INTO players(name, token_hash, created_at) VALUES ($1, $2, $3) RETURNING id";
inline constexpr std::string_view kPlayerByToken = "SELECT id, name FROM players WHERE token_hash = $1";
inline constexpr std::string_view kAddRun =
    "INSERT INTO runs(player_id, replay, replay_digest, claimed_score, state, submitted_at) "
    "VALUES ($1, $2, $3, $4, 'pending', $5) ON CONFLICT (replay_digest) DO NOTHING RETURNING id";
// The outer test of the lease keeps two servers that picked the same run from both taking it.
inline constexpr std::string_view kClaim =
    "UPDATE runs SET lease_until = $1 WHERE state = 'pending' AND lease_until <= $2 AND id = "
    "(SELECT id FROM runs WHERE state = 'pending' AND lease_until <= $2 ORDER BY id LIMIT 1) "
    "RETURNING id, replay, claimed_score";
inline constexpr std::string_view kAccept =
    "UPDATE runs SET state = 'accepted', score = $2, ghost = $3, lease_until = 0 WHERE id = $1 AND state = 'pending' "
    "RETURNING player_id";
inline constexpr std::string_view kKeepBest =
    "INSERT INTO bests(player_id, run_id, score) VALUES ($1, $2, $3) ON CONFLICT (player_id) DO UPDATE "
    "SET run_id = excluded.run_id, score = excluded.score WHERE excluded.score > bests.score";
inline constexpr std::string_view kRefuse =
    "UPDATE runs SET state = 'refused', reason = $2, replay = NULL, replay_digest = NULL, lease_until = 0 "
    "WHERE id = $1 AND state = 'pending'";
inline constexpr std::string_view kReleaseLeases = "UPDATE runs SET lease_until = 0 WHERE state = 'pending'";
inline constexpr std::string_view kPendingCount = "SELECT COUNT(*) FROM runs WHERE state = 'pending'";
inline constexpr std::string_view kRun =
    "SELECT id, player_id, state, COALESCE(score, 0), COALESCE(reason, '') FROM runs WHERE id = $1";
inline constexpr std::string_view kTop =
    "SELECT b.run_id, b.player_id, p.name, b.score FROM bests b JOIN players p ON p.id = b.player_id "
    "ORDER BY b.score DESC, b.run_id ASC LIMIT $1";
// Ties go to the run that was submitted first.
inline constexpr std::string_view kBestOf =
    "SELECT b.run_id, b.player_id, p.name, b.score, 1 + (SELECT COUNT(*) FROM bests o WHERE o.score > b.score "
    "OR (o.score = b.score AND o.run_id < b.run_id)) FROM bests b JOIN players p ON p.id = b.player_id "
    "WHERE b.player_id = $1";
inline constexpr std::string_view kReplayOf = "SELECT replay FROM runs WHERE id = $1 AND state = 'accepted'";
inline constexpr std::string_view kGhostOf = "SELECT ghost FROM runs WHERE id = $1 AND state = 'accepted'";
}  // namespace sql

}  // namespace fc::server
