#pragma once
// An orthographic camera. The first active camera draws the world, centred on its object's
// position, showing `viewSize` world units above and below the centre.
#include "platform/core/Component.h"

namespace fc {

class Camera : public Component {
 public:
  FC_COMPONENT(Camera)
  float viewSize = 6.4f;  // half the visible height, world units
  Color background{0.1f, 0.1f, 0.12f, 1};

  void Fields(FieldVisitor& v) override {
    v("viewSize", viewSize);
    v("background", background);
  }
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fc
