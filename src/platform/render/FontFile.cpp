/*
 * Finds the path of a regular or bold font by asking fontconfig for a named family, then a generic
 * one, and falls back to the bundled file with a logged warning when both answers are empty.
 */
#include "platform/render/FontFile.h"

#include <fontconfig/fontconfig.h>

#include "platform/core/Log.h"

namespace fc {
namespace {

// Returns an empty string when any step fails. Each call loads its own configuration and font
// list, so it is slow.
std::string MatchFont(const char* pattern) {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (pat) {
    // FcFontMatch needs both substitutions done first, or its choice may be wrong.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
      FcChar8* path = nullptr;
      // The path belongs to the match, so it is copied before the match is destroyed.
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

std::string FindFontFile(bool bold, const std::string& assetsDir) {
  // fontconfig answers with some font wherever one is installed; DejaVu first because its glyphs
  // cover the typographic punctuation the game's texts use.
  std::string file = MatchFont(bold ? "DejaVu Sans:bold" : "DejaVu Sans");
  if (file.empty()) file = MatchFont(bold ? "sans-serif:bold" : "sans-serif");
  if (!file.empty()) return file;
  file = BundledFontFile(bold, assetsDir);
  LogOnce(LogLevel::Warning, "fontconfig finds no font: texts are drawn in the game's own, " + file);
  return file;
}

}  // namespace fc
