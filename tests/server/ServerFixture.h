#pragma once
// A leaderboard server with real parts for the API tests: the server in this process on a port
// of its own, its database a fresh SQLite file or a fresh database of a PostgreSQL cluster that
// the tests start in a scratch folder, and replays recorded by the game's bot.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <sstream>
#include <string>

#include "server/LeaderboardServer.h"

namespace fc::test {

inline std::filesystem::path ScratchFolder(const std::string& what) {
  std::string path = (std::filesystem::temp_directory_path() / ("flapclimb-" + what + "-XXXXXX")).string();
  if (!mkdtemp(path.data())) return {};
  return path;
}

inline int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The replay of one bot run (recorded once per test process): a real run, with a real end.
inline const std::string& BotReplay() {
  static const std::string replay = [] {
    const std::filesystem::path dir = ScratchFolder("bot-replay");
    RunCommand(std::string(FLAPCLIMB_EXE) + " --headless --autoplay --runs 1 --seed 7 --data-dir " +
               (dir / "data").string() + " --record " + (dir / "run.json").string() + " >/dev/null 2>&1");
    std::string text = ReadFile(dir / "run.json");
    std::filesystem::remove_all(dir);
    return text;
  }();
  return replay;
}

// A PostgreSQL cluster of its own in a scratch folder, listening only on a socket there. As root
// (which initdb refuses) it runs as the user nobody. Why it cannot start is in Problem().
class PostgresCluster {
 public:
  PostgresCluster() {
    const std::string bin = BinFolder();
    if (bin.empty()) {
      problem_ = "PostgreSQL's server programs are not installed (Debian's postgresql package)";
      return;
    }
    dir_ = ScratchFolder("postgres");
    const bool root = geteuid() == 0;
    const std::string as = root ? "runuser -u nobody -- " : "";
    if (root) RunCommand("chown nobody " + dir_.string());
    port_ = 20000 + getpid() % 20000;
    const std::string data = (dir_ / "data").string();
    if (RunCommand(as + bin + "/initdb -A trust -U flapclimb -D " + data + " >" + dir_.string() + "/initdb.log 2>&1") !=
        0) {
      problem_ = "initdb failed (" + dir_.string() + "/initdb.log)";
      return;
    }
    const std::string options =
        "-c listen_addresses='' -k " + dir_.string() + " -p " + std::to_string(port_) + " -c fsync=off";
    if (RunCommand(as + bin + "/pg_ctl -w -t 30 -D " + data + " -l " + dir_.string() + "/server.log -o \"" + options +
                   "\" start >/dev/null 2>&1") != 0) {
      problem_ = "pg_ctl could not start the cluster (" + dir_.string() + "/server.log)";
      return;
    }
    // A watcher stops the cluster and removes its folder once this process lets go of the pipe:
    // at the end of the tests, or when a failing test takes the process down with it.
    const std::string stop = as + bin + "/pg_ctl -w -D " + data + " -m immediate stop >/dev/null 2>&1";
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      RunCommand(stop);
      problem_ = "cannot make a pipe to watch the cluster";
      return;
    }
    watcher_ = fork();
    if (watcher_ == 0) {
      close(fds[1]);
      char byte;
      while (read(fds[0], &byte, 1) > 0) {
      }
      RunCommand(stop);
      std::filesystem::remove_all(dir_);
      _exit(0);
    }
    close(fds[0]);
    release_ = fds[1];
  }
  ~PostgresCluster() {
    if (release_ >= 0) {
      close(release_);
      waitpid(watcher_, nullptr, 0);
    } else if (!dir_.empty()) {
      std::filesystem::remove_all(dir_);
    }
  }

  const std::string& Problem() const { return problem_; }
  std::string Url(const std::string& database) const {
    return "postgresql://flapclimb@/" + database + "?host=" + dir_.string() + "&port=" + std::to_string(port_);
  }
  // A new, empty database.
  std::string FreshDatabase() {
    const std::string name = "board" + std::to_string(++databases_);
    pqxx::connection c(Url("postgres"));
    pqxx::nontransaction(c).exec("CREATE DATABASE " + name);
    return Url(name);
  }

 private:
  static std::string BinFolder() {
    std::error_code ec;
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
      if (std::filesystem::exists(entry.path() / "bin/initdb", ec)) found = (entry.path() / "bin").string();
    return found;
  }

  std::filesystem::path dir_;
  int port_ = 0;
  pid_t watcher_ = -1;
  int release_ = -1;  // closing it tells the watcher to stop the cluster
  std::string problem_;
  int databases_ = 0;
};

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// Each test gets an empty leaderboard on the backend it runs for.
class ServerTest : public ::testing::TestWithParam<Backend> {
 protected:
  static void TearDownTestSuite() { cluster_.reset(); }

  void SetUp() override {
    scratch_ = ScratchFolder("server-test");
    if (GetParam() == Backend::Postgres) {
      if (!cluster_) cluster_ = std::make_unique<PostgresCluster>();
      if (!cluster_->Problem().empty()) GTEST_SKIP() << "no PostgreSQL to test against: " << cluster_->Problem();
      settings_.database = cluster_->FreshDatabase();
    } else {
      settings_.database = (scratch_ / "board.db").string();
    }
    settings_.port = 0;
    settings_.workers = 2;
    settings_.httpThreads = 8;
    // The tests that are about the limits set their own.
    settings_.limits.registrationsPerMinute = 1000;
    settings_.limits.submissionsPerMinute = 1000;
    settings_.limits.requestsPerSecond = 1000;
    settings_.verifier.gameExecutable = FLAPCLIMB_EXE;
    settings_.verifier.scratchRoot = scratch_.string();
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(scratch_);
  }

  void StartServer() {
    server_ = std::make_unique<server::LeaderboardServer>(settings_);
    ASSERT_TRUE(server_->Bind());
    server_->ServeInBackground();
  }
  httplib::Client Client() const {
    httplib::Client c("127.0.0.1", server_->Port());
    c.set_read_timeout(30);
    return c;
  }

  struct Answer {
    int status = 0;
    nlohmann::json body;
  };
  Answer Call(const std::string& method, const std::string& path, const std::string& body = {},
              const std::string& token = {}) const {
    httplib::Client c = Client();
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    const httplib::Result r =
        method == "POST" ? c.Post(path.c_str(), headers, body, "application/json") : c.Get(path.c_str(), headers);
    if (!r) return {};
    return {r->status, nlohmann::json::parse(r->body, nullptr, false)};
  }
  // A new player's token.
  std::string Register(const std::string& name) const {
    const Answer a = Call("POST", "/api/players", nlohmann::json{{"name", name}}.dump());
    EXPECT_EQ(a.status, 201) << a.body;
    return a.body.value("token", "");
  }
  // Waits for the run's verdict: the run's last state.
  nlohmann::json Verdict(int64_t run) const {
    for (int i = 0; i < 600; ++i) {
      const Answer a = Call("GET", "/api/runs/" + std::to_string(run));
      if (a.body.value("state", "") != "pending") return a.body;
      usleep(50 * 1000);
    }
    return {{"state", "pending"}};
  }

  static inline std::unique_ptr<PostgresCluster> cluster_;
  std::filesystem::path scratch_;
  server::ServerSettings settings_;
  std::unique_ptr<server::LeaderboardServer> server_;
};

}  // namespace fc::test
