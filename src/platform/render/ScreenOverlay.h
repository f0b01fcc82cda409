#pragma once
// A picture stretched over the whole view, whatever the camera's zoom: screen filters such as a
// vignette, frost at the edges or scan lines. Sorted among the world's drawers by sortingOrder,
// so it can lie over the world and under the weather, or over both; the UI stays on top.
#include "platform/core/Component.h"
#include "platform/render/WorldDrawable.h"

namespace fc {

struct Texture;

class ScreenOverlay : public Component, public WorldDrawable {
 public:
  FC_COMPONENT(ScreenOverlay)
  AssetPath sprite;
  Color color;
  int sortingOrder = 0;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  bool Prepare(Renderer& renderer, const View& view, DrawItem& item) override;
  void Draw(Renderer& renderer, const View& view, const DrawItem& item) override;

 private:
  const Texture* texture_ = nullptr;
};

}  // namespace fc
