#pragma once
// Where the player left the window: its size and position in window points, and whether it was
// fullscreen. Kept in a small JSON file beside the saved game, read back at the next start; a
// missing or odd file, or a place no display shows any more, gives the first window instead.
#include <optional>
#include <string>

namespace fc {

struct WindowPlacement {
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool fullscreen = false;
};

// Null when there is no usable placement in `file` (an unreadable one is logged once).
std::optional<WindowPlacement> LoadWindowPlacement(const std::string& file);
// False, logged, when it cannot be written.
bool SaveWindowPlacement(const std::string& file, const WindowPlacement& placement);

}  // namespace fc
