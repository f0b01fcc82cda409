/*
 * Eases the trail toward the player each frame, using the camera's SmoothDamp, and colours its
 * emitter by whether a jet is running. The player is read afresh each frame, so no message is
 * needed when the power-up changes.
 */
#include "game/player/PowerTrail.h"

#include "game/player/CameraFollow.h"
#include "game/player/MyPlayer.h"
#include "platform/core/Clock.h"
#include "platform/render/ParticleEmitter.h"

namespace fc {

void PowerTrail::Fields(FieldVisitor& v) {
  v("_Player", _Player);
  v("smoothDampTime", smoothDampTime);
  v("turboStart", turboStart);
  v("turboEnd", turboEnd);
  v("jetStart", jetStart);
  v("jetEnd", jetEnd);
}

void PowerTrail::Start() { emitter_ = Object().Get<ParticleEmitter>(); }

void PowerTrail::Update() {
  const MyPlayer* player = _Player.Get();
  if (!player) return;
  const float dt = Time().deltaTime;
  // Proportional to the frame time, so the share of the gap closed per frame doesn't depend on
  // frame rate. At a frame time of 0, SmoothDamp leaves the position unchanged.
  const float smooth = smoothDampTime * dt;
  const Vec3 goal{player->Object().Position().x, player->Object().Position().y, 2.1f};
  Vec3 p = Object().Position();
  p.x = SmoothDamp(p.x, goal.x, smoothDampVelocity.x, smooth, dt);
  p.y = SmoothDamp(p.y, goal.y, smoothDampVelocity.y, smooth, dt);
  p.z = SmoothDamp(p.z, goal.z, smoothDampVelocity.z, smooth, dt);
  Object().SetPosition(p);
  if (!emitter_) return;
  // Anything other than a jet gets the turbo colours.
  const bool jet = player->IsJet();
  emitter_->startColor = jet ? jetStart : turboStart;
  emitter_->endColor = jet ? jetEnd : turboEnd;
}

}  // namespace fc
