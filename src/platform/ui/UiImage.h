#pragma once
// A sprite (or, without one, a plain colour) filling its UI rectangle. `fillMethod` "horizontal"
// shows the left `fillAmount` of it; "radial360" shows a sector growing clockwise from the top.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Visual.h"
#include "platform/ui/UiRect.h"

namespace fc {

class Renderer;

class UiImage : public Component, public AnimatedVisual {
 public:
  FC_COMPONENT(UiImage)
  AssetPath sprite;
  Color color;
  std::string fillMethod = "none";  // "none", "horizontal", "radial360"
  float fillAmount = 1;
  bool preserveAspect = false;

  void Fields(FieldVisitor& v) override;

  void SetSprite(std::string assetPath) { sprite.path = std::move(assetPath); }
  void SetFillAmount(float amount) { fillAmount = amount; }
  const MessageTable& Messages() const override;
  // A second colour multiplied in, owned by whoever dims the image (a button that is not
  // interactable), so that animating `color` and dimming do not fight.
  void SetTint(Color tint) { tint_ = tint; }
  Color Tint() const { return tint_; }

  Color VisualColor() const override { return color; }
  void SetVisualColor(Color c) override { color = c; }
  void SetVisualSprite(const std::string& assetPath) override { sprite.path = assetPath; }

  // Draws into `rect`, in target pixels; `scale` is what the UI's own scaling (a pulse) adds.
  void DrawUi(Renderer& renderer, const PixelRect& rect, Vec2 scale);

 private:
  Color tint_;
};

}  // namespace fc
