/*
 * Turns banner and box positions into fixed lowercase names; the views point at string literals,
 * so they stay valid for the whole run.
 */
#include "platform/services/AdService.h"

namespace fc {

std::string_view PositionName(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top: return "top";
    case BannerPosition::Bottom: return "bottom";
    case BannerPosition::TopLeft: return "top-left";
    case BannerPosition::TopRight: return "top-right";
    case BannerPosition::BottomLeft: return "bottom-left";
    case BannerPosition::BottomRight: return "bottom-right";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "top";
}

std::string_view PositionName(BoxPosition position) {
  switch (position) {
    case BoxPosition::BottomLeft: return "bottom-left";
    case BoxPosition::BottomRight: return "bottom-right";
    case BoxPosition::TopLeft: return "top-left";
    case BoxPosition::TopRight: return "top-right";
    case BoxPosition::Centre: return "centre";
    case BoxPosition::Top: return "top";
    case BoxPosition::Bottom: return "bottom";
    case BoxPosition::Left: return "left";
    case BoxPosition::Right: return "right";
  }
  // A number cast from data outside 0 to 8, say 9, matches no case and ends up as the centre.
  return "centre";
}

}  // namespace fc
