/*
 * Moves the camera once per fixed step while RunState::Enable is set, and sets how much it shows.
 * Start records the resting depth and lowest height and adds 1.4 to the vertical offset, which
 * OffsetSetup eases away again once the run is going. FixedUpdate damps each axis toward the
 * target, applies the rising floor MinY and picks the view size from InJet, which the JetOn and
 * JetOff messages switch.
 */
#include "game/player/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "game/core/RunState.h"
#include "game/menus/MenuManager.h"
#include "game/player/MyPlayer.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace fc {

// The caller keeps `velocity` between calls, one per axis, because it holds the spring's speed.
// `decay` approximates exp(-x), so a long step stays stable.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0) == (output > target)) {  // never overshoot
    output = target;
    velocity = 0;
  }
  return output;
}

float PingPong(float t, float length) {
  if (length <= 0) return 0;
  const float wrapped = std::fmod(std::fabs(t), 2 * length);
  // For t = 1.2 and length 0.9, wrapped is 1.2 and the result is 0.9 - 0.3 = 0.6, on the way down.
  return length - std::fabs(wrapped - length);
}

void CameraFollow::Fields(FieldVisitor& v) {
  v("target", target);
  v("smoothDampTime", smoothDampTime);
  v("cameraOffset", cameraOffset);
  v("useFixedUpdate", useFixedUpdate);
  v("MinX", MinX);
  v("MaxX", MaxX);
  v("smoothXTime", smoothXTime);
}

const MessageTable& CameraFollow::Messages() const {
  static const MessageTable table =
      MessageTable(&Component::Messages()).On("JetOn", &CameraFollow::JetOn).On("JetOff", &CameraFollow::JetOff);
  return table;
}

void CameraFollow::Start() {
  const Vec3 p = Object().Position();
  Zpos = p.z;
  Cam = Object().Get<Camera>();
  MinY = p.y;
  cameraOffset.y += 1.4f;
}

Sequence CameraFollow::OffsetSetup() {
  SetOffset = true;
  co_await Wait(4);
  const float goal = cameraOffset.y - 1.4f;
  // The easing steps shrink below what a float can add to the offset and would never reach the
  // goal: the last millimetre is a jump nobody sees.
  while (cameraOffset.y - goal > kOffsetSettled) {
    cameraOffset.y = Lerp(cameraOffset.y, goal, Time().fixedDeltaTime);
    co_await NextFrame();
  }
  cameraOffset.y = goal;
}

void CameraFollow::FixedUpdate() {
  if (!RunState::Enable) return;
  if (!SetOffset) StartSequence(OffsetSetup());
  SceneObject* followed = target.Get();
  if (!followed) return;
  const float step = Time().fixedDeltaTime;
  // Scaling by the step makes x in SmoothDamp 2 / 0.2 = 10 at the default setting, above its
  // 0.0001 minimum.
  const float smooth = smoothDampTime * step;
  const Vec3 goal{-cameraOffset.x, followed->Position().y - cameraOffset.y, Zpos - cameraOffset.z};
  Vec3 p = Object().Position();
  p.x = SmoothDamp(p.x, goal.x, _smoothDampVelocity.x, smooth, step);
  p.y = SmoothDamp(p.y, goal.y, _smoothDampVelocity.y, smooth, step);
  p.z = SmoothDamp(p.z, goal.z, _smoothDampVelocity.z, smooth, step);
  // MinY only rises: a camera that reached 12 sets it to 7, and sinking to 9 leaves it there.
  if (p.y - kMaxDrop > MinY) MinY = p.y - kMaxDrop;
  if (p.y < MinY) p.y = MinY;
  Object().SetPosition(p);
  if (!Cam) return;
  if (InJet)
    Cam->viewSize = 4.2f + PingPong(static_cast<float>(Time().time) * 0.85f, 0.9f);
  else
    Cam->viewSize = Lerp(Cam->viewSize, kRestingViewSize, 6 * step);
}

}  // namespace fc
