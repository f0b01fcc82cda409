/*
 * Fixes the pivot's point first, then spreads the size around it, so a change of sizeDelta moves
 * the edges but not the pivot.
 */
#include "platform/ui/UiRect.h"

namespace fc {

UiBox UiRect::Place(const UiBox& parent) const {
  const float ax0 = parent.x0 + anchorMin.x * parent.Width(), ax1 = parent.x0 + anchorMax.x * parent.Width();
  const float ay0 = parent.y0 + anchorMin.y * parent.Height(), ay1 = parent.y0 + anchorMax.y * parent.Height();
  // Equal anchors leave sizeDelta alone as the size.
  const float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
  const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, px + w * (1 - pivot.x), py + h * (1 - pivot.y)};
}

}  // namespace fc
