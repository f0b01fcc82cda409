#pragma once
// The leaderboard in one SQLite file (write-ahead log; waits for a busy file rather than failing).
#include <sqlite3.h>

#include <map>
#include <string>

#include "server/SqlConnection.h"

namespace fc::server {

class SqliteConnection : public SqlConnection {
 public:
  // Throws std::runtime_error when the file cannot be opened.
  explicit SqliteConnection(const std::string& path);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  Dialect GetDialect() const override { return Dialect::Sqlite; }
  void InTransaction(const std::function<void(SqlTransaction&)>& work) override;
  void LockForMigration(SqlTransaction&) override {}  // BEGIN IMMEDIATE holds the file already

  SqlRows Run(std::string_view statement, const std::vector<SqlValue>& params);
  void RunOnce(const std::string& statement);

 private:
  sqlite3_stmt* Prepared(std::string_view statement);

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> prepared_;
};

}  // namespace fc::server
