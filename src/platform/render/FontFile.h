#pragma once
// Where the font that texts are drawn in lives: the system's font lookup on the desktop, the
// bundled file in the browser. Empty when there is none.
#include <string>

namespace fc {

std::string FindFontFile(bool bold);

}  // namespace fc
