#pragma once
// Keeps the game camera on the shaft's centre line, easing after the character and never sinking
// more than 5 units below its highest point, so a falling character leaves the view.
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class Camera;

class CameraFollow : public Component {
 public:
  FC_COMPONENT(CameraFollow)

  ObjectRef target;
  float smoothDampTime = 0.2f;
  Vec3 cameraOffset;
  bool useFixedUpdate = false;
  float MinX = 0;
  float MaxX = 0;
  float smoothXTime = 3;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void Start() override;
  void FixedUpdate() override;
  virtual Sequence OffsetSetup();
  virtual void JetOn() { InJet = true; }
  virtual void JetOff() { InJet = false; }

  static constexpr float kMaxDrop = 5;
  static constexpr float kRestingViewSize = 5.3f;
  // How near its goal the start's offset easing ends.
  static constexpr float kOffsetSettled = 0.001f;

 private:
  Camera* Cam = nullptr;
  Vec3 _smoothDampVelocity;
  float Zpos = 0;
  float MinY = 0;
  bool SetOffset = false;
  bool InJet = false;
};

// One step of a critically damped spring toward `target` (no speed limit).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// Rises from 0 to `length` and falls back, with period 2 * length.
float PingPong(float t, float length);

}  // namespace fc
