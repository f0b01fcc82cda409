#pragma once
// The leaderboard in a PostgreSQL database, shared by as many server processes as the load needs.
#include <map>
#include <memory>
#include <pqxx/connection>
#include <string>

#include "server/SqlConnection.h"

namespace fc::server {

class PostgresConnection : public SqlConnection {
 public:
  // `url`: postgresql://user@host:port/database. Throws std::runtime_error when it cannot connect.
  explicit PostgresConnection(const std::string& url);
  ~PostgresConnection() override;

  Dialect GetDialect() const override { return Dialect::Postgres; }
  void InTransaction(const std::function<void(SqlTransaction&)>& work) override;
  void LockForMigration(SqlTransaction& t) override;

  // The name the statement is prepared under on this connection.
  const std::string& PreparedName(std::string_view statement);

 private:
  std::unique_ptr<pqxx::connection> connection_;
  std::map<std::string, std::string, std::less<>> prepared_;
};

}  // namespace fc::server
