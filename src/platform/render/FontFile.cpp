#include "platform/render/FontFile.h"

#include <fontconfig/fontconfig.h>

namespace fc {
namespace {

std::string MatchFont(const char* pattern) {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (pat) {
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
      FcChar8* path = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(config);
  return file;
}

}  // namespace

std::string FindFontFile(bool bold) {
  // fontconfig always answers with some font; DejaVu first because its glyphs cover the
  // typographic punctuation the game's texts use.
  std::string file = MatchFont(bold ? "DejaVu Sans:bold" : "DejaVu Sans");
  if (file.empty()) file = MatchFont(bold ? "sans-serif:bold" : "sans-serif");
  return file;
}

}  // namespace fc
