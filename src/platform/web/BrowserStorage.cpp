#include "platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <filesystem>

namespace fc {
namespace {

constexpr double kRasterCopyGapMs = 1000;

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

// Rasters are written whole and renamed into place, which moves the folder's own time: one look
// instead of one for each of its many files.
long long FolderMark(const std::string& directory) {
  std::error_code ec;
  return std::filesystem::last_write_time(directory, ec).time_since_epoch().count();
}

}  // namespace

void BrowserStorage::EndFrame(Engine&) {
  if (!savesDirectory_.empty()) {
    if (const long long mark = ChangeMark(savesDirectory_); mark != savesChange_) {
      savesChange_ = mark;
      EM_ASM({ Module.persistSaves(); });
    }
  }
  if (rastersDirectory_.empty()) return;
  if (const long long mark = FolderMark(rastersDirectory_); mark != rastersChange_) {
    rastersChange_ = mark;
    rastersChanged_ = true;
  }
  const double now = emscripten_get_now();
  if (rastersChanged_ && now - rastersCopiedMs_ >= kRasterCopyGapMs) {
    rastersChanged_ = false;
    rastersCopiedMs_ = now;
    EM_ASM({ Module.persistRasters(); });
  }
}

}  // namespace fc
