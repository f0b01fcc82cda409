// The settings store on its SQLite file: types, frame commits, killed processes, unusable files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/SettingsStore.h"
#include "support/GameProcess.h"

namespace fc {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Reads in binary, so nul bytes and line ends come back as they are and two results can be
// compared byte for byte. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole content. The folder must exist already, because a stream does not create one.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A row count read through a second connection, as another process would see the file.
int CountRows(const fs::path& db) {
  // Opened read-only, so asking for a count cannot create a database where none exists.
  sqlite3* c = nullptr;
  sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  // Stays at -1 when the table cannot be read, which keeps "no table yet" apart from an empty
  // table with its count of 0.
  int n = -1;
  if (sqlite3_prepare_v2(c, "SELECT count(*) FROM settings", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    n = sqlite3_column_int(s, 0);
  // The statement goes first: sqlite3_close refuses to close a connection that still has one. Both
  // calls accept null, so the failed paths need no branch of their own.
  sqlite3_finalize(s);
  sqlite3_close(c);
  return n;
}

// Gives each test a data folder of its own that does not exist at the start, and helpers that run
// a store in a child process so that it can be killed. What such a child achieved is judged from
// the file afterwards, since its memory is gone.
class SettingsStoreTest : public ::testing::Test {
 protected:
  SettingsStoreTest() {
    SetLogQuiet(true);
    // The process id separates test runs and the counter separates tests within one run. The
    // removal clears what an earlier process with the same id may have left.
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("flapclimb-settings-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(dir_);
  }
  ~SettingsStoreTest() override { fs::remove_all(dir_); }
  fs::path DbPath() const { return dir_ / SettingsStore::kDefaultFileName; }

  // Forks a child that runs `body` with an engine holding a store on dir_, reporting on `fd`.
  template <class F>
  pid_t Child(int reportFd, F body) {
    // fork returns 0 in the child, which gets its own copy of the fixture. Only the parent goes on
    // to return, with the child's id.
    const pid_t pid = fork();
    if (pid == 0) {
      {
        EngineSettings s;
        s.fixedFrameTime = true;
        Engine engine(s);
        SettingsStore& store = engine.AddService(std::make_unique<SettingsStore>(dir_.string()));
        body(engine, store, reportFd);
      }
      // Leaves without running the fixture's destructor or the parent's exit handlers, which would
      // delete dir_ under the parent. The block above has already ended, so a body that returns
      // has had its engine and store destroyed normally.
      _exit(0);
    }
    return pid;
  }

  // Runs `body` in a child and kills it once it has written to its descriptor: a crash at exactly
  // that moment. The child's wait status; nullopt, with a failure, when it died before that.
  template <class F>
  std::optional<int> KilledOnceItReports(F body) {
    // The pipe carries a single byte from the child. What the byte says does not matter, only that
    // it arrives.
    int report[2];
    if (pipe(report) != 0) {
      ADD_FAILURE() << "no pipe to hear the child";
      return std::nullopt;
    }
    const pid_t pid = Child(report[1], body);
    // The parent must give up its copy of the writing end. While it stayed open, the read below
    // would wait forever for a child that died without reporting.
    close(report[1]);
    char c = 0;
    // Blocks until the child writes or its end closes. A return of 0 means it died first.
    const bool reported = read(report[0], &c, 1) == 1;
    close(report[0]);
    // This succeeds even for a child that has already died, because its entry remains until
    // waitpid collects it.
    EXPECT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    // The child is collected before the missing report is judged, so no dead process is left
    // behind on that path either.
    if (waitpid(pid, &status, 0) != pid) {
      ADD_FAILURE() << "the child cannot be waited for";
      return std::nullopt;
    }
    if (!reported) {
      ADD_FAILURE() << "the child died before committing";
      return std::nullopt;
    }
    return status;
  }

  fs::path dir_;
};

// A value's kind is stored with it and survives reopening. Reading a key as the other kind gives
// that kind's empty value, 0 or "", and does not convert.
TEST_F(SettingsStoreTest, KeepsIntegersAndTextsApartAcrossReopening) {
  using namespace std::string_literals;
  // The s suffix keeps the length of the literal. Built from a plain char pointer, the string
  // would end at the nul and the hardest byte would go untested; the next line makes sure of it.
  const std::string kOddText = "quote ' \" ; -- \n tab\t \xc3\xa9 nul\0end"s;
  ASSERT_NE(kOddText.find('\0'), std::string::npos);
  {
    SettingsStore store(dir_.string());
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("never"), 0);
    EXPECT_EQ(store.GetText("never"), "");
    EXPECT_EQ(store.KindOf("never"), SettingsStore::Kind::Absent);
    store.SetInt("currency", 250);
    store.SetInt("low", INT32_MIN);
    store.SetInt("high", INT32_MAX);
    store.SetText("when", "10/10/2010 12:10:10 AM");
    store.SetText("odd", kOddText);
    store.SetText("empty", "");
    // Looks like a number but was stored as text, so the kind must come from the call that wrote
    // it and not from the characters.
    store.SetText("digits", "42");
    // The same key is written as an integer and then as a text. The later write must replace both
    // the value and the kind, leaving no integer 7 behind.
    store.SetInt("changes", 7);
    store.SetText("changes", "now a text");
    EXPECT_EQ(store.GetInt("currency"), 250) << "a write is seen at once, before any commit";
    store.Commit();
  }
  // The first store has been destroyed by now. Two on the same folder would get in each other's
  // way, and these values must come from the file and not from memory.
  SettingsStore store(dir_.string());
  EXPECT_EQ(store.GetInt("currency"), 250);
  EXPECT_EQ(store.GetInt("low"), INT32_MIN);
  EXPECT_EQ(store.GetInt("high"), INT32_MAX);
  EXPECT_EQ(store.GetText("when"), "10/10/2010 12:10:10 AM");
  EXPECT_EQ(store.GetText("odd"), kOddText);
  EXPECT_EQ(store.KindOf("empty"), SettingsStore::Kind::Text) << "an empty text is still a text";
  EXPECT_EQ(store.KindOf("digits"), SettingsStore::Kind::Text);
  EXPECT_EQ(store.GetInt("digits"), 0) << "a text key does not read as a number";
  EXPECT_EQ(store.GetText("currency"), "") << "an integer key does not read as a text";
  EXPECT_EQ(store.KindOf("changes"), SettingsStore::Kind::Text);
  EXPECT_EQ(store.GetText("changes"), "now a text");
  EXPECT_EQ(store.GetInt("changes"), 0);
}

// Writes change memory at once but wait in a pending list. The end of a frame hands them to a
// writer thread, so the file catches up a little later and the test has to poll for it.
TEST_F(SettingsStoreTest, CommitsAFramesWritesTogetherAtTheEndOfTheFrame) {
  EngineSettings s;
  s.fixedFrameTime = true;
  Engine engine(s);
  SettingsStore& store = engine.AddService(std::make_unique<SettingsStore>(dir_.string()));
  engine.RunFrame(0);
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetInt("a", 3);
  // Pending writes are counted by key: a=1, b=2, a=3 leaves two entries, with 3 as the value for
  // a.
  EXPECT_EQ(store.PendingCount(), 2u) << "two keys are waiting, the first one written twice";
  EXPECT_EQ(CountRows(DbPath()), 0) << "nothing reaches the file before the end of the frame";
  engine.RunFrame(0);
  // The writer thread puts them in the file soon after; a store that never does fails here.
  // The rows show in the file a moment before the writer takes them off its pending list.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Waits for both conditions, since either can become true first as seen from here. The ten
  // seconds only bound a failing run; a working store leaves the loop early.
  while ((CountRows(DbPath()) != 2 || store.PendingCount() != 0) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(CountRows(DbPath()), 2);
  EXPECT_EQ(store.PendingCount(), 0u);
  store.SetInt("c", 4);
  // No frame runs after c was set, so the shutdown itself has to bring the third row into the
  // file.
  engine.Shutdown();
  EXPECT_EQ(CountRows(DbPath()), 3) << "quitting commits what the last frame wrote";
}

// Transactions nest, and only the end of the outermost one lets the writes through. A purchase
// that takes money and adds an item is thus saved whole or not at all.
TEST_F(SettingsStoreTest, ATransactionHoldsItsWritesBackUntilTheOutermostEndsThenCommitsAtOnce) {
  EngineSettings s;
  s.fixedFrameTime = true;
  Engine engine(s);
  SettingsStore& store = engine.AddService(std::make_unique<SettingsStore>(dir_.string()));
  {
    // It needs a name: an unnamed temporary would end with this statement and hold nothing back.
    const SettingsStore::Transaction purchase(store);
    store.SetInt("currency_burgar", 50);
    engine.RunFrame(0);
    store.Commit();
    EXPECT_EQ(CountRows(DbPath()), 0) << "neither a frame's end nor a commit splits an open transaction";
    {
      const SettingsStore::Transaction inner(store);
      store.SetInt("ShieldNumber", 2);
    }
    EXPECT_EQ(CountRows(DbPath()), 0) << "an inner transaction's end commits nothing";
  }
  EXPECT_EQ(CountRows(DbPath()), 2) << "the outermost end commits at once, before the frame ends";
  // Checked with no waiting loop, unlike after a frame's end: when the outermost transaction
  // closes, its writes are in the file before the code goes on.
  EXPECT_EQ(store.PendingCount(), 0u);
}

TEST_F(SettingsStoreTest, AProcessKilledAfterACommitKeepsItAndLosesOnlyTheUnfinishedFrame) {
  // Runs in the child, where a failed expectation would not reach this process. It therefore
  // checks nothing itself; the parent reads the file once the child is dead.
  const std::optional<int> status = KilledOnceItReports([](Engine& engine, SettingsStore& store, int fd) {
    store.SetInt("BestScore", 42);
    store.SetText("LastTimePlayed", "1/2/2024 3:04:05 PM");
    engine.RunFrame(0);
    // A frame's end only hands its writes over. Without this wait the kill could come before 42
    // was written, and the test would fail by chance.
    store.Flush();                  // in the file
    store.SetInt("BestScore", 99);  // this frame never ends
    [[maybe_unused]] ssize_t n = write(fd, "c", 1);
    // Keeps the child alive until the signal. If it returned, the store would close normally and
    // save the 99 that must be lost.
    pause();
  });
  ASSERT_TRUE(status);
  // Confirms that the signal ended the child and that it did not leave by itself, which would make
  // this a test of a clean quit.
  ASSERT_TRUE(WIFSIGNALED(*status));

  SettingsStore store(dir_.string());
  EXPECT_TRUE(store.MovedAsidePath().empty()) << "a killed writer leaves a usable store";
  EXPECT_EQ(store.GetInt("BestScore"), 42);
  EXPECT_EQ(store.GetText("LastTimePlayed"), "1/2/2024 3:04:05 PM");
  EXPECT_EQ(store.KindOf("LastTimePlayed"), SettingsStore::Kind::Text);
}

// Each frame adds a pair of new keys (an integer and a text) and moves two counters on together.
// Killed at any moment, the store must hold no half of any frame, and lose no frame that ended a
// tenth of a second before the last frame began. That bound is in the game's own time (both ends
// are taken by the child), so a loaded machine that leaves a thread waiting cannot break it.
TEST_F(SettingsStoreTest, AKillAtAnyMomentNeverKeepsHalfAFrame) {
  using Clock = std::chrono::steady_clock;  // the system's monotonic clock, the same in both processes
  // The longest time a finished frame may take to reach the file, measured between the child's own
  // clock readings.
  constexpr auto kBound = std::chrono::milliseconds(100);
  // Sent through the pipe as raw bytes, which works because both ends are the same program. A
  // record this small is written in one piece, so the kill cannot leave half of one in the pipe.
  struct Report {
    int32_t frame;
    Clock::rep began, ended;
  };
  std::random_device seed;
  std::mt19937 random(seed());
  // All rounds share one folder, so each starts from what the last kill left. This also tests
  // recovery upon recovery.
  for (int round = 0; round < 6; ++round) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t pid = Child(report[1], [](Engine& engine, SettingsStore& store, int fd) {
      // Goes on from the last frame kept. After a kill that left x at 57 the next round begins
      // with 58, so the pairs run from 1 to x without a hole and can all be checked below.
      for (int32_t n = store.GetInt("x") + 1;; ++n) {
        store.SetInt("pair." + std::to_string(n) + ".a", n);
        store.SetInt("x", n);
        store.SetText("pair." + std::to_string(n) + ".b", std::to_string(n));
        store.SetInt("y", n);
        // Taken once the frame's values are set but before the engine runs it; the other reading
        // follows when RunFrame returns. The distance between two frames is measured from the end
        // of one to the start of the other.
        const Clock::rep began = Clock::now().time_since_epoch().count();
        engine.RunFrame(0);
        const Report r{n, began, Clock::now().time_since_epoch().count()};
        [[maybe_unused]] ssize_t w = write(fd, &r, sizeof r);
      }
    });
    close(report[1]);
    std::vector<Report> reports(1);
    // Waits for the first report, so the random delay starts when frames are running and not while
    // the child is still starting up.
    ASSERT_EQ(read(report[0], reports.data(), sizeof(Report)), static_cast<ssize_t>(sizeof(Report))) << "round " << round;
    // From 0 to 200 ms, which is on both sides of the 100 ms bound: some kills come before any
    // frame is old enough to be owed, others after.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 200000)(random)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    // What the child wrote stays in the pipe after its death. The loop ends at end of file, which
    // it can reach because the parent closed its own writing end.
    for (Report r; read(report[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);) reports.push_back(r);
    close(report[0]);
    const int32_t reported = reports.back().frame;
    const Clock::rep lastBegan = reports.back().began;
    int32_t mustBeKept = 0;
    // With the last frame begun at 1000 ms, one that ended at 890 must be there, while one that
    // ended at 950 may be lost. Reports come in frame order, so the last match is the highest
    // frame owed.
    for (const Report& r : reports)
      if (Clock::duration(lastBegan - r.ended) >= kBound) mustBeKept = r.frame;

    SettingsStore store(dir_.string());
    ASSERT_TRUE(store.MovedAsidePath().empty()) << "round " << round;
    // May be higher than the last report, if the kill fell between the save and the report. The
    // checks therefore follow the stored counter and hold the reported frames to the lower bound
    // only.
    const int32_t last = store.GetInt("x");
    EXPECT_EQ(store.GetInt("y"), last) << "round " << round << ": the two counters of one frame differ";
    EXPECT_GE(last, mustBeKept) << "round " << round << ": a frame older than the bound was lost (" << reported
                                << " frames reported)";
    for (int32_t i = 1; i <= last; ++i) {
      const std::string key = "pair." + std::to_string(i);
      ASSERT_EQ(store.GetInt(key + ".a"), i) << "round " << round << ", frame " << i;
      ASSERT_EQ(store.GetText(key + ".b"), std::to_string(i)) << "round " << round << ", frame " << i;
    }
    // The frame after the last one kept must have left no trace: its pair without its counters
    // would be half a frame.
    const std::string next = "pair." + std::to_string(last + 1);
    EXPECT_EQ(store.KindOf(next + ".a"), SettingsStore::Kind::Absent) << "round " << round;
    EXPECT_EQ(store.KindOf(next + ".b"), SettingsStore::Kind::Absent) << "round " << round;
  }
}

// A healthy SQLite file that simply belongs to something else: it opens without an error, so only
// the missing settings table can give it away.
void MakeForeignDatabase(const fs::path& path) {
  sqlite3* c = nullptr;
  sqlite3_open(path.c_str(), &c);
  sqlite3_exec(c, "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);", nullptr,
               nullptr, nullptr);
  sqlite3_close(c);
}

// A real store of ours whose table pages are then overwritten: the header still says SQLite.
void MakeDamagedStore(const fs::path& dir) {
  {
    SettingsStore store(dir.string());
    // 400 texts of 100 bytes are 40,000 bytes before any overhead, enough to fill the four pages
    // of 4096 bytes that the check below asks for.
    for (int i = 0; i < 400; ++i) store.SetText("key" + std::to_string(i), std::string(100, 'v'));
    store.Commit();
  }
  std::string bytes = ReadFile(dir / SettingsStore::kDefaultFileName);
  ASSERT_GT(bytes.size(), 4u * 4096);
  // Overwrites bytes 4096 to 16383. The first 4096, which hold the header, stay as they were, so
  // the damage shows only when the tables are read.
  for (size_t i = 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0x5a);
  WriteFile(dir / SettingsStore::kDefaultFileName, bytes);
}

TEST_F(SettingsStoreTest, AnUnusableFileIsMovedAsideWithItsCompanionsAndReported) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& dir)> make;
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& d) { WriteFile(d / SettingsStore::kDefaultFileName, std::string(3000, 'x') + "not a database"); }},
      {"another schema", [](const fs::path& d) { MakeForeignDatabase(d / SettingsStore::kDefaultFileName); }},
      {"damaged pages", [](const fs::path& d) { MakeDamagedStore(d); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty folder, so a file moved aside by the case before cannot be
    // taken for its own.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(dir_);
    // Written after the database itself, as a companion that must move along. Left in place, it
    // would lie beside the fresh store that takes over the name.
    WriteFile(DbPath().string() + "-wal", "stale log");
    const std::string original = ReadFile(DbPath());

    testing::internal::CaptureStderr();
    std::string aside;
    {
      SettingsStore store(dir_.string());
      const std::string log = testing::internal::GetCapturedStderr();
      aside = store.MovedAsidePath();
      ASSERT_FALSE(aside.empty());
      EXPECT_NE(log.find(DbPath().string()), std::string::npos) << log;
      EXPECT_NE(log.find(aside), std::string::npos) << log;
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one line: " << log;
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_EQ(store.KindOf("key1"), SettingsStore::Kind::Absent) << "a fresh store begins";
      // Not committed here: the end of the block closes the store, which has to save it. The
      // reopened store below then finds 1.
      store.SetInt("fresh", 1);
    }
    EXPECT_EQ(ReadFile(aside), original) << "the unusable file is kept exactly as it was";
    EXPECT_EQ(ReadFile(aside + "-wal"), "stale log");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // new name begins with the old path and the suffix.
    EXPECT_EQ(aside.rfind(DbPath().string() + ".corrupt-", 0), 0u) << aside;
    SettingsStore reopened(dir_.string());
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
  }
}

// Two files are moved aside in quick succession, usually within one second, so a name built from
// the time alone would collide and the second would replace the first.
TEST_F(SettingsStoreTest, ASecondUnusableFileInTheSameSecondGetsItsOwnName) {
  fs::create_directories(dir_);
  WriteFile(DbPath(), "first garbage................................................................");
  testing::internal::CaptureStderr();
  // The store is a temporary and closes at the end of the statement, so the next one finds the
  // folder free.
  const std::string first = SettingsStore(dir_.string()).MovedAsidePath();
  // The first store has set up a new database under the usual name. It is removed so that the
  // second one meets garbage again.
  fs::remove(DbPath());
  WriteFile(DbPath(), "second garbage...............................................................");
  const std::string second = SettingsStore(dir_.string()).MovedAsidePath();
  testing::internal::GetCapturedStderr();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadFile(first).substr(0, 5), "first");
  EXPECT_EQ(ReadFile(second).substr(0, 6), "second");
}

// A plain file stands where the parent folder should be, so the folder cannot be made even by the
// superuser. File permissions would not stop that user.
TEST_F(SettingsStoreTest, WithNoUsableDirectoryValuesLiveInMemory) {
  fs::create_directories(dir_);
  WriteFile(dir_ / "plain-file", "a file where a directory should be");
  testing::internal::CaptureStderr();
  SettingsStore store((dir_ / "plain-file" / "data").string());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_NE(log.find("will not be saved"), std::string::npos) << log;
  store.SetInt("a", 5);
  store.Commit();
  EXPECT_EQ(store.GetInt("a"), 5);
  // With no file to write to, a commit still empties the pending list; otherwise it would grow for
  // the whole session.
  EXPECT_EQ(store.PendingCount(), 0u);
}

// A second game on the same data folder must not overwrite the first one's progress key by key:
// it waits, then plays on with the saved values and saves nothing, saying so.
TEST_F(SettingsStoreTest, ASecondStoreOnTheSameFolderReadsButNeverWrites) {
  // Stays open to the end of the test, so it holds the folder while the second store tries to open
  // it.
  SettingsStore first(dir_.string());
  first.SetInt("BestScore", 42);
  first.Commit();
  testing::internal::CaptureStderr();
  {
    SettingsStore second(dir_.string());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(second.IsPersistent());
    EXPECT_TRUE(second.MovedAsidePath().empty()) << "a busy store is not a damaged one";
    EXPECT_EQ(second.GetInt("BestScore"), 42) << "the saved progress is there to play with";
    EXPECT_NE(log.find("another running game"), std::string::npos) << log;
    EXPECT_NE(log.find("nothing of this session will be saved"), std::string::npos) << log;
    // Changes the second store's memory only. Neither the commit nor the end of the block may
    // carry the 7 into the first one's file.
    second.SetInt("BestScore", 7);
    second.Commit();
  }
  // The first store must still be able to write after the second has come and gone. An empty
  // pending list after the flush shows that no lock was left behind.
  first.SetInt("Coins", 5);
  first.Flush();
  EXPECT_EQ(first.PendingCount(), 0u);
}

// A game killed with its last frames in the write-ahead log, then another process holding the
// store while the next game starts: that game can read only the main file, older than the log.
// When the store opens at last, the killed game's values stand and only this session's own
// changes go over them, where they started from what the file still holds.
TEST_F(SettingsStoreTest, AStoreThatOpensLateKeepsTheNewerSavedValuesAndAddsTheSessionsChanges) {
  {
    SettingsStore store(dir_.string());
    store.SetInt("BestScore", 321);
    store.SetInt("Coins", 10);
  }  // a clean quit: in the main file
  ASSERT_TRUE(KilledOnceItReports([](Engine& engine, SettingsStore& store, int fd) {
    store.SetInt("BestScore", 777);
    engine.RunFrame(0);
    store.Flush();  // in the write-ahead log only
    [[maybe_unused]] ssize_t n = write(fd, "c", 1);
    pause();
  }));

  // Stands for the other process. A plain SQLite connection holding an exclusive lock keeps the
  // store from opening normally.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    SettingsStore store(dir_.string());
    ASSERT_FALSE(store.IsPersistent()) << "the store is held";
    // Three changes with three different outcomes. Coins was read as 10 and the file still says
    // 10, so 11 is written. BestScore was read as 321 but the file says 777, so 400 is dropped.
    // Tap is new to both and is added.
    store.SetInt("Coins", 11);       // from the 10 it read, which the file still holds
    store.SetInt("BestScore", 400);  // from the 321 it read; the file holds 777 by now
    store.SetInt("Tap", 1);
    // In exclusive locking mode the end of the transaction does not give up the lock. Closing the
    // connection does, so both calls are needed before the store can reopen.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_TRUE(store.Reopen());
    EXPECT_EQ(store.GetInt("BestScore"), 777) << "the file is read again";
    EXPECT_EQ(store.GetInt("Coins"), 11);
  }
  // A new store reads the file afresh, so the merge is shown to be saved and not just present in
  // the memory of the one that made it.
  const SettingsStore saved(dir_.string());
  EXPECT_EQ(saved.GetInt("BestScore"), 777) << "the killed game's best is kept";
  EXPECT_EQ(saved.GetInt("Coins"), 11);
  EXPECT_EQ(saved.GetInt("Tap"), 1);
}

// Another database's write-ahead log beside a good store makes it read as holding no tables:
// setting the store up afresh over it would replace the player's progress once checkpointed.
TEST_F(SettingsStoreTest, AWriteAheadLogOfAnotherDatabaseIsKeptAsideWithTheStore) {
  {
    SettingsStore store(dir_.string());
    store.SetInt("BestScore", 777);
  }
  const fs::path other = dir_ / "other.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  // Automatic checkpoints are off so that the change stays in the log, and setting user_version is
  // a small write that gives the log something to hold.
  sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; PRAGMA user_version = 5", nullptr,
               nullptr, nullptr);
  // Has to be read while the connection is open: closing the last one moves the log into the
  // database and deletes it.
  const std::string foreignLog = ReadFile(other.string() + "-wal");
  sqlite3_close(db);
  ASSERT_FALSE(foreignLog.empty());
  WriteFile(DbPath().string() + "-wal", foreignLog);
  // Taken before the store opens, to show later that the good database was moved without a byte of
  // it changing.
  const std::string original = ReadFile(DbPath());

  std::string aside;
  {
    SettingsStore store(dir_.string());
    aside = store.MovedAsidePath();
    ASSERT_FALSE(aside.empty()) << "set up afresh over the good store";
  }
  EXPECT_EQ(ReadFile(aside), original);
  EXPECT_EQ(ReadFile(aside + "-wal"), foreignLog);
}

// A file size limit stands in for a full disk: every write past it fails as it would there.
TEST_F(SettingsStoreTest, AFullDiskKeepsTheStoreAndItsProgress) {
  {
    SettingsStore store(dir_.string());
    store.SetInt("BestScore", 42);
  }
  // The two passes meet the limit at different moments: when the store opens, or when it is
  // already open and has a large value to write.
  for (const bool atOpening : {false, true}) {
    SCOPED_TRACE(atOpening ? "full before opening" : "full after opening");
    const pid_t pid = fork();
    if (pid == 0) {
      // By default this signal ends the process at the first write past the limit. Ignored, the
      // write fails with an error that the store can handle.
      signal(SIGXFSZ, SIG_IGN);
      // At opening, 0 forbids a file any content being written. Otherwise a file may reach 4096
      // bytes more than the database has now, far too little for the text of 1,048,576 bytes set
      // below.
      const rlimit limit{atOpening ? 0 : fs::file_size(DbPath()) + 4096, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &limit);
      SetLogQuiet(true);
      SettingsStore store(dir_.string());
      store.SetText("Big", std::string(1 << 20, 'x'));
      store.Flush();
      const bool kept = store.GetInt("BestScore") == 42 && store.MovedAsidePath().empty();
      // A store that opened must still list the large text as pending after the failed flush, so
      // it can be tried again. One that could not open for writing has no such promise to keep.
      const bool retried = !store.IsPersistent() || store.PendingCount() == 1;
      // The exit code is the child's only way to report, since its expectations would not be
      // counted in this process.
      _exit(kept && retried ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child lost or moved the progress";
    SettingsStore store(dir_.string());
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_EQ(store.GetInt("BestScore"), 42);
    // The large text must be wholly absent: a failed write may not leave a part of it behind.
    EXPECT_EQ(store.KindOf("Big"), SettingsStore::Kind::Absent);
  }
}

TEST_F(SettingsStoreTest, AStoreOpenedOnAFullDiskSavesTheSessionOnceTheDiskHasRoom) {
  {
    SettingsStore store(dir_.string());
    store.SetInt("BestScore", 42);
    store.SetInt("Coins", 3);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{0, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    SetLogQuiet(true);
    SettingsStore store(dir_.string());
    store.SetInt("Coins", 7);
    // The store must know that it cannot save, and an early attempt to reopen must fail while the
    // limit stands. That attempt must also leave the waiting Coins value intact.
    const bool waiting = !store.IsPersistent() && !store.Reopen();
    // Only the soft limit was lowered, and a process may raise that again up to its hard limit
    // without special rights.
    limit.rlim_cur = RLIM_INFINITY;  // room again
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool reopened = store.Reopen();
    store.SetInt("Tap", 1);
    // _exit runs no destructors, so the store would not save on closing. The flush is what brings
    // the values into the file.
    store.Flush();
    _exit(waiting && reopened ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the store did not wait, or did not reopen";
  SettingsStore store(dir_.string());
  EXPECT_EQ(store.GetInt("BestScore"), 42);
  EXPECT_EQ(store.GetInt("Coins"), 7) << "a write made while the disk was full was lost";
  EXPECT_EQ(store.GetInt("Tap"), 1);
}

TEST_F(SettingsStoreTest, AReadOnlyFolderKeepsTheStoreAndItsProgress) {
  if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
  {
    SettingsStore store(dir_.string());
    store.SetInt("BestScore", 42);
  }
  // Reading and entering the folder stay allowed, so the database can be found and opened, but no
  // log or other companion can be created beside it.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(DbPath(), fs::perms::owner_read);
  {
    testing::internal::CaptureStderr();
    SettingsStore store(dir_.string());
    const std::string log = testing::internal::GetCapturedStderr();
    // This and the checks around it are expectations and not assertions, so a failure still lets
    // the test go on to give the permissions back.
    EXPECT_TRUE(store.MovedAsidePath().empty()) << log;
    EXPECT_EQ(store.GetInt("BestScore"), 42) << log;
    EXPECT_NE(log.find("saves nothing until it can be written"), std::string::npos) << log;
  }
  // Needed for the writable open at the end, and for the fixture, which cannot delete the contents
  // of a folder it may not write to.
  fs::permissions(dir_, fs::perms::owner_all);
  fs::permissions(DbPath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(SettingsStore(dir_.string()).GetInt("BestScore"), 42);
}

TEST(SettingsStoreDirectory, FollowsXdgDataHomeThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copies, because the setenv calls that follow may overwrite the memory the two pointers refer
  // to.
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(SettingsStore::DefaultDirectory("flapclimb"), "/srv/data/flapclimb");
  // A relative path is passed over as if the variable were unset, so the answer does not depend on
  // the folder the game was started from.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(SettingsStore::DefaultDirectory("flapclimb"), "/home/player/.local/share/flapclimb");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(SettingsStore::DefaultDirectory("flapclimb"), "/home/player/.local/share/flapclimb");
  // With neither variable there is no place to name, and the answer is an empty string, not a path
  // relative to the current folder.
  unsetenv("HOME");
  EXPECT_EQ(SettingsStore::DefaultDirectory("flapclimb"), "");
  // Both variables are unset by now, so one that did not exist before needs nothing more, and only
  // those that did are put back.
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

// The real executable: values set through automation survive quitting and starting again, in the
// XDG data directory when no --data-dir is given.
TEST_F(SettingsStoreTest, TheGameSavesAtQuitIntoTheUserDataDirectory) {
  const std::string xdg = "XDG_DATA_HOME=" + dir_.string();
  // Deliberately has no --data-dir, so the game must work out the folder from the environment
  // passed beside these arguments.
  const std::vector<std::string> args = {"--headless", "--automation", "--scene", "automation"};
  {
    test::GameProcess game(args, {xdg});
    EXPECT_EQ(game.Send({{"cmd", "settings.set"}, {"key", "currency_burgar"}, {"value", 125}}), json({{"ok", true}}));
    EXPECT_TRUE(
        game.Send({{"cmd", "settings.set"}, {"key", "LastTimePlayed"}, {"value", "10/10/2010 12:10:10 AM"}})["ok"]);
    EXPECT_TRUE(game.Send({{"cmd", "settings.set"}, {"key", "Digits"}, {"value", "7"}})["ok"]);
    // 4294967296 is 2^32, one more than 32 bits can hold, and would become 0 if cut down. It is
    // refused, as is the 1.5 below, so no altered value is stored.
    json r = game.Send({{"cmd", "settings.set"}, {"key", "TooBig"}, {"value", 4294967296LL}});
    EXPECT_FALSE(r["ok"]) << r;
    r = game.Send({{"cmd", "settings.set"}, {"key", "Half"}, {"value", 1.5}});
    EXPECT_FALSE(r["ok"]) << r;
    EXPECT_EQ(game.Send({{"cmd", "settings.get"}, {"key", "currency_burgar"}})["value"], 125)
        << "seen before any frame";
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    // Waits until the process has really ended. The second game needs the save finished and the
    // folder released.
    EXPECT_EQ(game.Wait(), 0);
  }
  // The path is the XDG folder, then the application's name, then the store's default file name.
  EXPECT_TRUE(fs::exists(dir_ / "flapclimb" / "flapclimb.db"));
  test::GameProcess game(args, {xdg});
  EXPECT_EQ(game.Send({{"cmd", "settings.get"}, {"key", "currency_burgar"}, {"type", "int"}})["value"], 125);
  EXPECT_EQ(game.Send({{"cmd", "settings.get"}, {"key", "LastTimePlayed"}, {"type", "text"}})["value"],
            "10/10/2010 12:10:10 AM");
  // Without a type the value is read as an integer, so the text "7" gives 0 here and its real
  // content only when text is asked for.
  EXPECT_EQ(game.Send({{"cmd", "settings.get"}, {"key", "Digits"}})["value"], 0) << "a text does not read as a number";
  EXPECT_EQ(game.Send({{"cmd", "settings.get"}, {"key", "Digits"}, {"type", "text"}})["value"], "7");
  EXPECT_EQ(game.Send({{"cmd", "settings.get"}, {"key", "TooBig"}})["value"], 0);
  // Integers and texts are the two kinds a store keeps. A request for another is answered with an
  // error and not with a default value.
  EXPECT_FALSE(game.Send({{"cmd", "settings.get"}, {"key", "x"}, {"type", "float"}})["ok"]);
  EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
  EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
}  // namespace fc
