#include "platform/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <cmath>
#include <optional>

#include "platform/core/Log.h"
#include "platform/render/PictureLimits.h"

namespace fc {
namespace {

const Texture* Used(Texture* texture, uint64_t frame) {
  if (texture) texture->lastUsed = frame;
  return texture;
}

template <class Map>
size_t FreeUnused(Map& textures, uint64_t frame) {
  size_t freed = 0;
  for (auto it = textures.begin(); it != textures.end();) {
    // An unreadable file's entry stays, so that it is not read and logged again.
    if (!it->second || it->second->lastUsed >= frame) {
      ++it;
      continue;
    }
    DestroyTexture(*it->second);
    it = textures.erase(it);
    ++freed;
  }
  return freed;
}

constexpr int kStepsPerOctave = 8;
constexpr uint32_t kUntinted = 0xffffffffu;
constexpr int kMaxSide = 4096;
// A solid tile's size: a full-screen dim is laid in a few dozen copies of a few kilobytes.
constexpr int kTilePixels = 8192;

bool IsSvg(const std::string& path) {
  return path.size() > 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

int ScaleStep(float scale) {
  if (!(scale > 0)) scale = 1;
  return static_cast<int>(std::ceil(std::log2(scale) * kStepsPerOctave - 1e-3f));
}

float StepScale(int step) { return std::exp2(static_cast<float>(step) / kStepsPerOctave); }

// Gives each border pixel of a tile that is less opaque than the opaque pixel inside it that
// pixel's colour. SDL_image scales an SVG by a float ratio that can fall a hair short of the
// asked size, and the rasteriser then leaves the last column at 250 of 255: drawn tiled, a
// faint line of whatever lies behind at every tile edge.
void SealTileBorder(SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || s->format->Amask == 0 || s->w < 3 || s->h < 3) return;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  const Uint32 amask = s->format->Amask;
  auto at = [s](int x, int y) -> Uint32& {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch)[x];
  };
  auto seal = [&](Uint32& border, Uint32 inner) {
    if ((inner & amask) == amask && (border & amask) != amask) border = inner;
  };
  // Rows first, so that the columns then carry sealed corners.
  for (int x = 0; x < s->w; ++x) {
    seal(at(x, 0), at(x, 1));
    seal(at(x, s->h - 1), at(x, s->h - 2));
  }
  for (int y = 0; y < s->h; ++y) {
    seal(at(0, y), at(1, y));
    seal(at(s->w - 1, y), at(s->w - 2, y));
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// Every pixel multiplied by `tint`, as SDL's colour and alpha modulation would when drawing;
// done once here, since the software renderer modulates through a slow generic path.
void TintPixels(SDL_Surface* s, SDL_Color tint) {
  if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) return;
  if (s->format->BytesPerPixel != 4 || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) return;
  const auto times = [](Uint8 v, Uint8 k) { return static_cast<Uint8>((v * k + 127) / 255); };
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      row[x] = SDL_MapRGBA(s->format, times(r, tint.r), times(g, tint.g), times(b, tint.b), times(a, tint.a));
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// The art stretched to `width` x `height` from a raster that covers that size (SDL_image keeps an
// SVG's proportions), filtered down once as drawing it scaled would each frame; null on failure.
SDL_Surface* Stretched(SDL_Surface* covering, int width, int height) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, covering->format->format);
  if (out && SDL_SoftStretchLinear(covering, nullptr, out, nullptr) != 0) {
    SDL_FreeSurface(out);
    out = nullptr;
  }
  SDL_FreeSurface(covering);
  return out;
}

// The one pixel value every pixel of the surface (32 bits) holds; none when they differ.
std::optional<Uint32> OnlyPixel(SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || s->w <= 0 || s->h <= 0 || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0))
    return std::nullopt;
  const Uint32 first = *static_cast<const Uint32*>(s->pixels);
  bool same = true;
  for (int y = 0; y < s->h && same; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    same = std::all_of(row, row + s->w, [first](Uint32 p) { return p == first; });
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return same ? std::optional<Uint32>(first) : std::nullopt;
}

// Rows of `pixel` as wide as the art and about kTilePixels in all, which the renderer lays over
// the art's size; null when SDL cannot make one.
SDL_Surface* SolidTile(const SDL_Surface* art, Uint32 pixel) {
  const int rows = std::clamp(kTilePixels / art->w, 1, art->h);
  SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, art->w, rows, 32, art->format->format);
  if (tile) SDL_FillRect(tile, nullptr, pixel);
  return tile;
}

void UnreadableSprite(const std::string& assetPath) {
  LogOnce(LogLevel::Error, fmt::format("sprite \"{}\" cannot be read ({}); it draws nothing", assetPath, SDL_GetError()));
}

}  // namespace

SDL_Texture* UploadTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Surface* converted = surface->format->format == kFramePixelFormat
                               ? nullptr
                               : SDL_ConvertSurfaceFormat(surface, kFramePixelFormat, 0);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted ? converted : surface);
  if (converted) SDL_FreeSurface(converted);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

size_t TextureBytes(SDL_Texture* texture) {
  int w = 0, h = 0;
  Uint32 format = 0;
  if (!texture || SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0) return 0;
  return static_cast<size_t>(w) * static_cast<size_t>(h) * SDL_BYTESPERPIXEL(format);
}

void DestroyTexture(Texture& texture) {
  if (texture.sdl) SDL_DestroyTexture(texture.sdl);
  texture.sdl = nullptr;
  texture.copies.Destroy();
  texture.turned.Destroy();
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::string assetsDir, const RasterCache& rasters)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)), rasters_(rasters) {}

TextureCache::~TextureCache() { Clear(); }

float TextureCache::QuantizeScale(float scale) { return StepScale(ScaleStep(scale)); }

const Texture* TextureCache::Find(const std::string& assetPath, float scale, bool tile) {
  if (assetPath.empty()) return nullptr;
  const bool svg = IsSvg(assetPath);
  const int step = svg ? std::clamp(ScaleStep(scale), -5 * kStepsPerOctave, 5 * kStepsPerOctave) : 0;
  auto key = std::make_tuple(assetPath, step, tile && svg);  // a PNG tile is the sprite itself
  auto it = textures_.find(key);
  if (it == textures_.end()) {
    if (zooming_ && svg)
      if (Texture* nearest = NearestStepped(assetPath, step, tile)) return Used(nearest, frame_);
    it = textures_.emplace(std::move(key), Load(assetPath, step, tile && svg)).first;
  }
  return Used(it->second.get(), frame_);
}

Texture* TextureCache::NearestStepped(const std::string& assetPath, int step, bool tile) const {
  Texture* nearest = nullptr;
  int distance = 0;
  for (auto it = textures_.lower_bound(std::make_tuple(std::cref(assetPath), INT_MIN, false));
       it != textures_.end() && std::get<0>(it->first) == assetPath; ++it) {
    const int heldStep = std::get<1>(it->first);
    if (!it->second || std::get<2>(it->first) != tile) continue;
    if (!nearest || std::abs(heldStep - step) < distance) {
      nearest = it->second.get();
      distance = std::abs(heldStep - step);
    }
  }
  return nearest;
}

Texture* TextureCache::NearestSized(const std::string& assetPath, int width, int height, uint32_t tint) const {
  Texture* nearest = nullptr;
  float distance = 0;
  for (auto it = sized_.lower_bound(std::make_tuple(std::cref(assetPath), INT_MIN, INT_MIN, uint32_t{0}));
       it != sized_.end() && std::get<0>(it->first) == assetPath; ++it) {
    if (!it->second || std::get<3>(it->first) != tint) continue;
    const float d = std::abs(std::log(static_cast<float>(std::get<1>(it->first)) / width)) +
                    std::abs(std::log(static_cast<float>(std::get<2>(it->first)) / height));
    if (!nearest || d < distance) {
      nearest = it->second.get();
      distance = d;
    }
  }
  if (nearest || tint != kUntinted) return nearest;
  const auto known = natural_.find(assetPath);
  const float scale = known == natural_.end() || known->second.first <= 0 || known->second.second <= 0
                          ? 1.0f
                          : std::max(width / known->second.first, height / known->second.second);
  return NearestStepped(assetPath, ScaleStep(scale), false);
}

void TextureCache::SetZooming(bool zooming) {
  // Drawers hold the stand-ins they were given: a new generation sends them back for exact ones.
  if (zooming_ && !zooming) ++generation_;
  zooming_ = zooming;
}

size_t TextureCache::Held() const {
  const auto held = [](const auto& textures) {
    return static_cast<size_t>(std::count_if(textures.begin(), textures.end(), [](const auto& t) { return t.second != nullptr; }));
  };
  return held(textures_) + held(sized_);
}

size_t TextureCache::HeldBytes() const {
  size_t bytes = 0;
  const auto add = [&bytes](const auto& textures) {
    for (const auto& [key, texture] : textures)
      if (texture) bytes += TextureBytes(texture->sdl) + texture->copies.Bytes() + texture->turned.Bytes();
  };
  add(textures_);
  add(sized_);
  return bytes;
}

std::pair<float, float> TextureCache::NaturalSize(const std::string& assetPath) {
  if (auto it = natural_.find(assetPath); it != natural_.end()) return it->second;
  const std::string file = assetsDir_ + "/" + assetPath;
  std::pair<int, int> size{0, 0};
  if (IsSvg(assetPath)) {
    size = rasters_.NaturalSize(file);
  } else if (SDL_Surface* image = LoadPicture(file)) {
    size = {image->w, image->h};
    SDL_FreeSurface(image);
  }
  if (size.first <= 0 || size.second <= 0) UnreadableSprite(assetPath);
  return natural_.try_emplace(assetPath, static_cast<float>(size.first), static_cast<float>(size.second)).first->second;
}

const Texture* TextureCache::GetSized(const std::string& assetPath, int width, int height, SDL_Color tint) {
  if (!IsSvg(assetPath) || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return Get(assetPath, 1);
  const Uint32 packed = (Uint32{tint.r} << 24) | (Uint32{tint.g} << 16) | (Uint32{tint.b} << 8) | tint.a;
  auto key = std::make_tuple(assetPath, width, height, packed);
  auto it = sized_.find(key);
  if (it == sized_.end()) {
    if (zooming_)
      if (Texture* nearest = NearestSized(assetPath, width, height, packed)) return Used(nearest, frame_);
    it = sized_.emplace(std::move(key), Load(assetPath, 0, false, width, height, tint)).first;
  }
  return Used(it->second.get(), frame_);
}

std::unique_ptr<Texture> TextureCache::Load(const std::string& assetPath, int step, bool tile, int width, int height,
                                            SDL_Color tint) {
  const std::string file = assetsDir_ + "/" + assetPath;
  SDL_Surface* surface = nullptr;
  float naturalW = 0, naturalH = 0;
  if (IsSvg(assetPath)) {
    // The first raster of a file is at its natural size, to learn that size; it is kept when
    // that is the size wanted.
    SDL_Surface* natural = nullptr;
    if (const auto known = natural_.find(assetPath); known != natural_.end()) {
      std::tie(naturalW, naturalH) = known->second;
    } else if ((natural = Rasterise(file, 0, 0))) {
      naturalW = static_cast<float>(natural->w);
      naturalH = static_cast<float>(natural->h);
    }
    if (naturalW > 0 && naturalH > 0) {
      const float s = StepScale(step);
      const int w = width > 0 ? width : std::clamp(static_cast<int>(std::lround(naturalW * s)), 1, kMaxSide);
      const int h = height > 0 ? height : std::clamp(static_cast<int>(std::lround(naturalH * s)), 1, kMaxSide);
      if (natural && w == natural->w && h == natural->h) {
        surface = std::exchange(natural, nullptr);
      } else {
        const float cover = std::max(w / naturalW, h / naturalH);
        const int coverW = static_cast<int>(std::lround(naturalW * cover));
        const int coverH = static_cast<int>(std::lround(naturalH * cover));
        if (coverW > w + 1 || coverH > h + 1) {
          surface = Rasterise(file, coverW, coverH);
          if (surface) surface = Stretched(surface, w, h);
        } else {
          surface = Rasterise(file, w, h);
        }
        if (surface && (surface->w > w || surface->h > h)) {
          // SDL_image rounds the scaled size up, and its float scale can overshoot the asked
          // size by a hair: the extra row and column hold only that hair, nearly transparent,
          // which drawn tiled is a line at every tile edge.
          SDL_Surface* asked = SDL_CreateRGBSurfaceWithFormat(0, std::min(surface->w, w), std::min(surface->h, h),
                                                              32, surface->format->format);
          if (asked) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(surface, nullptr, asked, nullptr);
          }
          SDL_FreeSurface(surface);
          surface = asked;
        }
      }
      // A raster of the drawn size meets its neighbours (and the view's edges) like a tile does;
      // sealed, a sprite that fills its whole rectangle is known to be opaque.
      if (surface && (tile || width > 0)) SealTileBorder(surface);
      if (surface) TintPixels(surface, tint);
    }
    if (natural) SDL_FreeSurface(natural);
  } else {
    surface = LoadPicture(file);
    if (surface) {
      naturalW = static_cast<float>(surface->w);
      naturalH = static_cast<float>(surface->h);
    }
  }
  if (!surface || naturalW <= 0 || naturalH <= 0) {
    UnreadableSprite(assetPath);
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  natural_.try_emplace(assetPath, naturalW, naturalH);
  auto texture = std::make_unique<Texture>();
  texture->width = surface->w;
  texture->height = surface->h;
  texture->naturalWidth = naturalW;
  texture->naturalHeight = naturalH;
  texture->opaque = EveryPixelOpaque(surface);
  if (const auto pixel = OnlyPixel(surface)) {
    // A plain colour (a dim, a flash) would otherwise hold a screenful of equal pixels, and a
    // tinted copy of them.
    if (SDL_Surface* tile = SolidTile(surface, *pixel)) {
      SDL_FreeSurface(std::exchange(surface, tile));
      texture->solid = true;
      texture->tileWidth = surface->w;
      texture->tileHeight = surface->h;
    }
  } else {
    texture->parts = PartsOf(surface);
  }
  SDL_Texture* sdl = UploadTexture(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!sdl) {
    LogOnce(LogLevel::Error, fmt::format("sprite \"{}\" cannot become a texture ({})", assetPath, SDL_GetError()));
    return nullptr;
  }
  texture->sdl = sdl;
  return texture;
}

SDL_Surface* TextureCache::Rasterise(const std::string& file, int width, int height) {
  ++rasterised_;
  // A size made mid-zoom is seldom asked again: the disk keeps the sizes a view stands at.
  return rasters_.Rasterise(file, width, height, !zooming_);
}

void TextureCache::FreeUnusedSince(uint64_t frame) {
  const size_t freed = FreeUnused(textures_, frame) + FreeUnused(sized_, frame);
  if (freed > 0) ++generation_;
}

void TextureCache::Clear() {
  for (auto& [key, texture] : textures_)
    if (texture) DestroyTexture(*texture);
  for (auto& [key, texture] : sized_)
    if (texture) DestroyTexture(*texture);
  textures_.clear();
  sized_.clear();
  ++generation_;
}

}  // namespace fc
