#pragma once
// Simple particles in world space: emitted from the object's position at a rate and in bursts,
// moving under gravity, shrinking or growing and changing colour over their life. Stepped in
// the renderer's LateUpdate with game time, drawn among the sprites by sortingOrder and depth.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/render/WorldDrawable.h"

namespace fc {

struct Texture;

class ParticleEmitter : public Component, public WorldDrawable {
 public:
  FC_COMPONENT(ParticleEmitter)
  float rate = 10;         // particles per second while playing
  int burst = 0;           // emitted at once whenever it starts playing
  float lifetime = 1;      // seconds
  Vec2 speed{1, 2};        // world units per second, min and max
  float direction = 90;    // degrees, 0 = +x, 90 = up
  float spread = 30;       // degrees, the whole cone
  Vec2 gravity;            // world units per second squared
  float startSize = 0.2f;  // world units
  float endSize = 0;
  Color startColor;
  Color endColor{1, 1, 1, 0};
  AssetPath sprite;        // empty: a soft disc
  bool playing = true;
  int maxParticles = 200;
  int sortingOrder = 0;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void OnEnable() override;
  void OnDisable() override;

  void Play();
  void Stop();  // no new particles; the living ones fade out
  void Emit(int count);
  void Clear();
  size_t ParticleCount() const { return particles_.size(); }

  void Simulate(float dt);
  bool Prepare(Renderer& renderer, const View& view, DrawItem& item) override;
  void Draw(Renderer& renderer, const View& view, const DrawItem& item) override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, life = 1;
  };
  void Spawn(Vec2 origin);

  std::vector<Particle> particles_;
  Random random_;
  bool seeded_ = false;
  float pending_ = 0;
  Vec2 boundsMin_, boundsMax_;
  const Texture* texture_ = nullptr;
};

}  // namespace fc
