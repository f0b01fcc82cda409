/*
 * Puts the camera on the Renderer's list while it is enabled; without a Renderer service both
 * calls do nothing.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace fc {

void Camera::OnEnable() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->AddCamera(this);
}

void Camera::OnDisable() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->RemoveCamera(this);
}

}  // namespace fc
