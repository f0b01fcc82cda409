/*
 * Registers the canvas with the UiSystem while it is enabled; without that service both calls do
 * nothing.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace fc {

void Canvas::OnEnable() {
  if (auto* ui = GetEngine().GetService<UiSystem>()) ui->AddCanvas(this);
}

void Canvas::OnDisable() {
  if (auto* ui = GetEngine().GetService<UiSystem>()) ui->RemoveCanvas(this);
}

}  // namespace fc
