/*
 * Writes a text to a temporary file next to the target and renames it over the target once the
 * stream reports no error.
 */
#include "platform/services/WholeFile.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fc {

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
  const std::filesystem::path file(path);
  // A temporary file of this process's own: two games writing the same file never mix their bytes.
  const std::string temporary = fmt::format("{}.part{}", path, getpid());
  std::error_code ec;
  // The result is not checked here: without the directory, opening the temporary file fails and is
  // reported below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  {
    std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
    out << text;
    // Pushes out the buffered bytes, so that a write error shows in the stream's state before the
    // rename.
    out.flush();
    if (!out) {
      error = fmt::format("{}: cannot be written", temporary);
      out.close();
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = fmt::format("{}: cannot be put in place ({})", path, ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace fc
