#pragma once
// How large a picture the game makes from a file, checked before any decoder or rasteriser is
// called: art comes from files anyone can replace, and a picture that declares 30000 x 30000
// pixels, or an SVG of a million path segments, would take the memory or the minutes of the
// whole machine. A file beyond these bounds is refused with the reason (SDL_GetError), and the
// sprite that shows it draws nothing.
#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace fc {

inline constexpr int64_t kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 25;  // 128 MB of pixels; a 4K screen is 8.3 million
inline constexpr size_t kMaxSvgBytes = 4u << 20;
// Far beyond the game's own art (its busiest SVG holds about 2,800 numbers and 12 stops), far
// below what keeps the rasteriser busy for seconds.
inline constexpr size_t kMaxSvgNumbers = 200000;
inline constexpr size_t kMaxSvgGradientStops = 1024;

// Why no picture of `width` x `height` pixels is made; empty when one may be.
std::string PictureSizeRefusal(double width, double height);
// Why `source` is not given to the SVG rasteriser at `width` x `height` (0 x 0: at its own
// size); empty when it may be.
std::string SvgRefusal(std::string_view source, int width, int height);
// IMG_Load, after the size a PNG's header declares has passed PictureSizeRefusal; null with
// SDL_GetError saying why.
SDL_Surface* LoadPicture(const std::string& file);

}  // namespace fc
