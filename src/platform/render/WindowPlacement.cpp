/*
 * Reads and writes the window's placement as a JSON object. Loading accepts the file only if all
 * four numbers are integers and the size is within limits, while saving creates the folder and
 * replaces the whole file.
 */
#include "platform/render/WindowPlacement.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace fc {
namespace {
// Smaller than this the game cannot be played; larger is no window any display has.
constexpr int kMinSide = 120;
constexpr int kMaxSide = 16384;
}  // namespace

std::optional<WindowPlacement> LoadWindowPlacement(const std::string& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  // With exceptions off, malformed text yields a discarded value, which is no object and so fails
  // every check below.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  auto whole = [&](const char* key) { return doc.is_object() && doc.contains(key) && doc[key].is_number_integer(); };
  if (!whole("x") || !whole("y") || !whole("width") || !whole("height")) {
    LogWarning("{}: not a window placement; the window opens at its first size", file);
    return std::nullopt;
  }
  // Optional, unlike the four numbers: absent or not a boolean means windowed.
  const bool fullscreen = doc.contains("fullscreen") && doc["fullscreen"].is_boolean() && doc["fullscreen"].get<bool>();
  const WindowPlacement p{doc["x"].get<int>(), doc["y"].get<int>(), doc["width"].get<int>(), doc["height"].get<int>(),
                          fullscreen};
  // Both limits are inclusive, so 120 passes and 119 does not; the position is returned unchecked.
  if (p.width < kMinSide || p.height < kMinSide || p.width > kMaxSide || p.height > kMaxSide) return std::nullopt;
  return p;
}

bool SaveWindowPlacement(const std::string& file, const WindowPlacement& p) {
  std::error_code error;
  // The error is left unread: if the folder is unusable, the open fails and the stream check below
  // reports it.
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
