#pragma once
// Where a UI object sits inside its parent's rectangle, in canvas pixels with y up (anchor
// (0, 0) is the parent's bottom-left corner). The anchors mark a box in the parent; the pivot
// is placed `anchoredPosition` away from the anchors' point at the pivot; `sizeDelta` is added
// to the anchor box's size. The object's local scale then scales it, and its children, about
// the pivot. An object without a UiRect fills its parent.
#include "platform/core/Component.h"

namespace fc {

// A box in canvas pixels, y up.
struct UiBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
};

// Where a UI object is drawn: a rectangle in render-target pixels, y down.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
};

class UiRect : public Component {
 public:
  FC_COMPONENT(UiRect)
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  void Fields(FieldVisitor& v) override {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }
  // Its box inside the parent's box, before any scale.
  UiBox Place(const UiBox& parent) const;
};

}  // namespace fc
