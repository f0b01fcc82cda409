/*
 * Renders strings to white textures with SDL_ttf and keeps each result in a map, so that a
 * repeated request costs a lookup. A miss in Get sizes a font face, renders the text, copies its
 * alpha into a padded coverage buffer, thickens that into a rim when an outline is asked, and
 * uploads both. Get stamps entries with the frame counter, which EndFrame advances before freeing
 * the stale ones. A pointer from Get holds until EndFrame or Clear drops its entry, and the
 * renderer must outlive the cache.
 */
#include "platform/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/FontFile.h"

namespace fc {
namespace {
constexpr int kMaxPixelSize = 512;

// One byte of coverage a pixel, rows top to bottom.
struct Coverage {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
  PixelBounds ink;  // what any glyph of the rendered text covers
};

// The rendered text's coverage with `padding` empty pixels on every side.
Coverage CoverageOf(SDL_Surface* surface, int padding) {
  Coverage c;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  // The empty coverage makes Upload return a texture without an SDL handle, which Get then reports
  // as null.
  if (!rgba) return c;
  c.width = rgba->w + 2 * padding;
  c.height = rgba->h + 2 * padding;
  c.alpha.assign(static_cast<size_t>(c.width) * c.height, 0);
  SDL_LockSurface(rgba);
  // Starts inside out, so that the first covered pixel sets all four bounds; x1 still 0 afterwards
  // means blank text. The bounds count from the unpadded corner.
  c.ink = {rgba->w, rgba->h, 0, 0};
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    uint8_t* out = c.alpha.data() + static_cast<size_t>(y + padding) * c.width + padding;
    for (int x = 0; x < rgba->w; ++x) {
      out[x] = row[x * 4 + 3];
      if (out[x] == 0) continue;
      c.ink = {std::min(c.ink.x0, x), std::min(c.ink.y0, y), std::max(c.ink.x1, x + 1), std::max(c.ink.y1, y + 1)};
    }
  }
  if (c.ink.x1 == 0) c.ink = {};
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return c;
}

// Each pixel takes the strongest coverage within `radius` of it, fading over the last pixel so
// that the rim's edge is as smooth as the glyphs'.
Coverage Dilated(const Coverage& c, int radius) {
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> taps;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      // At radius 2 a tap 1 pixel away weighs 1, one 2 pixels away 0.5, and the corner at 2.83
      // pixels gets 0 and no tap.
      const float weight =
          std::clamp(radius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)), 0.0f, 1.0f);
      if (weight > 0) taps.push_back({dx, dy, weight});
    }
  Coverage out{c.width, c.height, std::vector<uint8_t>(c.alpha.size(), 0), c.ink};
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const uint8_t a = c.alpha[static_cast<size_t>(y) * c.width + x];
      if (a == 0) continue;
      for (const Tap& t : taps) {
        const int tx = x + t.dx, ty = y + t.dy;
        if (tx < 0 || ty < 0 || tx >= c.width || ty >= c.height) continue;
        uint8_t& o = out.alpha[static_cast<size_t>(ty) * c.width + tx];
        // The maximum, not a sum, so that overlapping taps do not harden the soft edge: coverage
        // 200 at weight 0.5 offers 100, which loses to a 150 already there.
        o = std::max(o, static_cast<uint8_t>(std::lround(a * t.weight)));
      }
    }
  return out;
}

// White, with the coverage as its alpha.
Texture Upload(SDL_Renderer* renderer, const Coverage& c) {
  Texture t;
  if (c.alpha.empty()) return t;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return t;
  SDL_LockSurface(surface);
  for (int y = 0; y < c.height; ++y) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < c.width; ++x) {
      uint8_t* p = row + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = c.alpha[static_cast<size_t>(y) * c.width + x];
    }
  }
  SDL_UnlockSurface(surface);
  t.sdl = UploadTexture(renderer, surface);
  t.parts = PartsOf(surface);
  SDL_FreeSurface(surface);
  if (!t.sdl) return t;
  t.width = c.width;
  t.height = c.height;
  t.naturalWidth = static_cast<float>(c.width);
  t.naturalHeight = static_cast<float>(c.height);
  return t;
}

// The rim is a second texture, which destroying the base part alone would leave allocated.
void Destroy(TextTexture& t) {
  DestroyTexture(t);
  DestroyTexture(t.outline);
}
}  // namespace

TextAlign ParseTextAlign(const std::string& name, TextAlign fallback) {
  if (name == "left") return TextAlign::Left;
  if (name == "center" || name == "centre") return TextAlign::Center;
  if (name == "right") return TextAlign::Right;
  LogOnce(LogLevel::Warning, fmt::format("text alignment \"{}\" is not left, center or right", name));
  return fallback;
}

TextCache::TextCache(SDL_Renderer* renderer, std::string assetsDir)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) LogError("text cannot be drawn: {}", TTF_GetError());
}

TextCache::~TextCache() {
  Clear();
  for (TTF_Font* font : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

// The returned face is shared by every size of its weight, so render with it before asking for
// another size.
TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  const int weight = bold ? 1 : 0;
  TTF_Font*& font = fonts_[weight];
  // A failure is remembered for each weight, so later calls return null without trying the files
  // again. The bundled file is tried only when it differs from the first.
  if (!font && !fontFailed_[weight]) {
    const std::string file = FindFontFile(bold, assetsDir_);
    font = TTF_OpenFont(file.c_str(), pixelSize);
    if (const std::string bundled = BundledFontFile(bold, assetsDir_); !font && file != bundled) {
      LogOnce(LogLevel::Warning, fmt::format("{} cannot be opened ({}): texts are drawn in the game's own, {}", file,
                                             TTF_GetError(), bundled));
      font = TTF_OpenFont(bundled.c_str(), pixelSize);
    }
    fontFailed_[weight] = !font;
    if (!font) LogOnce(LogLevel::Error, fmt::format("texts cannot be drawn: no font opens: {}", TTF_GetError()));
    return font;
  }
  // One face a weight, sized for each text it renders: a face held open for every size the
  // game's texts use cost more memory than all their textures.
  if (font && TTF_SetFontSize(font, pixelSize) != 0) {
    LogOnce(LogLevel::Warning, fmt::format("text at {} px cannot be sized: {}", pixelSize, TTF_GetError()));
    return nullptr;
  }
  return font;
}

TextTexture TextCache::Render(const std::string& utf8, TTF_Font* font, int wrap, int outline) {
  TextTexture t;
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
  if (!surface) {
    LogOnce(LogLevel::Warning, fmt::format("text \"{}\" cannot be rendered: {}", utf8, TTF_GetError()));
    return t;
  }
  const Coverage glyphs = CoverageOf(surface, outline);
  // Counted from the height: 120 pixels at a line skip of 40 make 3. The two maxima guard against
  // a zero skip and a result of 0.
  const int lines = std::max(1, surface->h / std::max(1, TTF_FontLineSkip(font)));
  SDL_FreeSurface(surface);
  static_cast<Texture&>(t) = Upload(renderer_, glyphs);
  if (outline > 0 && t.sdl) t.outline = Upload(renderer_, Dilated(glyphs, outline));
  t.padding = outline;
  t.ink = glyphs.ink;
  t.lines = lines;
  return t;
}

const TextTexture* TextCache::Get(const std::string& utf8, const TextStyle& style) {
  if (utf8.empty() || !ttfReady_) return nullptr;
  // Clamped before the key is built, so that requests which render alike share an entry: sizes 600
  // and 512 both look up 512, and at size 32 a rim of 15 becomes 10.
  const int size = std::clamp(style.pixelSize, 1, kMaxPixelSize);
  const int wrap = std::max(style.wrapWidth, 0);
  // A rim wider than a third of the letters would swallow them.
  const int outline = std::clamp(style.outline, 0, std::max(1, size / 3));
  const KeyView key{utf8, size, wrap, static_cast<int>(style.align), outline, style.bold};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    // An entry without an SDL texture is a remembered failure: it answers null and is not rendered
    // again while requests keep it fresh.
    return it->second.texture.sdl ? &it->second.texture : nullptr;
  }
  Entry entry;
  entry.lastUsed = frame_;
  if (TTF_Font* font = Font(size, style.bold)) {
    // Alignment is state of the shared face, so it is set before each render, or the last text's
    // would carry over.
    TTF_SetFontWrappedAlign(font, style.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
    entry.texture = Render(utf8, font, wrap, outline);
  }
  auto it = entries_.emplace(Key{utf8, size, wrap, key.align, outline, style.bold}, std::move(entry)).first;
  return it->second.texture.sdl ? &it->second.texture : nullptr;
}

void TextCache::EndFrame(uint32_t keepFrames) {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With 120 frames to keep, an entry stamped 10 survives while the counter is at most 130 and
    // goes at 131. Nothing is stamped ahead of the counter, so the subtraction cannot wrap.
    if (frame_ - it->second.lastUsed <= keepFrames) {
      ++it;
      continue;
    }
    Destroy(it->second.texture);
    it = entries_.erase(it);
  }
}

void TextCache::Clear() {
  for (auto& [key, entry] : entries_) Destroy(entry.texture);
  entries_.clear();
}

}  // namespace fc
