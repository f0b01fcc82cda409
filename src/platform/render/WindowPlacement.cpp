/*
 * Keeps a window's position, size and fullscreen flag in a JSON file between runs. Loading accepts
 * only whole numbers and a plausible size, and saving creates the folder when needed. The
 * functions share no state; failure shows in what they return.
 */
#include "platform/render/WindowPlacement.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace fc {
namespace {
// Smaller than this the game cannot be played; larger is no window any display has.
constexpr int kMinSide = 120;
constexpr int kMaxSide = 16384;
}  // namespace

std::string DefaultPlacementFile(std::string_view folder) {
  // The XDG rules ignore a relative XDG_STATE_HOME.
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/')
    return fmt::format("{}/{}/window.json", xdg, folder);
  if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
    return fmt::format("{}/.local/state/{}/window.json", home, folder);
  return {};
}

std::optional<WindowPlacement> LoadWindowPlacement(const std::string& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  // With exceptions off, broken JSON gives a discarded value, which is no object and so fails the
  // checks below.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  auto whole = [&](const char* key) { return doc.is_object() && doc.contains(key) && doc[key].is_number_integer(); };
  if (!whole("x") || !whole("y") || !whole("width") || !whole("height")) {
    LogWarning("{}: not a window placement; the window opens at its first size", file);
    return std::nullopt;
  }
  const bool fullscreen = doc.contains("fullscreen") && doc["fullscreen"].is_boolean() && doc["fullscreen"].get<bool>();
  const WindowPlacement p{doc["x"].get<int>(), doc["y"].get<int>(), doc["width"].get<int>(), doc["height"].get<int>(),
                          fullscreen};
  // Only the size is checked; x and y are passed on as read, so the caller has to see whether they
  // are on a display.
  if (p.width < kMinSide || p.height < kMinSide || p.width > kMaxSide || p.height > kMaxSide) return std::nullopt;
  return p;
}

std::optional<WindowPlacement> LoadWindowPlacement(const std::string& file, const std::string& formerFile) {
  std::error_code error;
  if (formerFile.empty() || std::filesystem::exists(file, error) || !std::filesystem::exists(formerFile, error))
    return LoadWindowPlacement(file);
  const auto former = LoadWindowPlacement(formerFile);
  // Removed even when it held nothing usable. The placement is not written to `file` here, so it
  // lasts only if the caller saves it.
  std::filesystem::remove(formerFile, error);
  return former;
}

WindowPlacement FramePlacement(WindowPlacement content, int frameLeft, int frameTop) {
  // Content at (100, 130) in a frame with 4 left and 30 on top is kept as (96, 100).
  content.x -= frameLeft;
  content.y -= frameTop;
  return content;
}

bool SaveWindowPlacement(const std::string& file, const WindowPlacement& p) {
  std::error_code error;
  // The error is not looked at: without the folder the file fails to open, and the stream test
  // below reports that.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
  std::ofstream out(file, std::ios::trunc);
  const nlohmann::json doc{{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
  out << doc.dump(2) << '\n';
  if (!out) {
    LogWarning("{}: the window's placement is not kept: cannot write it", file);
    return false;
  }
  return true;
}

}  // namespace fc
