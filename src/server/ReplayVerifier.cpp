/*
 * Turns one replay into a verdict by running the game on it. Verify writes the replay into a fresh
 * folder, starts the child with its standard output on a pipe and its errors in a file, and lets
 * Collect drain the pipe and reap the child. The exit status is judged first, then the JSON end
 * state, then the claimed score. Trouble on the server's side gives Failed, which may be retried;
 * a replay that does not hold up gives Refused.
 */
#include "server/ReplayVerifier.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace fc::server {
namespace {

using Clock = std::chrono::steady_clock;

Verdict Failed(std::string why) { return {Verdict::Kind::Failed, 0, std::move(why), {}}; }
Verdict Refused(std::string why) { return {Verdict::Kind::Refused, 0, std::move(why), {}}; }

// Removes the playback's folder however the verification ends.
struct ScratchFolder {
  std::string path;
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  ~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Gives an empty string when the file is missing or has only empty lines. The cut at 300 counts
// bytes, not characters.
std::string LastLine(const std::string& path) {
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  constexpr size_t kMaxReason = 300;
  return last.size() > kMaxReason ? last.substr(0, kMaxReason) : last;
}

struct ChildOutcome {
  std::string out;
  int status = 0;
  bool timedOut = false;
};

// Reads the child's standard output until it ends, then waits for it; kills it at the deadline.
ChildOutcome Collect(pid_t child, int outFd, Clock::time_point deadline) {
  ChildOutcome outcome;
  char buffer[4096];
  // Output past the cap is still read but dropped, so the child never blocks on a full pipe. The
  // size is tested before appending, so the text can reach 65535 + 4096 = 69631 bytes.
  constexpr size_t kMaxOutput = 64 * 1024;
  bool open = true;
  while (open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      outcome.timedOut = true;
      break;
    }
    pollfd p{outFd, POLLIN, 0};
    // Waits at most a second at a time, then works out the time left again. The cap also keeps the
    // value within an int.
    const int ready = poll(&p, 1, static_cast<int>(std::min<int64_t>(left, 1000)));
    // Any other poll error ends the reading without marking a timeout; the exit status is still
    // collected below.
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    const ssize_t got = read(outFd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
      open = false;
    else if (outcome.out.size() < kMaxOutput)
      outcome.out.append(buffer, static_cast<size_t>(got));
  }
  // Its output has ended; it exits next, or is made to.
  while (!outcome.timedOut) {
    // WNOHANG is needed because a child can close its output and keep running; a blocking wait
    // would then ignore the deadline.
    const pid_t done = waitpid(child, &outcome.status, WNOHANG);
    if (done == child) return outcome;
    if (Clock::now() >= deadline)
      outcome.timedOut = true;
    else
      usleep(2000);
  }
  // Only a timeout gets here. The wait after the kill reaps the child, which would otherwise stay
  // as a zombie.
  kill(child, SIGKILL);
  while (waitpid(child, &outcome.status, 0) < 0 && errno == EINTR) {
  }
  return outcome;
}

// The ghost track the playback wrote, or nothing when it wrote none or one too large to serve.
std::string KeptGhost(const std::string& path) {
  constexpr std::uintmax_t kMaxGhostBytes = 4 << 20;
  std::error_code ec;
  // The size is checked before anything is read into memory. A missing file sets ec; a file of
  // exactly 4194304 bytes is still kept.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxGhostBytes) return {};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Verdict ReplayVerifier::Verify(const std::string& replay, int64_t claimedScore) const {
  // mkdtemp replaces the six X's in place, so folder holds the real path afterwards.
  std::string folder = (std::filesystem::path(settings_.scratchRoot) / "verify-XXXXXX").string();
  if (!mkdtemp(folder.data())) return Failed(fmt::format("cannot make a scratch folder: {}", std::strerror(errno)));
  // Created only once the folder exists, so every return from here on removes it. The ghost is
  // therefore read into the verdict before returning.
  const ScratchFolder scratch{folder};
  const std::string replayPath = folder + "/replay.json";
  const std::string errPath = folder + "/stderr.txt";
  {
    std::ofstream file(replayPath, std::ios::binary);
    file << replay;
    // The flush brings out write errors such as a full disk. The block then closes the file before
    // the game opens it.
    if (!file.flush()) return Failed("cannot write the replay to the scratch folder");
  }

  const std::string ghostPath = folder + "/ghost.json";
  std::vector<std::string> args = {settings_.gameExecutable, "--headless", "--replay", replayPath, "--ghost", ghostPath};
  // This list replaces the server's environment, so the child sees none of the server's other
  // variables. Home, temporary, data and cache paths all lie in the scratch folder and vanish with
  // it.
  std::vector<std::string> env = {"TMPDIR=" + folder,
                                  "HOME=" + folder,
                                  "XDG_DATA_HOME=" + folder + "/data",
                                  "XDG_CACHE_HOME=" + folder + "/cache",
                                  "SDL_AUDIODRIVER=dummy",
                                  "SDL_VIDEODRIVER=offscreen"};
  if (!settings_.assetsDir.empty()) env.push_back("FLAPCLIMB_ASSETS=" + settings_.assetsDir);
  // A server built with the sanitizers plays with a game built so, which reads its options here.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  // These hold pointers into args and env, so neither may be changed until posix_spawn has
  // returned. Both arrays must end with a null pointer.
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  for (std::string& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of other children started at the same time; a write end
  // held there would delay the end of output. The copy made on descriptor 1 loses the flag, so the
  // game keeps it.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return Failed(fmt::format("cannot make a pipe: {}", std::strerror(errno)));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  // posix_spawn returns the error number instead of setting errno, hence strerror(spawned) below.
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the server holds a write end, the pipe never reports its end, and each playback would
  // last until the deadline.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return Failed(fmt::format("cannot start {}: {}", settings_.gameExecutable, std::strerror(spawned)));
  }
  // Playbacks are the server's bulk work: requests, served meanwhile on the same cores, come first.
  constexpr int kPlaybackNice = 10;
  setpriority(PRIO_PROCESS, static_cast<id_t>(child), kPlaybackNice);
  const ChildOutcome outcome = Collect(child, pipeFds[0], Clock::now() + settings_.timeout);
  close(pipeFds[0]);

  // Tested before the signal, because a child killed at the deadline would otherwise be reported
  // as stopped on signal 9.
  if (outcome.timedOut)
    return Refused(
        fmt::format("the replay did not end within {} s of playing it back", settings_.timeout.count() / 1000.0));
  if (WIFSIGNALED(outcome.status))
    return Refused(
        fmt::format("the game stopped on signal {} while playing the replay back", WTERMSIG(outcome.status)));
  const int code = WIFEXITED(outcome.status) ? WEXITSTATUS(outcome.status) : -1;
  if (code == 2) return Refused("the game cannot play the replay: " + LastLine(errPath));
  // With exceptions off, malformed output gives a discarded value, which fails the is_object test
  // below.
  const nlohmann::json line = nlohmann::json::parse(outcome.out, nullptr, false);
  // is_object must come before value(), which throws on anything but an object. A missing score
  // becomes null and so counts as no end state.
  if ((code != 0 && code != 3) || !line.is_object() || !line.value("score", nlohmann::json()).is_number_integer())
    return Failed(fmt::format("the playback ended with status {} and no end state ({})", code, LastLine(errPath)));
  const int64_t score = line["score"].get<int64_t>();
  if (code == 3 || !line.value("same", false))
    return Refused(
        fmt::format("played back, the replay ends in another state than it claims (score {}, hash {}; it "
                    "claims hash {})",
                    score, line.value("hash", ""), line.value("recorded", "")));
  // The state can match while the separately passed claim does not: a playback ending on 10 is
  // refused when 12 was claimed.
  if (score != claimedScore)
    return Refused(fmt::format("played back, the replay ends on score {}, not the {} it claims", score, claimedScore));
  return {Verdict::Kind::Accepted, score, {}, KeptGhost(ghostPath)};
}

}  // namespace fc::server
