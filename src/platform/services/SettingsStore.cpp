#include "platform/services/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/core/Log.h"

namespace fc {
namespace {

constexpr int kSchemaVersion = 1;
// How long a store held by someone else is waited for (a game still closing, a backup reading it).
constexpr int kBusyTimeoutMs = 2000;
constexpr int kIntKind = 0;
constexpr int kTextKind = 1;

// Runs one statement that answers no rows (or whose rows do not matter).
bool Exec(sqlite3* db, const char* sql, std::string* problem = nullptr) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (problem) *problem = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// The first column of every row a statement answers, as text.
bool Column(sqlite3* db, const char* sql, std::vector<std::string>& rows, std::string& problem) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    problem = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Only these mean the file itself is bad; every other failure (busy, locked, a full disk, a
// read-only folder, an I/O error) is passing, and the file must be left as it is.
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Another running game holds the data folder: a second writer would silently overwrite the
// first one's progress key by key, so only one instance may save there. Returns the held
// descriptor, -1 when another instance holds it after the wait, or -2 where the folder cannot
// be locked at all (then nothing is kept from saving).
int LockFolder(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -2;
  for (int waited = 0;; waited += 50) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno != EWOULDBLOCK || waited >= kBusyTimeoutMs) {
      const bool held = errno == EWOULDBLOCK;
      close(fd);
      return held ? -1 : -2;
    }
    usleep(50 * 1000);
  }
}

// A file path as the path of a file: URI, every byte but the unreserved ones escaped.
std::string UriPath(const std::string& path) {
  std::string out;
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
    else out += fmt::format("%{:02X}", c);
  }
  return out;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::string SettingsStore::DefaultDirectory(std::string_view folder) {
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fmt::format("{}/{}", xdg, folder);
  if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
    return fmt::format("{}/.local/share/{}", home, folder);
  return {};
}

SettingsStore::SettingsStore(std::string directory, std::string_view fileName) {
  if (directory.empty()) {
    LogError("settings store: no data directory is known (no HOME); changes will not be saved");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  path_ = fmt::format("{}/{}", directory, fileName);

  folderLock_ = LockFolder(directory);
  if (folderLock_ == -1) {
    RunOnWithoutSaving("another running game is using it", false);
    return;
  }
  std::string problem;
  bool damaged = false;
  if (OpenAndLoad(problem, damaged)) return;
  values_.clear();
  if (!damaged && Exists(path_)) {
    RunOnWithoutSaving(problem, true);
    return;
  }
  if (!Exists(path_)) {
    LogError(
        "settings store {} cannot be created ({}); changes will not be saved until it can be (tried again every {} s)",
        path_, problem, kReopenInterval.count());
    ScheduleReopening();
    return;
  }
MoveAside(problem);
  if (movedAside_.empty()) return;
  if (!OpenAndLoad(problem, damaged)) {
    values_.clear();
    LogError("settings store {} cannot be created ({}); changes will not be saved", path_, problem);
  }
}

SettingsStore::~SettingsStore() {
  Flush();
  StopWriter();
  Close();
  if (folderLock_ >= 0) close(folderLock_);
}

void SettingsStore::RunOnWithoutSaving(const std::string& why, bool retry) {
  // A folder where nothing can be written cannot hold the write-ahead log's index either; the
  // file read as immutable still gives every frame committed before the last clean quit.
  bool read = false;
  for (const std::string& name : {path_, "file:" + UriPath(path_) + "?immutable=1"}) {
    sqlite3* reader = nullptr;
    std::string problem;
    values_.clear();
    read = sqlite3_open_v2(name.c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                           nullptr) == SQLITE_OK &&
           sqlite3_busy_timeout(reader, kBusyTimeoutMs) == SQLITE_OK && LoadRows(reader, problem);
    sqlite3_close_v2(reader);
    if (read) break;
  }
  if (!read) values_.clear();
  // Writing the session over a file it could not read would replace the player's progress.
  const bool reopen = retry && read;
  LogError("settings store {} cannot be written ({}); the game goes on with {}, {}", path_, why,
           read ? "the saved progress" : "no saved progress (it cannot be read either)",
           reopen ? fmt::format("and saves nothing until it can be written (tried again every {} s)",
                                kReopenInterval.count())
                  : "but nothing of this session will be saved");
  if (reopen) ScheduleReopening();
}

void SettingsStore::ScheduleReopening() {
  reopenable_ = true;
  nextReopening_ = std::chrono::steady_clock::now() + kReopenInterval;
}

bool SettingsStore::Reopen() {
  if (db_ || !reopenable_) return db_ != nullptr;
  auto session = std::move(values_);
  values_.clear();
  std::string problem;
  bool damaged = false;
  if (!OpenAndLoad(problem, damaged)) {
    values_ = std::move(session);
    if (damaged) reopenable_ = false;
    return false;
  }
  reopenable_ = false;
  // What the session read may have been older than the file (another process held it, and the
  // newest frames were in its write-ahead log): the file's values stand, and only the session's
  // own changes go over them, where the file still holds what the change started from.
  size_t kept = 0;
  for (const auto& [key, before] : changedFrom_) {
    const auto saved = values_.find(key);
    if ((saved == values_.end() ? Value{} : saved->second) != before) {
      ++kept;
      continue;
    }
    values_[key] = session[key];
    dirty_.insert(key);
  }
  changedFrom_.clear();
  LogInfo("settings store {} can be written again; this session's progress is saved from now on{}", path_,
          kept ? fmt::format(" ({} of its changes met newer saved values, which are kept)", kept) : "");
  return true;
}

void SettingsStore::EndFrame(Engine&) {
  if (reopenable_ && std::chrono::steady_clock::now() >= nextReopening_) {
    nextReopening_ = std::chrono::steady_clock::now() + kReopenInterval;
    Reopen();
  }
  Commit();
}

bool SettingsStore::OpenAndLoad(std::string& problem, bool& damaged) {
  damaged = false;
  std::error_code ec;
  const bool written = std::filesystem::file_size(path_, ec) > 0 && !ec;  // sqlite3 makes a file empty
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    problem = db_ ? sqlite3_errmsg(db_) : "out of memory";
    Close();
    return false;
  }
  // A file that turns out to be unusable must be kept exactly as it is: no checkpoint into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  auto fail = [&](std::string why) {
    problem = std::move(why);
    damaged = damaged || IsDamage(sqlite3_extended_errcode(db_));
    Close();
    return false;
  };
  auto unusable = [&](std::string why) {
    damaged = true;
    return fail(std::move(why));
  };

  std::vector<std::string> rows;
  if (!Column(db_, "PRAGMA quick_check", rows, problem)) return fail(problem);
  if (rows.empty() || rows[0] != "ok") return unusable("integrity check failed: " + (rows.empty() ? "" : rows[0]));

  rows.clear();
  if (!Column(db_, "SELECT name FROM sqlite_master WHERE type = 'table'", rows, problem)) return fail(problem);
  if (rows.empty() && written)
    // Settings set up over it would replace a store it could not read.
    return unusable("it holds no tables though it is no new file (a write-ahead log of another database beside it?)");
  if (rows.empty()) {
    if (!Exec(db_,
              "BEGIN;"
              "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL,"
              " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
              " int_value INTEGER NOT NULL DEFAULT 0,"
              " text_value TEXT NOT NULL DEFAULT '');"
              "COMMIT;",
              &problem))
      return fail(problem);
    Exec(db_, fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str());
  } else {
    rows.clear();
    if (!Column(db_, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", rows, problem)) return fail(problem);
    if (rows != std::vector<std::string>{"key", "kind", "int_value", "text_value"})
      return unusable("it is not a settings store (no table settings(key, kind, int_value, text_value))");
  }

  rows.clear();
  if (!Column(db_, "PRAGMA journal_mode = WAL", rows, problem)) return fail(problem);
  if (rows.empty() || rows[0] != "wal")
    LogWarning("settings store {}: the write-ahead log is not available here", path_);
  // With the write-ahead log, NORMAL keeps every committed frame across a killed process; only
  // a power loss may drop the last frames, and never half of one.
  Exec(db_, "PRAGMA synchronous = NORMAL");

  if (!LoadRows(db_, problem)) return fail(problem);
  if (!Prepare()) return fail(sqlite3_errmsg(db_));
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return true;
}

bool SettingsStore::LoadRows(sqlite3* db, std::string& problem) {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM settings", -1, &select, nullptr) !=
      SQLITE_OK) {
    problem = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  int skipped = 0;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const int keyBytes = sqlite3_column_bytes(select, 0);
    const int kind = sqlite3_column_int(select, 1);
    const sqlite3_int64 number = sqlite3_column_int64(select, 2);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 3));
    const int textBytes = sqlite3_column_bytes(select, 3);
    if (!key || (kind == kIntKind && (number < INT32_MIN || number > INT32_MAX)) ||
        (kind != kIntKind && kind != kTextKind)) {
      ++skipped;
      continue;
    }
    Value& v = values_[std::string(key, keyBytes)];
    v.kind = kind == kIntKind ? Kind::Int : Kind::Text;
    v.number = kind == kIntKind ? static_cast<int32_t>(number) : 0;
    v.text = kind == kTextKind && text ? std::string(text, textBytes) : std::string();
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    problem = sqlite3_errmsg(db);
    return false;
  }
  if (skipped > 0) LogWarning("settings store {}: {} unreadable entries were ignored", path_, skipped);
  return true;
}

bool SettingsStore::Prepare() {
  return sqlite3_prepare_v2(db_, "BEGIN", -1, &begin_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_,
                            "INSERT INTO settings(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4)"
                            " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind,"
                            " int_value = excluded.int_value, text_value = excluded.text_value",
                            -1, &upsert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "ROLLBACK", -1, &rollback_, nullptr) == SQLITE_OK;
}

void SettingsStore::Close() {
  for (sqlite3_stmt** s : {&begin_, &upsert_, &commit_, &rollback_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SettingsStore::MoveAside(const std::string& problem) {
  const std::string base = path_ + ".corrupt-" + TimeStamp();
  std::string aside = base;
  for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n)
    aside = base + "-" + std::to_string(n);
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    LogError("settings store {} cannot be used ({}) nor moved aside to {} ({}); changes will not be saved", path_,
             problem, aside, ec.message());
    return;
  }
  for (const char* companion : {"-wal", "-shm"})
    if (Exists(path_ + companion)) std::filesystem::rename(path_ + companion, aside + companion, ec);
  movedAside_ = aside;
  LogError("settings store {} cannot be used ({}); it was moved aside to {} and a fresh store begins", path_,
           problem, aside);
}

int32_t SettingsStore::GetInt(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Kind::Int ? it->second.number : 0;
}

std::string SettingsStore::GetText(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Kind::Text ? it->second.text : std::string();
}

SettingsStore::Kind SettingsStore::KindOf(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? Kind::Absent : it->second.kind;
}

std::vector<std::string> SettingsStore::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : values_)
    if (value.kind != Kind::Absent) keys.push_back(key);
  return keys;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { Set(key, Value{Kind::Int, value, {}}); }

void SettingsStore::SetText(std::string_view key, std::string_view value) {
  Set(key, Value{Kind::Text, 0, std::string(value)});
}

void SettingsStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
  if (!db_ && reopenable_ && !changedFrom_.contains(key)) changedFrom_.emplace(key, it->second);
  it->second = std::move(value);
  if (db_ && !dirty_.contains(key)) dirty_.emplace(key);
}

SettingsStore::Transaction::Transaction(SettingsStore& store) : store_(store) { ++store_.openTransactions_; }

SettingsStore::Transaction::~Transaction() {
  if (--store_.openTransactions_ == 0) store_.Flush();
}

void SettingsStore::Commit() {
  if (!db_ || dirty_.empty() || openTransactions_ > 0) return;
  if constexpr (!kWriterThread) return CommitOnThisThread();
  if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
  {
    std::unique_lock lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (tried_ == handed_) unwrittenSince_ = now;
    for (const std::string& key : dirty_) queued_.insert_or_assign(key, values_.find(key)->second);
    const uint64_t handed = ++handed_;
    // Behind a slow disk (or a writer the system has not run for a while) the frame waits, so
    // that what a kill may lose stays bounded in the game's own time.
    if (!failing_ && now - unwrittenSince_ > kMaxLag) {
      wake_.notify_one();
      written_.wait(lock, [&] { return tried_ >= handed; });
    }
  }
  dirty_.clear();
  wake_.notify_one();
}

void SettingsStore::CommitOnThisThread() {
  Batch batch;
  for (const std::string& key : dirty_) batch.insert_or_assign(key, values_.find(key)->second);
  if (Write(batch)) dirty_.clear();  // a failed write keeps them for the next frame
}

void SettingsStore::Flush() {
  Commit();
  if (!writer_.joinable()) return;
  std::unique_lock lock(mutex_);
  const uint64_t handed = handed_;
  written_.wait(lock, [&] { return tried_ >= handed; });
}

size_t SettingsStore::PendingCount() {
  const std::lock_guard lock(mutex_);
  size_t waiting = dirty_.size();
  for (const Batch* batch : {&queued_, &inFlight_})
    for (const auto& [key, value] : *batch) waiting += dirty_.contains(key) || (batch == &inFlight_ && queued_.contains(key)) ? 0 : 1;
  return waiting;
}

void SettingsStore::StopWriter() {
  if (!writer_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

void SettingsStore::WriterLoop() {
  // After a failed transaction the writes wait this long before the next try, so that a full
  // disk is not hammered.
  constexpr auto kRetryAfter = std::chrono::milliseconds(100);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
    if (queued_.empty()) return;
    inFlight_.swap(queued_);
    const uint64_t taken = handed_;
    const auto takenAt = std::chrono::steady_clock::now();
    lock.unlock();
    const bool written = Write(inFlight_);
    lock.lock();
    tried_ = taken;
    failing_ = !written;
    if (tried_ != handed_) unwrittenSince_ = takenAt;
    if (!written) queued_.merge(inFlight_);  // what later frames wrote to the same keys wins
    inFlight_.clear();
    written_.notify_all();
    if (!written) {
      if (stopping_) return;
      wake_.wait_for(lock, kRetryAfter, [&] { return stopping_; });
    }
  }
}

bool SettingsStore::Write(const Batch& batch) {
  auto fail = [&](bool inTransaction) {
    if (!commitFailureLogged_)
      LogError("settings store {}: changes not saved yet ({}); trying again", path_, sqlite3_errmsg(db_));
    commitFailureLogged_ = true;
    if (inTransaction && !sqlite3_get_autocommit(db_)) {
      sqlite3_step(rollback_);
      sqlite3_reset(rollback_);
    }
    return false;
  };
  const int began = sqlite3_step(begin_);
  sqlite3_reset(begin_);
  if (began != SQLITE_DONE) return fail(false);
  for (const auto& [key, v] : batch) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, v.kind == Kind::Int ? kIntKind : kTextKind);
    sqlite3_bind_int(upsert_, 3, v.number);
    sqlite3_bind_text(upsert_, 4, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) return fail(true);
  }
  sqlite3_clear_bindings(upsert_);
  const int committed = sqlite3_step(commit_);
  sqlite3_reset(commit_);
  if (committed != SQLITE_DONE) return fail(true);
  commitFailureLogged_ = false;
  return true;
}

}  // namespace fc
