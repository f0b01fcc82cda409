/*
 * Runs the store's statements on PostgreSQL through libpqxx. InTransaction opens a transaction,
 * wraps it in a PostgresTransaction for the callback, and commits once the callback returns. Each
 * Run in between asks PreparedName for the statement's name, preparing it on first use, and turns
 * the result into rows of optional text. Nothing here locks, so callers must take turns; SqlStore
 * does so with its mutex.
 */
#include "server/PostgresConnection.h"

#include <fmt/format.h>

#include <pqxx/pqxx>
#include <stdexcept>

namespace fc::server {
namespace {

class PostgresTransaction : public SqlTransaction {
 public:
  PostgresTransaction(PostgresConnection& c, pqxx::work& work) : c_(c), work_(work) {}

  SqlRows Run(std::string_view statement, const std::vector<SqlValue>& params) override {
    // Every parameter travels as text, so the integer 42 is sent as "42". SqlValue has no null
    // alternative, so a NULL cannot be bound this way.
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const SqlValue& p : params)
      texts.push_back(std::holds_alternative<int64_t>(p) ? std::to_string(std::get<int64_t>(p))
                                                         : std::get<std::string>(p));
    const pqxx::result result =
        work_.exec_prepared(c_.PreparedName(statement), pqxx::prepare::make_dynamic_params(texts));
    SqlRows rows;
    for (const pqxx::row& r : result) {
      SqlRow& row = rows.emplace_back();
      // NULL is tested first because c_str() on a NULL field gives an empty string, which would
      // pass for real empty text.
      for (const pqxx::field& f : r) row.push_back(f.is_null() ? std::nullopt : std::optional<std::string>(f.c_str()));
    }
    return rows;
  }
  void RunOnce(const std::string& statement) override { work_.exec(statement); }

 private:
  PostgresConnection& c_;
  pqxx::work& work_;
};

// Any number the servers of one database agree on.
constexpr int64_t kMigrationLock = 0x466c6170;

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) {
  try {
    connection_ = std::make_unique<pqxx::connection>(url);
  } catch (const std::exception& e) {
    throw std::runtime_error(fmt::format("cannot connect to the database: {}", e.what()));
  }
}

PostgresConnection::~PostgresConnection() = default;

const std::string& PostgresConnection::PreparedName(std::string_view statement) {
  if (const auto found = prepared_.find(statement); found != prepared_.end()) return found->second;
  // Entries are never removed, so the size gives unused names: s1, then s2. The name is recorded
  // only after prepare succeeds, so a failed statement is not remembered.
  const std::string name = fmt::format("s{}", prepared_.size() + 1);
  connection_->prepare(name, std::string(statement));
  return prepared_.emplace(std::string(statement), name).first->second;
}

void PostgresConnection::InTransaction(const std::function<void(SqlTransaction&)>& work) {
  try {
    // If the callback throws, w is destroyed uncommitted, which rolls the transaction back.
    pqxx::work w(*connection_);
    PostgresTransaction t(*this, w);
    work(t);
    w.commit();
  } catch (const pqxx::broken_connection& e) {
    // The next call finds the connection open again (libpqxx reconnects on its next use).
    throw std::runtime_error(fmt::format("the database connection broke: {}", e.what()));
  } catch (const pqxx::sql_error& e) {
    throw std::runtime_error(e.what());
  }
}

void PostgresConnection::LockForMigration(SqlTransaction& t) {
  // PostgreSQL releases this lock itself at commit or rollback, so there is no unlock call.
  t.RunOnce(fmt::format("SELECT pg_advisory_xact_lock({})", kMigrationLock));
}

}  // namespace fc::server
