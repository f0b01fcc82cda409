#pragma once
// Where the font that texts are drawn in lives: the system's font lookup on the desktop, and the
// font the game ships under its assets (fonts/) where the system has none, and in the browser.
#include <string>

namespace fc {

// The system's font, else the game's own (logged once); empty when neither is known.
std::string FindFontFile(bool bold, const std::string& assetsDir);
// The game's own font under `assetsDir`.
inline std::string BundledFontFile(bool bold, const std::string& assetsDir) {
  return assetsDir + (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
}

}  // namespace fc
