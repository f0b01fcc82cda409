// The browser has no font lookup: texts are drawn in the fonts packed with the assets.
#include "platform/render/FontFile.h"

namespace fc {

std::string FindFontFile(bool bold, const std::string& assetsDir) { return BundledFontFile(bold, assetsDir); }

}  // namespace fc
