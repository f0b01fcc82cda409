#include "platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <filesystem>

namespace fc {
namespace {

// A number that moves whenever a file in the folder is written, added or removed.
long long ChangeMark(const std::string& directory) {
  std::error_code ec;
  long long mark = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const auto written = entry.last_write_time(ec).time_since_epoch().count();
    mark += written + static_cast<long long>(entry.file_size(ec)) * 31 + 1;
  }
  return mark;
}

}  // namespace

void BrowserStorage::EndFrame(Engine&) {
  if (directory_.empty()) return;
  const long long mark = ChangeMark(directory_);
  if (mark == lastChange_) return;
  lastChange_ = mark;
  EM_ASM({ Module.persistSaves(); });
}

}  // namespace fc
