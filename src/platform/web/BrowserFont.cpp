// The browser has no font lookup: the build packs the fonts under /fonts.
#include "platform/render/FontFile.h"

namespace fc {

std::string FindFontFile(bool bold) { return bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf"; }

}  // namespace fc
