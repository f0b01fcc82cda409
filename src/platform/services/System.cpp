/*
 * Translates platform values to and from their setting names, and opens web links by starting an
 * outside program. OpenLink checks the link, forks, and learns through a pipe whether exec worked;
 * a started child stays in running_, where EndFrame polls it without blocking the frame. The
 * browser build opens a new tab instead and starts no process.
 */
#include "platform/services/System.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserLink.h"
#endif

namespace fc {
namespace {

constexpr std::pair<Platform, std::string_view> kPlatformNames[] = {
    {Platform::Desktop, "desktop"},        {Platform::Android, "android"},
    {Platform::Ios, "ios"},                {Platform::MacTest, "macos-test"},
    {Platform::WindowsTest, "windows-test"},
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// A link as it can be shown in one log line.
std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable; a newline becomes \x0a.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f)
      out += fmt::format("\\x{:02x}", u);
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string_view PlatformName(Platform platform) {
  for (const auto& [p, name] : kPlatformNames)
    if (p == platform) return name;
  return "desktop";
}

// The match is exact and case-sensitive: "ios" is found, "iOS" gives nullopt.
std::optional<Platform> ParsePlatform(std::string_view name) {
  for (const auto& [p, known] : kPlatformNames)
    if (known == name) return p;
  return std::nullopt;
}

System::System(Engine& engine, Platform platform, std::string linkOpener)
    : engine_(engine), platform_(platform), opener_(std::move(linkOpener)) {}

bool System::IsOpenableLink(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest[0] == '/') return false;  // no host
  for (const char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

bool System::OpenLink(std::string_view url) {
  if (!IsOpenableLink(url)) {
    LogWarning("link refused, only http and https links are opened: {}", Printable(url));
    return false;
  }
  opened_.emplace_back(url);
#ifdef __EMSCRIPTEN__
  OpenInNewTab(url);
  return true;
#endif
  if (opener_.empty()) {
    LogWarning("no link opener is configured (platform.linkOpener); not opening {}", url);
    return false;
  }
  // Everything the child needs is made before fork: after it, only exec-safe calls.
  std::string link(url);
  char* argv[] = {opener_.data(), link.data(), nullptr};
  const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  int report[2];  // the child writes errno here when exec fails; exec closes it otherwise
  // Close-on-exec is what signals success: a working exec closes the child's write end, and the
  // parent reads end of file.
  if (pipe2(report, O_CLOEXEC) != 0) {
    LogError("cannot open {}: {}", link, std::strerror(errno));
    if (devNull >= 0) close(devNull);
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    // Standard output belongs to the automation protocol; the opener must not write there.
    if (devNull >= 0) {
      dup2(devNull, STDIN_FILENO);
      dup2(devNull, STDOUT_FILENO);
    }
    execvp(argv[0], argv);
    const int error = errno;
    [[maybe_unused]] ssize_t written = write(report[1], &error, sizeof error);
    // _exit skips the exit handlers and stream buffers copied from the game, which exit would run
    // and flush a second time.
    _exit(127);
  }
  // The parent's own write end must go before the read, or end of file would never come.
  close(report[1]);
  if (devNull >= 0) close(devNull);
  if (pid < 0) {
    LogError("cannot open {}: {}", link, std::strerror(errno));
    close(report[0]);
    return false;
  }
  int execError = 0;
  ssize_t got;
  // Blocks only until exec succeeds (0 bytes) or fails (a whole errno); a signal in between
  // restarts the read.
  do got = read(report[0], &execError, sizeof execError);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof execError)) {
    // The child is about to exit, so this wait is short, and it leaves no zombie.
    waitpid(pid, nullptr, 0);
    LogError("cannot start the link opener \"{}\" for {}: {}", opener_, link, std::strerror(execError));
    return false;
  }
  LogInfo("opening {} with {}", link, opener_);
  running_.emplace_back(pid, std::move(link));
  return true;
}

void System::Quit() { engine_.RequestQuit(); }

void System::EndFrame(Engine&) {
  std::erase_if(running_, [&](const std::pair<pid_t, std::string>& child) {
    int status = 0;
    const pid_t ended = waitpid(child.first, &status, WNOHANG);
    // 0 means still running, so the entry stays for the next frame. An error (-1) drops it without
    // a log line, since there is no status to report.
    if (ended == 0) return false;
    if (ended == child.first && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
      LogWarning("the link opener \"{}\" failed for {} (status {})", opener_, child.second, status);
    return true;
  });
}

}  // namespace fc
