/*
 * Builds the ordered migration list as SQL text for one dialect. SqlStore::Migrate runs the
 * statements one by one and records each version, so numbers must rise and each string must hold a
 * single statement.
 */
#include "server/Schema.h"

#include <fmt/format.h>

namespace fc::server {

std::vector<Migration> Migrations(Dialect dialect) {
  const std::string_view key =
      dialect == Dialect::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY";
  return {
      {1,
       {fmt::format("CREATE TABLE players(id {}, name TEXT NOT NULL, token_hash TEXT NOT NULL UNIQUE, "
                    "created_at BIGINT NOT NULL)",
                    key),
        fmt::format("CREATE TABLE runs(id {}, player_id BIGINT NOT NULL REFERENCES players(id), replay TEXT, "
                    "replay_digest TEXT UNIQUE, claimed_score BIGINT NOT NULL, state TEXT NOT NULL, score BIGINT, "
                    "reason TEXT, submitted_at BIGINT NOT NULL, lease_until BIGINT NOT NULL DEFAULT 0)",
                    key),
        "CREATE INDEX runs_pending ON runs(state, id)",
        "CREATE TABLE bests(player_id BIGINT PRIMARY KEY REFERENCES players(id), "
        "run_id BIGINT NOT NULL REFERENCES runs(id), score BIGINT NOT NULL)",
        "CREATE INDEX bests_board ON bests(score DESC, run_id)"}},
      // The track the playback of an accepted run kept: the ghost other players may climb beside.
      {2, {"ALTER TABLE runs ADD COLUMN ghost TEXT"}},
  };
}

}  // namespace fc::server
