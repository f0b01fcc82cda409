#pragma once
// The game's persistent map from text keys to 32-bit integers or texts, in a SQLite file
// (flapclimb.db in the data directory). Reads come from memory; a write is seen at once by every
// later read. At the end of the frame (Commit) the frame's writes go, together, to a writer
// thread, which puts them in the file in one transaction at once, so no frame waits on the disk;
// frames that queue up behind a slow disk are merged into one transaction. The file is in WAL
// mode, so a process killed at any moment keeps whole frames only, and loses no more than the
// frames of the last moment (well under a tenth of a second on a working disk). Quitting
// (Shutdown, or destroying the store) waits for the writer.
//
// A file that cannot be used (not a database, another schema, a failed integrity check) is moved
// aside to flapclimb.db.corrupt-<time>, with its -wal and -shm, never overwritten or deleted, and
// a fresh store begins. When even a fresh file cannot be made, the values live in memory only.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Service.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fc {

class SettingsStore : public Service {
 public:
  static constexpr std::string_view kFileName = "flapclimb.db";
  enum class Kind { Absent, Int, Text };

  // Opens (or begins) `directory`/flapclimb.db, creating the directory when needed.
  explicit SettingsStore(std::string directory);
  ~SettingsStore() override;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // $XDG_DATA_HOME/flapclimb, else ~/.local/share/flapclimb; empty when neither is known.
  static std::string DefaultDirectory();

  // An absent key, or one holding the other kind, reads 0 or the empty text.
  int32_t GetInt(std::string_view key) const;
  std::string GetText(std::string_view key) const;
  Kind KindOf(std::string_view key) const;
  // A write replaces the key's value and its kind.
  void SetInt(std::string_view key, int32_t value);
  void SetText(std::string_view key, std::string_view value);

  // Hands the writes made since the last commit to the writer, to be committed in one
  // transaction. A failed transaction is tried again with the next frames' writes.
  void Commit();
  // Writes not yet handed to the writer.
  size_t PendingCount() const { return dirty_.size(); }
  // Commit, then wait until the writer has put (or failed to put) everything in the file.
  void Flush();

  const std::string& Path() const { return path_; }
  bool IsPersistent() const { return db_ != nullptr; }
  // Where an unusable file was moved on opening; empty when none was.
  const std::string& MovedAsidePath() const { return movedAside_; }

  void EndFrame(Engine&) override { Commit(); }
  void Shutdown(Engine&) override { Flush(); }

 private:
  struct Value {
    Kind kind = Kind::Absent;
    int32_t number = 0;
    std::string text;
  };
  // Opens path_ and checks it; on failure the reason is in `problem` and nothing stays open.
  bool OpenAndLoad(std::string& problem);
  bool Prepare();
  void Close();
  void MoveAside(const std::string& problem);
  void Set(std::string_view key, Value value);
  using Batch = std::map<std::string, Value, std::less<>>;
  void StartWriter();
  void StopWriter();
  void WriterLoop();
  // One transaction; false (logged once) when it failed and was rolled back.
  bool Write(const Batch& batch);

  std::string path_;
  std::string movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool commitFailureLogged_ = false;  // the writer's

  // Shared with the writer thread, under mutex_: what it is to write next, and whether it is
  // writing now.
  std::mutex mutex_;
  std::condition_variable wake_;     // the writer: work or stop
  std::condition_variable written_;  // Flush: the writer is idle
  Batch queued_;
  uint64_t handed_ = 0;   // commits handed over so far
  uint64_t tried_ = 0;    // of those, how many the writer has tried to write
  uint64_t taken_ = 0;    // batches the writer has taken from the queue
  std::chrono::steady_clock::time_point queuedSince_;  // when the oldest write in the queue came
  bool writing_ = false;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace fc
