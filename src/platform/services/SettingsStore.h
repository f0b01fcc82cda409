#pragma once
// The game's persistent map from text keys to 32-bit integers or texts, in a SQLite file in the
// data directory (the game names both). Reads come from memory; a write is seen at once by every
// later read. At the end of the frame the frame's writes go, together, to a writer thread, which
// commits them in one transaction, so no frame waits on the disk; frames that queue up behind a
// slow disk are merged into one transaction. The file is in WAL mode, so a process killed at any
// moment keeps whole frames only. A frame never ends with writes that were handed to the writer
// more than kMaxLag before it still unwritten (it waits for the writer then), so a kill loses at
// most the last tenth of a second of the game's writes. Quitting waits for the writer.
//
// A file that cannot be used (not a database, another schema, a failed integrity check) is moved
// aside to <file>.corrupt-<time>, with its -wal and -shm, never overwritten or deleted, and
// a fresh store begins. When even a fresh file cannot be made, the values live in memory only.
//
// Every other failure is passing and leaves the file as it is. One game at a time saves in a
// data folder: a second one waits a moment, then goes on with the saved values read from the
// file and says, in one line, that nothing of its session will be saved. A store that cannot be
// written (a full disk, a folder it cannot write) goes on the same way but tries again every few
// seconds; once it opens, it is read again and the session's own changes are saved from then on
// (where the file still holds what a change started from; a newer saved value is kept). A commit that fails once
// the store is open (a disk that fills up) keeps its writes and tries again a moment later.
//
// Writes that must never be kept apart (a purchase: the wallet and what it bought) are made
// inside a Transaction, which commits them (and waits until they are in the file) when it ends:
//
//   { SettingsStore::Transaction buy(store); store.SetInt(wallet, ...); store.SetInt(item, ...); }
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
  static constexpr std::string_view kDefaultFileName = "settings.db";
  enum class Kind { Absent, Int, Text };

  // While one is open nothing is committed, not even at the end of a frame; when the outermost
  // one ends, every pending write is committed in one transaction before it returns.
  class Transaction {
   public:
    explicit Transaction(SettingsStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    SettingsStore& store_;
  };

  // Opens (or begins) `directory`/`fileName`, creating the directory when needed.
  explicit SettingsStore(std::string directory, std::string_view fileName = kDefaultFileName);
  ~SettingsStore() override;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // $XDG_DATA_HOME/`folder`, else ~/.local/share/`folder`; empty when neither is known.
  static std::string DefaultDirectory(std::string_view folder);

  // An absent key, or one holding the other kind, reads 0 or the empty text.
  int32_t GetInt(std::string_view key) const;
  std::string GetText(std::string_view key) const;
  Kind KindOf(std::string_view key) const;
  // Every key that holds a value, in order.
  std::vector<std::string> Keys() const;
  // A write replaces the key's value and its kind.
  void SetInt(std::string_view key, int32_t value);
  void SetText(std::string_view key, std::string_view value);

  // Hands the writes made since the last commit to the writer, to be committed in one
  // transaction; a failed transaction is tried again with later writes. Holds them back while a
  // Transaction is open.
  void Commit();
  // Commit, then wait until the writer has tried to put everything in the file.
  void Flush();
  // Writes not in the file yet: not handed over, or handed and waiting (or failed).
  size_t PendingCount();
  // The oldest unwritten hand-over a frame may leave behind.
  static constexpr std::chrono::milliseconds kMaxLag{50};

  const std::string& Path() const { return path_; }
  bool IsPersistent() const { return db_ != nullptr; }
  // Where an unusable file was moved on opening; empty when none was.
  const std::string& MovedAsidePath() const { return movedAside_; }

  // Tries now to open a store that could not be written at start; true once it is open. The
  // frames try it every kReopenInterval by themselves.
  bool Reopen();
  static constexpr std::chrono::seconds kReopenInterval{5};

  void EndFrame(Engine&) override;
  void Shutdown(Engine&) override { Flush(); }

 private:
  struct Value {
    Kind kind = Kind::Absent;
    int32_t number = 0;
    std::string text;
    bool operator==(const Value&) const = default;
  };
  // Opens path_ and checks it; on failure the reason is in `problem`, `damaged` says whether the
  // file itself is bad, and nothing stays open.
  bool OpenAndLoad(std::string& problem, bool& damaged);
  // Reads every well-formed row into values_, skipping (and counting) the others.
  bool LoadRows(sqlite3* db, std::string& problem);
  // The file is kept but not written: its values are read once, and the session stays in memory.
  // `retry`: try to open it again later (not when another game holds the folder).
  void RunOnWithoutSaving(const std::string& why, bool retry);
  void ScheduleReopening();
  bool Prepare();
  void Close();
  void MoveAside(const std::string& problem);
  void Set(std::string_view key, Value value);
  using Batch = std::map<std::string, Value, std::less<>>;
  void StopWriter();
  void WriterLoop();
  // One transaction; false (logged once) when it failed and was rolled back.
  bool Write(const Batch& batch);
  // The browser build has no threads: there each frame writes its own changes.
#ifdef __EMSCRIPTEN__
  static constexpr bool kWriterThread = false;
#else
  static constexpr bool kWriterThread = true;
#endif
  void CommitOnThisThread();

  std::string path_;
  std::string movedAside_;
  sqlite3* db_ = nullptr;
  int folderLock_ = -1;  // held for the store's life, so that one game at a time saves here
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool commitFailureLogged_ = false;  // the writer's
  int openTransactions_ = 0;
  bool reopenable_ = false;
  // While the file is not open: the value each key held before this session first changed it.
  // When the file opens late it may hold newer values than the session started from (frames of
  // a killed game in the write-ahead log, which could not be read while the file was held).
  std::map<std::string, Value, std::less<>> changedFrom_;
  std::chrono::steady_clock::time_point nextReopening_;

  // Shared with the writer thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;     // the writer: work, or stop
  std::condition_variable written_;  // a batch was tried
  Batch queued_;
  Batch inFlight_;  // the writer's transaction; it changes it only under mutex_
  uint64_t handed_ = 0;  // commits handed over so far
  uint64_t tried_ = 0;   // of those, how many the writer has tried to write
  std::chrono::steady_clock::time_point unwrittenSince_;  // no later than the oldest untried hand-over
  bool failing_ = false;  // the last try failed: waiting for the writer would only stall the frames
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace fc
