/*
 * Writes log lines to standard error under one mutex, so lines from different threads do not mix;
 * quiet mode drops info lines only.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace fc {
namespace {
bool g_quiet = false;
std::mutex g_mutex;
}  // namespace

void SetLogQuiet(bool quiet) { g_quiet = quiet; }

void LogLine(LogLevel level, std::string_view text) {
  if (g_quiet && level == LogLevel::Info) return;
  const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
  std::lock_guard lock(g_mutex);
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void LogOnce(LogLevel level, const std::string& text) {
  static std::unordered_set<std::string> seen;
  {
    // This lock must end before LogLine, which takes the same non-recursive mutex.
    std::lock_guard lock(g_mutex);
    if (!seen.insert(text).second) return;
  }
  LogLine(level, text);
}

}  // namespace fc
