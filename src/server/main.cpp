// flapclimb-server: the world's leaderboard. Every score arrives as its replay and counts only
// once the game's own headless core has played it back to the state it claims.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "server/LeaderboardServer.h"

namespace {

constexpr const char* kUsage = R"(usage: flapclimb-server [options]
  --database WHERE       a SQLite file (default flapclimb-leaderboard.db, made on first start) or
                         postgresql://user@host:port/name, shared by several servers
  --host ADDRESS         the address to listen on (default 127.0.0.1; 0.0.0.0 for every one)
  --port N               default 8350; 0 picks a free one (printed at start)
  --workers N            replays played back at once (default: one per core)
  --http-threads N       requests served at once (default 32)
  --game PATH            the game's executable that plays replays (default: flapclimb beside this one)
  --assets DIR           the game's assets, when it does not find its own
  --playback-timeout S   seconds a playback may take before it is killed (default 60)
  --max-request-kb N     largest request body (default 1024)
  --registrations-per-minute N, --submissions-per-minute N, --requests-per-second N
                         per address, per player and per address (defaults 5, 12, 20)
)";

// Follows Linux's link to the running executable: /opt/fc/flapclimb-server gives
// /opt/fc/flapclimb. If the link cannot be read, the path is empty and the result is a bare
// flapclimb with no directory.
std::string GameBesideThisOne() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "flapclimb").string();
}

// Takes text that strtod reads to its last character and whose value lies in [0, 1e9): 2.5 passes,
// while 10x, -1 and nan do not. The upper bound keeps the later casts to int in range. `out` is
// written even when the answer is false.
bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && out >= 0 && out < 1e9;
}

// Fills `s` from the command line; prints what is wrong and returns false when it cannot.
bool ParseArguments(int argc, char** argv, fc::server::ServerSettings& s) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // --help is the one option without a value, so it is handled before the check that a value
    // follows.
    if (arg == "--help") {
      std::printf("%s", kUsage);
      std::exit(0);
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "flapclimb-server: %s needs a value\n%s", arg.c_str(), kUsage);
      return false;
    }
    // Steps over the value too, so the loop's own ++i lands on the next option.
    const char* value = argv[++i];
    double number = 0;
    const bool isNumber = ParseNumber(value, number);
    // The comma expression stores the number and then yields true, so a range check after && reads
    // the stored value: --port 70000 is written to s.port first and then refused by the 65536
    // limit.
    auto whole = [&](int& into) { return isNumber && (into = static_cast<int>(number), true); };
    bool ok = true;
    // Units are converted on the way in: a timeout of 1.5 seconds is stored as 1500 milliseconds,
    // and 1024 kilobytes shift left by 10 to 1048576 bytes.
    if (arg == "--database")
      s.database = value;
    else if (arg == "--host")
      s.host = value;
    else if (arg == "--game")
      s.verifier.gameExecutable = value;
    else if (arg == "--assets")
      s.verifier.assetsDir = value;
    else if (arg == "--port")
      ok = whole(s.port) && s.port < 65536;
    else if (arg == "--workers")
      ok = whole(s.workers);
    else if (arg == "--http-threads")
      ok = whole(s.httpThreads) && s.httpThreads > 0;
    else if (arg == "--playback-timeout")
      ok = isNumber && number > 0 &&
           (s.verifier.timeout = std::chrono::milliseconds(static_cast<int64_t>(number * 1000)), true);
    else if (arg == "--max-request-kb")
      ok = isNumber && number >= 1 && (s.limits.maxRequestBytes = static_cast<size_t>(number) << 10, true);
    else if (arg == "--registrations-per-minute")
      ok = isNumber && number > 0 && (s.limits.registrationsPerMinute = number, true);
    else if (arg == "--submissions-per-minute")
      ok = isNumber && number > 0 && (s.limits.submissionsPerMinute = number, true);
    else if (arg == "--requests-per-second")
      ok = isNumber && number > 0 && (s.limits.requestsPerSecond = number, true);
    else {
      std::fprintf(stderr, "flapclimb-server: unknown option %s\n%s", arg.c_str(), kUsage);
      return false;
    }
    if (!ok) {
      std::fprintf(stderr, "flapclimb-server: %s %s is not a number it takes\n", arg.c_str(), value);
      return false;
    }
  }
  return true;
}

}  // namespace

// Exits with 2 for bad arguments, 1 when the server cannot listen or throws, and 0 after a stop.
int main(int argc, char** argv) {
  fc::server::ServerSettings settings;
  settings.verifier.gameExecutable = GameBesideThisOne();
  std::error_code ec;
  settings.verifier.scratchRoot = std::filesystem::temp_directory_path(ec).string();
  if (!ParseArguments(argc, argv, settings)) return 2;

  // Every thread leaves SIGINT and SIGTERM to the watcher, which stops the server cleanly: the
  // replays being played are finished and their verdicts kept.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // New threads inherit the mask, so it is set before the server or the watcher can start one.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    fc::server::LeaderboardServer server(settings);
    if (!server.Bind()) {
      std::fprintf(stderr, "flapclimb-server: cannot listen on %s:%d\n", settings.host.c_str(), settings.port);
      return 1;
    }
    // Prints server.Port() rather than the setting, which stays 0 when a free port was asked for.
    std::fprintf(stderr, "flapclimb-server: listening on http://%s:%d/ (database %s)\n", settings.host.c_str(),
                 server.Port(), settings.database.c_str());
    std::thread watcher([&] {
      int signal = 0;
      // sigwait takes the signal in ordinary thread code, so the limits on what a signal handler
      // may call do not apply to the print and Stop below.
      sigwait(&stopSignals, &signal);
      std::fprintf(stderr, "flapclimb-server: stopping\n");
      server.Stop();
    });
    watcher.detach();
    server.Serve();
    server.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "flapclimb-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
