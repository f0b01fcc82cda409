#pragma once
// Where the player left the window: its size and position in window points, and whether it was
// fullscreen. Kept in a small JSON file in the user's state directory, read back at the next
// start; a missing or odd file, or a place no display shows any more, gives the first window instead.
#include <optional>
#include <string>
#include <string_view>

namespace fc {

struct WindowPlacement {
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool fullscreen = false;
};

// `folder`/window.json under $XDG_STATE_HOME, else under ~/.local/state; empty when neither is known.
std::string DefaultPlacementFile(std::string_view folder);

// Null when there is no usable placement in `file` (an unreadable one is logged once).
std::optional<WindowPlacement> LoadWindowPlacement(const std::string& file);
// As above; while `file` does not exist yet, the placement an earlier version kept in `formerFile`
// is read instead, once: that file is removed.
std::optional<WindowPlacement> LoadWindowPlacement(const std::string& file, const std::string& formerFile);

// The placement to keep for a window whose content area is at `content`, inside a frame with
// `frameLeft` and `frameTop` of border. Window events report where the content is, while a window
// manager puts the frame where a window is asked to open: kept as reported, the window would move
// down and right by its frame at every start.
WindowPlacement FramePlacement(WindowPlacement content, int frameLeft, int frameTop);
// False, logged, when it cannot be written.
bool SaveWindowPlacement(const std::string& file, const WindowPlacement& placement);

}  // namespace fc
