#pragma once
// SVG rasters kept between runs in the user's cache directory, so that a start shows art it has
// shown before without rasterising it again. An entry is keyed by the file's content and the
// size asked for; one that is cut short, damaged or made by another rasteriser is ignored with a
// log line and made again. An entry is written to a file of its own and then renamed into place,
// so a reader (another running game included) never sees half of one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct SDL_Surface;

namespace fc {

struct RasterEntryHeader;

class RasterCache {
 public:
  static constexpr uintmax_t kDefaultMaxBytes = 64u << 20;

  // Without a directory nothing is kept: every raster is made afresh. Once the directory holds
  // more than `maxBytes`, writing an entry removes the oldest others.
  explicit RasterCache(std::string directory = {}, uintmax_t maxBytes = kDefaultMaxBytes);

  // The SVG file rasterised at `width` x `height` pixels (0 x 0: at its own size), the caller's
  // to free; null when the file cannot be read or rasterised (SDL_GetError says why). One made
  // afresh is kept only when `keep` says so.
  SDL_Surface* Rasterise(const std::string& file, int width, int height, bool keep = true) const;
  // The SVG's own size in pixels: as its root element declares it in pixels, else from its kept
  // raster's header, else rasterised; 0 x 0 when the file cannot be read or rasterised.
  std::pair<int, int> NaturalSize(const std::string& file) const;

  // `folder` under the user's cache directory ($XDG_CACHE_HOME, else ~/.cache); empty when
  // neither is known. In the browser, the folder the page keeps in its lasting storage.
  static std::string DefaultDirectory(std::string_view folder);

 private:
  // The raster made afresh, kept as `entry` when it is of a layout an entry holds.
  SDL_Surface* MadeAndKept(const std::string& entry, const std::string& source, RasterEntryHeader expected) const;

  std::string directory_;
  uintmax_t maxBytes_;
  mutable std::optional<uintmax_t> keptBytes_;  // the directory's size, learnt at the first write
  mutable bool unwritable_ = false;             // a write failed: this run writes no more
};

}  // namespace fc
