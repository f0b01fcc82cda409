/*
 * Runs SQL on one SQLite handle. InTransaction opens a transaction, hands the caller's work a thin
 * adapter over Run and RunOnce, then commits, or rolls back when anything throws. Run goes through
 * Prepared, which keeps one compiled statement per distinct SQL text until the connection closes;
 * RunOnce bypasses that cache. SQLite errors that Run and RunOnce meet are thrown as
 * std::runtime_error.
 */
#include "server/SqliteConnection.h"

#include <fmt/format.h>

#include <stdexcept>

namespace fc::server {
namespace {

class SqliteTransaction : public SqlTransaction {
 public:
  explicit SqliteTransaction(SqliteConnection& c) : c_(c) {}
  SqlRows Run(std::string_view statement, const std::vector<SqlValue>& params) override {
    return c_.Run(statement, params);
  }
  void RunOnce(const std::string& statement) override { c_.RunOnce(statement); }

 private:
  SqliteConnection& c_;
};

// Resets the statement however the run ends, so that it holds no lock between runs.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    // A reset keeps the bound values, so they are cleared separately: a parameter left unbound in
    // the next run then reads as NULL, not as the last run's value.
    sqlite3_clear_bindings(statement);
  }
};

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error(fmt::format("cannot open the database {}: {}", path, why));
  }
  sqlite3_busy_timeout(db_, 5000);
  RunOnce("PRAGMA journal_mode = WAL");
  RunOnce("PRAGMA synchronous = NORMAL");
  RunOnce("PRAGMA foreign_keys = ON");
}

SqliteConnection::~SqliteConnection() {
  // sqlite3_close refuses a handle that still has statements, so they are finalized first.
  for (auto& [text, statement] : prepared_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

sqlite3_stmt* SqliteConnection::Prepared(std::string_view statement) {
  if (const auto found = prepared_.find(statement); found != prepared_.end()) return found->second;
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v3(db_, statement.data(), static_cast<int>(statement.size()), SQLITE_PREPARE_PERSISTENT,
                         &prepared, nullptr) != SQLITE_OK)
    throw std::runtime_error(fmt::format("cannot prepare \"{}\": {}", statement, sqlite3_errmsg(db_)));
  prepared_.emplace(std::string(statement), prepared);
  return prepared;
}

SqlRows SqliteConnection::Run(std::string_view statement, const std::vector<SqlValue>& params) {
  sqlite3_stmt* prepared = Prepared(statement);
  const ResetOnExit reset{prepared};
  for (size_t i = 0; i < params.size(); ++i) {
    // Parameters are found by name: params[0] goes to $1, and a $1 used twice in the text is bound
    // once.
    const int at = sqlite3_bind_parameter_index(prepared, fmt::format("${}", i + 1).c_str());
    if (at == 0) throw std::runtime_error(fmt::format("\"{}\" has no parameter ${}", statement, i + 1));
    const int bound =
        std::holds_alternative<int64_t>(params[i])
            ? sqlite3_bind_int64(prepared, at, std::get<int64_t>(params[i]))
            : sqlite3_bind_text(prepared, at, std::get<std::string>(params[i]).data(),
                                static_cast<int>(std::get<std::string>(params[i]).size()), SQLITE_TRANSIENT);
    if (bound != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  SqlRows rows;
  for (;;) {
    const int step = sqlite3_step(prepared);
    if (step == SQLITE_DONE) return rows;
    if (step != SQLITE_ROW) throw std::runtime_error(fmt::format("\"{}\": {}", statement, sqlite3_errmsg(db_)));
    SqlRow& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(prepared); ++c) {
      // The text is asked for before its byte count, which then measures the converted form: the
      // integer 42 gives "42" and 2. A null pointer stands for SQL NULL.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, c));
      if (text)
        row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(prepared, c))));
      else
        row.emplace_back(std::nullopt);
    }
  }
}

void SqliteConnection::RunOnce(const std::string& statement) {
  char* message = nullptr;
  if (sqlite3_exec(db_, statement.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return;
  const std::string why = message ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  throw std::runtime_error(fmt::format("\"{}\": {}", statement, why));
}

void SqliteConnection::InTransaction(const std::function<void(SqlTransaction&)>& work) {
  // Takes the write lock up front, before the work reads anything. It stands outside the try, so a
  // BEGIN that fails causes no ROLLBACK.
  RunOnce("BEGIN IMMEDIATE");
  try {
    SqliteTransaction t(*this);
    work(t);
    RunOnce("COMMIT");
  } catch (...) {
    // Called directly, since RunOnce would throw if the rollback failed and so replace the
    // exception being passed on.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace fc::server
