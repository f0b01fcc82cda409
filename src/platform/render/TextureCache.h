#pragma once
// Sprite textures by file and raster scale. SVGs are rasterised at the scale they are drawn at
// (rounded up to an eighth of an octave, so that a zooming camera does not rasterise every
// frame), PNGs are loaded once. A file that cannot be read is logged once and stays absent.
#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_rect.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/RasterCache.h"
#include "platform/render/TextureParts.h"
#include "platform/render/TextureCopies.h"
#include "platform/render/TurnedCopy.h"

namespace fc {

// The pixel format of the frame's target, and so of every texture: SDL's software blitters copy
// and blend between equal formats several times faster than they convert between two.
constexpr Uint32 kFramePixelFormat = SDL_PIXELFORMAT_ARGB8888;

// A blended, linearly filtered texture of the surface's pixels in the frame's format; null
// (SDL_GetError says why) when SDL cannot make one.
SDL_Texture* UploadTexture(SDL_Renderer* renderer, SDL_Surface* surface);

struct Texture {
  SDL_Texture* sdl = nullptr;
  int width = 0, height = 0;                  // texture pixels
  float naturalWidth = 0, naturalHeight = 0;  // the file's own size in pixels (SVG user units)
  bool opaque = false;                        // every pixel fully opaque: copied, not blended
  // Art of one colour all over keeps only a tile of it: `sdl` is tileWidth x tileHeight (the
  // whole raster when that is small), which the renderer lays over width x height.
  bool solid = false;
  int tileWidth = 0, tileHeight = 0;
  std::vector<TexturePart> parts;             // how an upright copy at its own size is drawn; empty: whole
  mutable TextureCopies copies;               // made by the renderer as it draws
  mutable TurnedCopy turned;
  mutable uint64_t lastUsed = 0;              // the renderer's frame that last looked it up or drew it
};

// The bytes of the texture's pixels; 0 for none.
size_t TextureBytes(SDL_Texture* texture);

// Frees the texture's SDL textures (its own and its copies).
void DestroyTexture(Texture& texture);

class TextureCache {
 public:
  // SVG art is rasterised through `rasters`, which outlives the cache.
  TextureCache(SDL_Renderer* renderer, std::string assetsDir, const RasterCache& rasters);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of a file under assets/ drawn at `scale` times its natural size; null when the
  // file is missing or unreadable. The pointer stays valid until Clear.
  const Texture* Get(const std::string& assetPath, float scale) { return Find(assetPath, scale, false); }
  // The same for a texture drawn tiled: an SVG's art that is solid up to the tile's border
  // stays solid in its border pixels, which the rasteriser can leave a little short of opaque.
  const Texture* GetTile(const std::string& assetPath, float scale) { return Find(assetPath, scale, true); }
  // An SVG rasterised at exactly `width` x `height` pixels, for a sprite drawn at that size: it
  // is then copied as it is instead of filtered each frame. A PNG is its own size (untinted).
  // A tint other than white is multiplied into the pixels, for a drawer that would otherwise
  // tint the same raster every frame.
  const Texture* GetSized(const std::string& assetPath, int width, int height, SDL_Color tint = {255, 255, 255, 255});
  // The file's own size in pixels (SVG user units), learnt once without keeping a raster; zero
  // when the file is missing or unreadable (logged once).
  std::pair<float, float> NaturalSize(const std::string& assetPath);
  // The raster scale actually used for a requested one.
  static float QuantizeScale(float scale);
  // While the view's scale moves, a raster not yet held is answered by the nearest one held of
  // the same file (drawn scaled), and one made for a file that has none is not kept on disk:
  // each frame of a zoom would otherwise rasterise its art at a size never seen again. Once
  // the scale stands, the generation moves on so that drawers ask again for exact rasters.
  void SetZooming(bool zooming);
  bool Zooming() const { return zooming_; }
  // Frees every texture (the renderer lost its device, the view changed size, or it shuts down).
  void Clear();
  // Frees every texture neither looked up nor drawn since `frame` (a scene no longer uses it).
  void FreeUnusedSince(uint64_t frame);
  // The renderer's frame count, which stamps what is looked up.
  void SetFrame(uint64_t frame) { frame_ = frame; }
  size_t Size() const { return textures_.size() + sized_.size(); }
  // The rasters held (unreadable files' entries left out) and the bytes of their pixels,
  // the renderer's copies of them included.
  size_t Held() const;
  size_t HeldBytes() const;
  // SVG rasters made (or read from the raster cache) since the cache was made.
  uint64_t Rasterised() const { return rasterised_; }
  // Bumped by Clear and by a FreeUnusedSince that freed anything, so that drawers holding
  // texture pointers look them up again.
  uint32_t Generation() const { return generation_; }

 private:
  const Texture* Find(const std::string& assetPath, float scale, bool tile);
  // At the raster step, or at exactly width x height when those are given; an SVG's pixels
  // multiplied by `tint`.
  std::unique_ptr<Texture> Load(const std::string& assetPath, int step, bool tile, int width = 0, int height = 0,
                                SDL_Color tint = {255, 255, 255, 255});
  // Through the raster cache, counted.
  SDL_Surface* Rasterise(const std::string& file, int width, int height);
  // The held raster of the file nearest to `step` (a tile's among tiles); null: none.
  Texture* NearestStepped(const std::string& assetPath, int step, bool tile) const;
  // The held raster of the file nearest to `width` x `height` in `tint`, else its nearest
  // untinted stepped one; null: none.
  Texture* NearestSized(const std::string& assetPath, int width, int height, uint32_t tint) const;

  SDL_Renderer* renderer_;
  std::string assetsDir_;
  const RasterCache& rasters_;
  // By file, raster step and whether it is a tile; null: unreadable.
  std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Texture>, std::less<>> textures_;
  // By file, size and tint (RGBA, 8 bits each).
  std::map<std::tuple<std::string, int, int, uint32_t>, std::unique_ptr<Texture>, std::less<>> sized_;
  std::map<std::string, std::pair<float, float>, std::less<>> natural_;  // by file; zero: unreadable
  uint32_t generation_ = 1;
  uint64_t frame_ = 0;
  bool zooming_ = false;
  uint64_t rasterised_ = 0;
};

}  // namespace fc
