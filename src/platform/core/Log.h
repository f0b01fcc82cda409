#pragma once
// The diagnostic log. It writes to standard error only: standard output belongs to the
// automation protocol. Repeated warnings about the same thing go through LogOnce.
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace fc {

enum class LogLevel { Info, Warning, Error };

void LogLine(LogLevel level, std::string_view text);
// Logs `text` only the first time this exact text is seen in the process.
void LogOnce(LogLevel level, const std::string& text);
void SetLogQuiet(bool quiet);  // tests and benchmarks silence info lines

template <class... Args>
void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
  LogLine(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
  LogLine(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
  LogLine(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace fc
