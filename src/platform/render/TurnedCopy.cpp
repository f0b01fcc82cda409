/*
 * Turns a texture on the CPU: for each target pixel it works back to a source position and mixes
 * the four texels around it. Turned reads the source's pixels once through ReadPixels and keeps
 * them, so later changes to the source show only after Destroy has emptied them. It then works out
 * the box to fill, has EnsurePicture supply a streaming texture at least that large, and writes
 * the rows into its top left corner. If the pixels or the picture cannot be had, refused_ is set,
 * and Destroy leaves it set.
 */
#include "platform/render/TurnedCopy.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/TextureCache.h"
#include "platform/render/TextureCopies.h"

namespace fc {
namespace {
constexpr int kMaxSide = 2048;
// With 16 bits, 1.5 texels is stored as 98304, and an int holds positions below 32768 texels.
constexpr int kFraction = 16;  // fixed-point bits of a source position
constexpr int kGrowStep = 32;  // the picture grows in steps, so that a turning sprite keeps one

// The two colours mixed `f` / 256 of the way from `a` to `b`, all four channels at once.
inline Uint32 Mix(Uint32 a, Uint32 b, Uint32 f) {
  const Uint32 g = 256 - f;
  // Two channels share one word, 16 bits apart. The weights add up to 256, so a product reaches at
  // most 255 * 256 = 65280 and cannot spill into its neighbour. Mixing 0 and 200 with f = 64 gives
  // 12800 >> 8 = 50.
  const Uint32 rb = ((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8;
  const Uint32 ag = ((a >> 8 & 0x00ff00ffu) * g + (b >> 8 & 0x00ff00ffu) * f) >> 8;
  return (rb & 0x00ff00ffu) | (ag & 0x00ff00ffu) << 8;
}
}  // namespace

// Changes the members only once the read has succeeded, so an empty pixels_ tells Turned that
// there is nothing to work from yet.
bool TurnedCopy::ReadPixels(SDL_Renderer* renderer, SDL_Texture* source, int width, int height) {
  // A texture's pixels are SDL's alone: a target copy of it can be read back.
  SDL_Texture* copy = SDL_CreateTexture(renderer, kFramePixelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!copy) return false;
  std::vector<Uint32> read(static_cast<size_t>(width) * height);
  bool done = CopyInto(renderer, source, nullptr, copy, {255, 255, 255, 255});
  if (done) {
    // The inner block ends this object's life before `copy` is destroyed.
    const DrawingInto drawing(renderer, copy);
    done = drawing.Switched() && SDL_RenderReadPixels(renderer, nullptr, kFramePixelFormat, read.data(), width * 4) == 0;
  }
  SDL_DestroyTexture(copy);
  if (!done) return false;
  paddedWidth_ = width + 2;
  paddedHeight_ = height + 2;
  pixels_.assign(static_cast<size_t>(paddedWidth_) * paddedHeight_, 0);
  // The box starts inside out, so the first visible texel sets all four sides; a clear source
  // leaves x1 <= x0, which Turned tests for.
  contentX0_ = width, contentY0_ = height, contentX1_ = 0, contentY1_ = 0;
  for (int y = 0; y < height; ++y) {
    const Uint32* row = read.data() + static_cast<ptrdiff_t>(y) * width;
    // The border shifts everything by one row and one column: in a source 4 wide (6 padded), pixel
    // (0, 0) lands at index 7.
    std::copy_n(row, width, pixels_.begin() + static_cast<ptrdiff_t>(y + 1) * paddedWidth_ + 1);
    for (int x = 0; x < width; ++x)
      if (row[x] >> 24) {
        contentX0_ = std::min(contentX0_, x), contentX1_ = std::max(contentX1_, x + 1);
        contentY0_ = std::min(contentY0_, y), contentY1_ = y + 1;
      }
  }
  return true;
}

bool TurnedCopy::EnsurePicture(SDL_Renderer* renderer, int width, int height) {
  if (picture_ && width <= pictureWidth_ && height <= pictureHeight_) return true;
  // Rounds up to the step, so 70 becomes 96. Taking the larger of old and new keeps a sprite that
  // is wide in one frame and tall in the next from recreating the picture each time.
  const int w = std::max(pictureWidth_, (width + kGrowStep - 1) / kGrowStep * kGrowStep);
  const int h = std::max(pictureHeight_, (height + kGrowStep - 1) / kGrowStep * kGrowStep);
  if (picture_) SDL_DestroyTexture(picture_);
  picture_ = SDL_CreateTexture(renderer, kFramePixelFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
  // The old sizes remain after a failure, which is harmless because the reuse test looks at
  // picture_ first.
  if (!picture_) return false;
  SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_BLEND);
  pictureWidth_ = w;
  pictureHeight_ = h;
  return true;
}

// Both axes must have a length above zero, as their squares are divisors below, and must be
// perpendicular, as each source coordinate is found by projecting onto one axis alone.
SDL_Texture* TurnedCopy::Turned(SDL_Renderer* renderer, SDL_Texture* source, int width, int height, Vec2 center,
                                Vec2 xAxis, Vec2 upAxis, const SDL_Rect& bounds, SDL_Rect& at) {
  at = {};
  if (refused_) return nullptr;
  if (pixels_.empty() && !ReadPixels(renderer, source, width, height)) {
    LogOnce(LogLevel::Warning, fmt::format("a turned texture is turned by SDL: {}", SDL_GetError()));
    refused_ = true;
    return nullptr;
  }
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // A source point (u, v), in source pixels from its top left corner, lands at `Place(u, v)`.
  const auto place = [&](float u, float v) { return center + xAxis * (u / w - 0.5f) + upAxis * (0.5f - v / h); };
  // Filtering reaches half a texel beyond the content's texels.
  const float u0 = static_cast<float>(contentX0_) - 0.5f, u1 = static_cast<float>(contentX1_) + 0.5f;
  const float v0 = static_cast<float>(contentY0_) - 0.5f, v1 = static_cast<float>(contentY1_) + 0.5f;
  const Vec2 corners[4] = {place(u0, v0), place(u1, v0), place(u1, v1), place(u0, v1)};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  // A box that is too large gives null for this draw only: refused_ stays false, so the same
  // texture drawn smaller is still turned here.
  if (contentX1_ <= contentX0_ || x1 - x0 > kMaxSide || y1 - y0 > kMaxSide) return contentX1_ <= contentX0_ ? picture_ : nullptr;
  // Rounded outwards to whole pixels: 10.3 to 20.2 becomes x = 10 with a width of 11.
  const SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                     static_cast<int>(std::ceil(x1) - std::floor(x0)), static_cast<int>(std::ceil(y1) - std::floor(y0))};
  if (!SDL_IntersectRect(&box, &bounds, &at)) return picture_;
  if (!EnsurePicture(renderer, at.w, at.h)) {
    LogOnce(LogLevel::Warning, fmt::format("a turned texture is turned by SDL: {}", SDL_GetError()));
    refused_ = true;
    return nullptr;
  }
  void* locked = nullptr;
  int pitch = 0;
  const SDL_Rect part{0, 0, at.w, at.h};
  // A locked streaming texture need not hold its former pixels, so the loop writes every pixel of
  // the part, clear ones too.
  if (SDL_LockTexture(picture_, &part, &locked, &pitch) != 0) return nullptr;
  // Each target pixel's centre maps back to a source position in texels from the padded
  // source's first texel centre: x grows along xAxis, y against upAxis.
  const float kx = w / (xAxis.x * xAxis.x + xAxis.y * xAxis.y);
  const float ky = h / (upAxis.x * upAxis.x + upAxis.y * upAxis.y);
  const float stepX = xAxis.x * kx, stepY = -upAxis.x * ky;  // one target pixel to the right
  const float one = static_cast<float>(1 << kFraction);
  // Rounding the step adds at most 1/64 texel over 2048 pixels, and each row starts afresh from
  // floats.
  const int fixedStepX = static_cast<int>(std::lround(stepX * one)), fixedStepY = static_cast<int>(std::lround(stepY * one));
  const Uint32* pixels = pixels_.data();
  const int stride = paddedWidth_;
  // The last column and row serve only as right and lower neighbours; a position starting there
  // would read past the buffer.
  const Uint32 lastX = static_cast<Uint32>(paddedWidth_ - 1), lastY = static_cast<Uint32>(paddedHeight_ - 1);
  // Positions whose four texels may hold content, with a texel to spare.
  const float minX = static_cast<float>(contentX0_) - 1, maxX = static_cast<float>(contentX1_) + 2;
  const float minY = static_cast<float>(contentY0_) - 1, maxY = static_cast<float>(contentY1_) + 2;
  for (int row = 0; row < at.h; ++row) {
    const Vec2 d = Vec2{static_cast<float>(at.x) + 0.5f, static_cast<float>(at.y + row) + 0.5f} - center;
    // +1 for the border, -0.5 from a texel's edge to its centre
    const float sx0 = (d.x * xAxis.x + d.y * xAxis.y) * kx + w * 0.5f + 0.5f;
    const float sy0 = -(d.x * upAxis.x + d.y * upAxis.y) * ky + h * 0.5f + 0.5f;
    // The stretch of the row whose source positions fall on the content.
    float lo = 0, hi = static_cast<float>(at.w);
    // Solves min <= s + step * x <= max for x and narrows [lo, hi] to it. A negative step swaps
    // the two solutions, hence the min and max; a step near zero keeps or drops the whole row
    // without dividing.
    const auto keepWithin = [&](float s, float step, float min, float max) {
      if (std::abs(step) < 1e-6f) {
        if (s < min || s > max) hi = lo;
        return;
      }
      const float a = (min - s) / step, b = (max - s) / step;
      lo = std::max(lo, std::min(a, b));
      hi = std::min(hi, std::max(a, b));
    };
    keepWithin(sx0, stepX, minX, maxX);
    keepWithin(sy0, stepY, minY, maxY);
    const int first = std::clamp(static_cast<int>(std::floor(lo)), 0, at.w);
    // Clamping from `first` keeps the range valid when lo has passed hi; a pixel too many is
    // caught by the test in the loop.
    const int end = std::clamp(static_cast<int>(std::ceil(hi)) + 1, first, at.w);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(locked) + static_cast<ptrdiff_t>(row) * pitch);
    std::fill(out, out + first, 0u);
    std::fill(out + end, out + at.w, 0u);
    int sx = static_cast<int>(std::lround((sx0 + stepX * static_cast<float>(first)) * one));
    int sy = static_cast<int>(std::lround((sy0 + stepY * static_cast<float>(first)) * one));
    for (int x = first; x < end; ++x, sx += fixedStepX, sy += fixedStepY) {
      const Uint32 ix = static_cast<Uint32>(sx >> kFraction), iy = static_cast<Uint32>(sy >> kFraction);
      if (sx < 0 || sy < 0 || ix >= lastX || iy >= lastY) {
        out[x] = 0;
        continue;
      }
      const Uint32* p = pixels + static_cast<size_t>(iy) * stride + ix;
      // The top 8 bits of the fraction are the weight: 98304 gives texel 1 and weight 128.
      const Uint32 fx = static_cast<Uint32>(sx >> (kFraction - 8)) & 0xffu;
      const Uint32 fy = static_cast<Uint32>(sy >> (kFraction - 8)) & 0xffu;
      out[x] = Mix(Mix(p[0], p[1], fx), Mix(p[stride], p[stride + 1], fx), fy);
    }
  }
  SDL_UnlockTexture(picture_);
  return picture_;
}

size_t TurnedCopy::Bytes() const { return pixels_.size() * sizeof(Uint32) + TextureBytes(picture_); }

// The class has no destructor that does this, so its owner has to call it. With pixels_ empty, the
// next Turned reads the source again.
void TurnedCopy::Destroy() {
  if (picture_) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  pictureWidth_ = pictureHeight_ = 0;
  pixels_.clear();
  pixels_.shrink_to_fit();
}

}  // namespace fc
