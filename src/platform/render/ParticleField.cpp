/*
 * Moves a fixed set of particles through a wrapping box and paints them whenever the Renderer
 * draws the world. OnEnable scatters them once and registers the field; Update then carries them
 * on by the frame time and by the object's own movement since the last frame. Prepare has to run
 * before Draw, because it chooses the texture_ that Draw and UprightRaster read. Draw sends each
 * particle one of two ways: as a copy of a raster already sized and tinted for it, or as a quad of
 * the shared texture, turned and tinted while drawing.
 */
#include "platform/render/ParticleField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace fc {
namespace {

constexpr float kTwoPi = 6.2831853f;
// A field's particles come in a few sizes and colours, and an upright one's opacity goes in
// eighths: each mix is a raster of its own with the colour in its pixels, and a handful of
// rasters per field keeps their number small.
constexpr int kSizes = 6;
constexpr int kShades = 4;

// `t` (0..1) on the nearest of `steps` evenly spaced values.
float Step(float t, int steps) { return std::round(t * static_cast<float>(steps - 1)) / static_cast<float>(steps - 1); }

// `value` brought back into [-half, half] by whole periods of 2 * half.
float WrapInto(float value, float half) {
  if (half <= 0) return 0;
  const float period = half * 2;
  // With half 3.6, a value of 4.0 lies one period too far: floor(7.6 / 7.2) is 1, so it comes back
  // as -3.2. Several periods are taken off in one go, so a long frame or a jump of the object
  // still lands inside the box.
  return value - period * std::floor((value + half) / period);
}

}  // namespace

void ParticleField::Fields(FieldVisitor& v) {
  v("count", count);
  v("area", area);
  v("velocityMin", velocityMin);
  v("velocityMax", velocityMax);
  v("sizes", sizes);
  v("spin", spin);
  v("sway", sway);
  v("swayRate", swayRate);
  v("twinkle", twinkle);
  v("twinkleRate", twinkleRate);
  v("parallax", parallax);
  v("edgeFade", edgeFade);
  v("colorA", colorA);
  v("colorB", colorB);
  v("sprite", sprite);
  v("sortingOrder", sortingOrder);
}

void ParticleField::OnEnable() {
  if (particles_.empty()) Scatter();
  // Taken afresh, so that movement made while the field was disabled does not push the particles
  // at the next Update.
  lastOrigin_ = FastWorld(Object()).origin.XY();
  if (auto* r = GetEngine().GetService<Renderer>()) r->AddDrawable(this);
}

void ParticleField::OnDisable() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->RemoveDrawable(this);
}

void ParticleField::Scatter() {
  // Its own generator, seeded from the run's seed and its path: the weather never shifts the
  // game's random sequence, and a seeded run looks the same every time.
  uint64_t h = 1469598103934665603ull ^ GetEngine().Settings().seed;
  for (char ch : Object().Path()) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
  random_.Seed(h);
  particles_.resize(static_cast<size_t>(std::max(count, 0)));
  for (Particle& p : particles_) {
    p.position = {random_.Range(-area.x, area.x), random_.Range(-area.y, area.y)};
    p.velocity = {random_.Range(velocityMin.x, velocityMax.x), random_.Range(velocityMin.y, velocityMax.y)};
    // A draw of 0.37 with six sizes rounds to 2/5, so sizes of 0.1 to 0.2 give 0.14.
    p.size = Lerp(sizes.x, sizes.y, Step(random_.Range(0.0f, 1.0f), kSizes));
    p.angle = Spins() ? random_.Range(0.0f, 360.0f) : 0;
    p.spin = random_.Range(spin.x, spin.y);
    p.phase = random_.Range(0.0f, 1.0f);
    p.shade = static_cast<int>(std::lround(random_.Range(0.0f, 1.0f) * (kShades - 1)));
    p.color = Lerp(colorA, colorB, static_cast<float>(p.shade) / (kShades - 1));
  }
}

void ParticleField::Update() {
  const Vec2 origin = FastWorld(Object()).origin.XY();
  Advance(Time().deltaTime, origin - lastOrigin_);
  lastOrigin_ = origin;
}

void ParticleField::Advance(float dt, Vec2 moved) {
  clock_ += dt;
  // The particles are stored relative to the object, so standing still in the world means moving
  // against it: with parallax 1 and the object 2 units further right, each one shifts by -2.
  const Vec2 held = moved * -parallax;
  for (Particle& p : particles_) {
    p.position = p.position + p.velocity * dt + held;
    p.position = {WrapInto(p.position.x, area.x), WrapInto(p.position.y, area.y)};
    p.angle += p.spin * dt;
  }
}

// Opacity falls to 0 at the top and bottom edges, which hides the jump when a particle wraps. With
// area.y 6.4 and edgeFade 0.6, a particle at 6.1 gets 0.3 / 0.6, half its opacity.
float ParticleField::EdgeAlpha(float y) const {
  if (edgeFade <= 0) return 1;
  return std::clamp((area.y - std::abs(y)) / edgeFade, 0.0f, 1.0f);
}

bool ParticleField::Prepare(Renderer& renderer, const View& view, DrawItem& item) {
  if (particles_.empty()) return false;
  item.world = FastWorld(Object());
  const float biggest = std::max(sizes.x, sizes.y);
  if (biggest <= 0 || !view.Sees(item.world.origin.XY(), area + Vec2{biggest + sway, biggest})) return false;
  texture_ = nullptr;
  if (sprite.path.empty()) {
    texture_ = renderer.Disc();
  } else if (const Texture* natural = renderer.Textures().Get(sprite.path, 1)) {
    texture_ = renderer.Textures().Get(sprite.path, view.pixelsPerUnit * biggest / natural->naturalWidth);
  }
  if (!texture_) return false;
  item.sortingOrder = sortingOrder;
  item.depth = item.world.origin.z;
  return true;
}

const Texture* ParticleField::UprightRaster(Renderer& renderer, int width, const Particle& p, int opacityStep) {
  if (renderer.Textures().Generation() != rastersGeneration_) {
    rasters_.clear();
    rastersGeneration_ = renderer.Textures().Generation();
  }
  if (width <= 0 || width > 512) return nullptr;
  // Width, shade and step each have bits of their own: width 20, shade 2 and step 8 make 0x140208.
  const uint32_t key = (static_cast<uint32_t>(width) << 16) | (static_cast<uint32_t>(p.shade) << 8) |
                       static_cast<uint32_t>(opacityStep);
  // A failed fetch stays in the map as null, so it is not tried again until the texture cache's
  // generation changes; Draw uses the shared texture meanwhile.
  const auto [it, added] = rasters_.try_emplace(key, nullptr);
  if (added) {
    const float aspect = texture_->naturalHeight / std::max(texture_->naturalWidth, 1.0f);
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * aspect)));
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    const SDL_Color tint{byte(p.color.r), byte(p.color.g), byte(p.color.b),
                         byte(static_cast<float>(opacityStep) / kOpacitySteps)};
    it->second = renderer.Textures().GetSized(sprite.path, width, height, tint);
  }
  return it->second;
}

void ParticleField::Draw(Renderer& renderer, const View& view, const DrawItem& item) {
  const float k = view.pixelsPerUnit;
  const float aspect = texture_->naturalHeight / std::max(texture_->naturalWidth, 1.0f);
  const Vec2 origin = item.world.origin.XY();
  const bool upright = !Spins() && !sprite.path.empty();
  for (const Particle& p : particles_) {
    const float cycle = kTwoPi * (p.phase + clock_);
    const Vec2 swing{std::sin(cycle * swayRate) * sway, 0};
    const float pulse = 1 - twinkle * 0.5f * (1 + std::sin(cycle * twinkleRate));
    Color tint = p.color;
    tint.a *= pulse * EdgeAlpha(p.position.y);
    const Vec2 at = view.ToScreen(origin + p.position + swing);
    const int opacityStep = static_cast<int>(std::lround(std::clamp(tint.a, 0.0f, 1.0f) * kOpacitySteps));
    // Opacity under a sixteenth rounds to step 0, and no raster is made for a particle that would
    // not show.
    if (upright && opacityStep == 0) continue;
    if (const Texture* raster = upright ? UprightRaster(renderer, static_cast<int>(std::lround(p.size * k)), p, opacityStep) : nullptr) {
      const Vec2 half{static_cast<float>(raster->width) * 0.5f, static_cast<float>(raster->height) * 0.5f};
      // On whole pixels, so the copy is not filtered; the tint is in the raster.
      const Vec2 center{std::round(at.x - half.x) + half.x, std::round(at.y - half.y) + half.y};
      renderer.DrawQuad(*raster, center, {half.x * 2, 0}, {0, -half.y * 2}, {});
      continue;
    }
    const float s = p.size * k;
    const float a = p.angle * kDegToRad;
    // Screen y runs downwards, hence the negated sines: at 90 degrees the x axis points up the
    // screen.
    const Vec2 xAxis{std::cos(a) * s, -std::sin(a) * s};
    const Vec2 upAxis{-std::sin(a) * s * aspect, -std::cos(a) * s * aspect};
    renderer.DrawQuad(*texture_, at, xAxis, upAxis, tint);
  }
}

}  // namespace fc
