#include "game/player/Shield.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/render/SpriteRenderer.h"

namespace fc {
namespace {
constexpr float kThrobsPerSecond = 3;
constexpr float kThrob = 0.12f;  // fraction of its size the bubble swells by in the warning

// The run's colours of the shield: white while it protects, red in its last two seconds.
bool IsWarning(Color c) { return c.g < 0.5f && c.b < 0.5f; }
}  // namespace

void Shield::Fields(FieldVisitor& v) { v("_Player", _Player); }

void Shield::Start() {
  sprite_ = Object().Get<SpriteRenderer>();
  restingScale_ = Object().Local().scale;
}

void Shield::Update() {
  if (const SceneObject* player = _Player.Get()) Object().SetPosition(player->Position() + Vec3{0, 0, 0.1f});
  float k = 1;
  if (sprite_ && IsWarning(sprite_->color)) {
    const float phase = static_cast<float>(Time().time) * kThrobsPerSecond * 6.2831853f;
    k += kThrob * 0.5f * (1 + std::sin(phase));
  }
  Object().SetLocalScale(restingScale_ * k);
}

}  // namespace fc
