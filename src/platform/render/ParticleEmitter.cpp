/*
 * Spawns, moves and draws a pool of short-lived particles held in world space. Simulate emits what
 * the rate has earned, ages and moves the particles and measures their bounds; Prepare uses those
 * bounds to skip emitters out of view and picks the texture; Draw then paints with that texture.
 * Draw therefore relies on a Prepare that returned true. Enabling registers the emitter with the
 * Renderer twice, as a drawable and as an emitter, and disabling undoes both and drops the
 * particles.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace fc {

void ParticleEmitter::Fields(FieldVisitor& v) {
  v("rate", rate);
  v("burst", burst);
  v("lifetime", lifetime);
  v("speed", speed);
  v("direction", direction);
  v("spread", spread);
  v("gravity", gravity);
  v("startSize", startSize);
  v("endSize", endSize);
  v("startColor", startColor);
  v("endColor", endColor);
  v("sprite", sprite);
  v("playing", playing);
  v("maxParticles", maxParticles);
  v("sortingOrder", sortingOrder);
}

const MessageTable& ParticleEmitter::Messages() const {
  static const MessageTable t = MessageTable(&Component::Messages())
                                    .On("Play", &ParticleEmitter::Play)
                                    .On("Stop", &ParticleEmitter::Stop)
                                    .On("Emit", &ParticleEmitter::Emit)
                                    .On("Clear", &ParticleEmitter::Clear);
  return t;
}

void ParticleEmitter::OnEnable() {
  // Seeded only once, so enabling again continues the random sequence instead of repeating it.
  if (!seeded_) {
    // Its own generator, seeded from the run's seed and its path: effects never shift the
    // game's random sequence, and a seeded run still looks the same every time.
    uint64_t h = 1469598103934665603ull ^ GetEngine().Settings().seed;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the hash between platforms.
    for (char ch : Object().Path()) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    random_.Seed(h);
    seeded_ = true;
  }
  if (auto* r = GetEngine().GetService<Renderer>()) {
    r->AddDrawable(this);
    r->AddEmitter(this);
  }
  if (playing) Emit(burst);
}

void ParticleEmitter::OnDisable() {
  if (auto* r = GetEngine().GetService<Renderer>()) {
    r->RemoveDrawable(this);
    r->RemoveEmitter(this);
  }
  particles_.clear();
}

void ParticleEmitter::Play() {
  // Only a stopped emitter bursts, so calling Play twice in a row does not emit twice.
  if (!playing) Emit(burst);
  playing = true;
}

void ParticleEmitter::Stop() { playing = false; }

void ParticleEmitter::Clear() { particles_.clear(); }

// Works while stopped as well. The origin is looked up once, and all particles of the call start
// there.
void ParticleEmitter::Emit(int count) {
  const Vec2 origin = FastWorld(Object()).origin.XY();
  for (int i = 0; i < count; ++i) Spawn(origin);
}

void ParticleEmitter::Spawn(Vec2 origin) {
  // A full pool drops the new particle rather than replacing an old one.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // Spread is the whole cone: direction 90 with spread 30 gives angles from 75 to 105 degrees.
  const float angle = (direction + random_.Range(-spread * 0.5f, spread * 0.5f)) * kDegToRad;
  const float s = random_.Range(std::min(speed.x, speed.y), std::max(speed.x, speed.y));
  // The minimum life keeps Draw's age / life from dividing by zero.
  particles_.push_back({origin, {std::cos(angle) * s, std::sin(angle) * s}, 0, std::max(lifetime, 1e-3f)});
}

void ParticleEmitter::Simulate(float dt) {
  if (playing && rate > 0) {
    // The fraction carries over between steps. At rate 10 and dt 0.25, the first step earns 2.5
    // and emits 2; the next reaches 3.0 and emits 3.
    pending_ += rate * dt;
    const int n = static_cast<int>(pending_);
    pending_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
  }
  // Starts inside out, so the first living particle sets both corners.
  boundsMin_ = {1e30f, 1e30f};
  boundsMax_ = {-1e30f, -1e30f};
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The last particle fills the hole, and i stays put so that this one is aged too. Removal is
      // cheap but changes the drawing order.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity is updated before position, so gravity already acts on this step's movement.
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
    boundsMin_ = {std::min(boundsMin_.x, p.position.x), std::min(boundsMin_.y, p.position.y)};
    boundsMax_ = {std::max(boundsMax_.x, p.position.x), std::max(boundsMax_.y, p.position.y)};
    ++i;
  }
}

bool ParticleEmitter::Prepare(Renderer& renderer, const View& view, DrawItem& item) {
  if (particles_.empty()) return false;
  const float biggest = std::max(startSize, endSize);
  if (biggest <= 0) return false;
  // The bounds cover only particle centres, so they are widened by the larger of the two sizes.
  const Vec2 half{(boundsMax_.x - boundsMin_.x) * 0.5f + biggest, (boundsMax_.y - boundsMin_.y) * 0.5f + biggest};
  if (!view.Sees((boundsMin_ + boundsMax_) * 0.5f, half)) return false;
  // Cleared so that a failed lookup cannot leave an earlier texture in use.
  texture_ = nullptr;
  if (sprite.path.empty()) {
    texture_ = renderer.Disc();
  } else if (const float naturalW = renderer.Textures().NaturalSize(sprite.path).first; naturalW > 0) {
    // Asks for the scale that suits the largest size: at 100 pixels per unit, size 0.2 and a 64
    // pixel wide sprite, 20 / 64 = 0.3125.
    texture_ = renderer.Textures().Get(sprite.path, view.pixelsPerUnit * biggest / naturalW);
  }
  if (!texture_) return false;
  item.world = FastWorld(Object());
  item.sortingOrder = sortingOrder;
  item.depth = item.world.origin.z;
  return true;
}

void ParticleEmitter::Draw(Renderer& renderer, const View& view, const DrawItem&) {
  const float k = view.pixelsPerUnit;
  const float aspect = texture_->naturalHeight / std::max(texture_->naturalWidth, 1.0f);
  for (const Particle& p : particles_) {
    // Simulate removes particles whose age reaches their life, so t stays below 1 for the ones it
    // kept.
    const float t = p.age / p.life;
    const float s = Lerp(startSize, endSize, t) * k;
    // Size sets the width and the height follows the picture's aspect; the minus turns the up axis
    // to screen coordinates, where y grows downwards.
    renderer.DrawQuad(*texture_, view.ToScreen(p.position), {s, 0}, {0, -s * aspect}, Lerp(startColor, endColor, t));
  }
}

}  // namespace fc
