#pragma once
// What the store needs of a database: prepared statements run inside a transaction, with their
// results as text. SqliteConnection and PostgresConnection are the two; SqlStore is written once
// on top of them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/Schema.h"

namespace fc::server {

using SqlValue = std::variant<int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;  // nullopt for NULL
using SqlRows = std::vector<SqlRow>;

class SqlTransaction {
 public:
  virtual ~SqlTransaction() = default;
  // Prepares the statement the first time the connection sees it; parameters are bound, never
  // spliced into the text. Throws std::runtime_error on a database error.
  virtual SqlRows Run(std::string_view statement, const std::vector<SqlValue>& params = {}) = 0;
  // Runs a statement that has no parameters once, as it stands (the migrations' DDL).
  virtual void RunOnce(const std::string& statement) = 0;
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual Dialect GetDialect() const = 0;
  // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
  virtual void InTransaction(const std::function<void(SqlTransaction&)>& work) = 0;
  // Held by the transaction that migrates, so that servers starting together migrate once.
  virtual void LockForMigration(SqlTransaction& t) = 0;
};

}  // namespace fc::server
