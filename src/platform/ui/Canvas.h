#pragma once
// The root of a UI tree, drawn after the world. Its reference resolution is scaled to fit the
// drawing target, keeping its aspect; canvases draw in sortingOrder (lower first), and the one
// drawn last gets taps first.
#include "platform/core/Component.h"

namespace fc {

class Canvas : public Component {
 public:
  FC_COMPONENT(Canvas)
  Vec2 referenceResolution{720, 1280};
  int sortingOrder = 0;

  void Fields(FieldVisitor& v) override {
    v("referenceResolution", referenceResolution);
    v("sortingOrder", sortingOrder);
  }
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fc
