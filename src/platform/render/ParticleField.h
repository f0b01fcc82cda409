#pragma once
// Weather for the whole view: a fixed number of particles (snow, embers, bubbles) that drift
// through a box around the object and wrap round its edges, so the box is full from the first
// frame and stays evenly filled. Placed under the camera it fills the screen; `parallax` lets
// part of the camera's motion through, so the weather seems to hang in the world.
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/render/WorldDrawable.h"

namespace fc {

struct Texture;

class ParticleField : public Component, public WorldDrawable {
 public:
  FC_COMPONENT(ParticleField)
  int count = 40;
  Vec2 area{3.6f, 6.4f};      // half extents of the box, world units
  Vec2 velocityMin{0, -1};    // world units per second
  Vec2 velocityMax{0, -0.5f};
  Vec2 sizes{0.1f, 0.2f};     // world units, min and max (six sizes between)
  Vec2 spin;                  // degrees per second, min and max; none: particles stay upright
  float sway = 0;             // sideways swing, world units
  float swayRate = 0.5f;      // swings per second
  float twinkle = 0;          // 0 steady, 1 the opacity pulses down to nothing
  float twinkleRate = 1;      // pulses per second
  float parallax = 0;         // 0 moves with the object, 1 stays put in the world
  float edgeFade = 0.6f;      // world units at the top and bottom edges over which particles fade
  Color colorA;
  Color colorB;               // each particle takes one of four colours from the one to the other
  AssetPath sprite;           // empty: a soft disc
  int sortingOrder = 0;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  size_t ParticleCount() const { return particles_.size(); }

  bool Prepare(Renderer& renderer, const View& view, DrawItem& item) override;
  void Draw(Renderer& renderer, const View& view, const DrawItem& item) override;

 private:
  struct Particle {
    Vec2 position;  // relative to the object
    Vec2 velocity;
    float size = 0, angle = 0, spin = 0, phase = 0;
    int shade = 0;  // which of the colours between colorA and colorB
    Color color;
  };
  void Scatter();
  void Advance(float dt, Vec2 moved);
  float EdgeAlpha(float y) const;
  bool Spins() const { return spin.x != 0 || spin.y != 0; }
  static constexpr int kOpacitySteps = 8;
  // The sprite rasterised at exactly `width` pixels across in the particle's colour at
  // `opacityStep` eighths of full opacity, for an upright particle; null when there is none
  // (too large, or the file cannot be read).
  const Texture* UprightRaster(Renderer& renderer, int width, const Particle& p, int opacityStep);

  std::vector<Particle> particles_;
  Random random_;
  Vec2 lastOrigin_;
  float clock_ = 0;
  const Texture* texture_ = nullptr;
  // Upright particles are copied from a raster of their own drawn size and tint, which the
  // software renderer does without filtering or modulating: by width, shade and opacity step,
  // fetched when first drawn.
  std::unordered_map<uint32_t, const Texture*> rasters_;
  uint32_t rastersGeneration_ = 0;
};

}  // namespace fc
