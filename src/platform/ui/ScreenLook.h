#pragma once
// How the platform's own screens (ads, game services) look: the game hands over its sprites,
// read from its data, so that the platform holds no game art. Without them the screens still
// work, drawn in plain rectangles of the colours below.
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace fc {

struct ScreenLook {
  std::string panel;  // a rounded panel, tinted
  std::string pill;   // a rounded tag, tinted
  std::string close;  // the close button
  Color ink{0.17f, 0.11f, 0.18f, 1};     // edges and dark text
  Color face{1, 0.96f, 0.86f, 1};        // panels and light text
  Color accent{1, 0.82f, 0.25f, 1};      // tags, highlights
  Color backdrop{0.18f, 0.77f, 0.71f, 1};
  void Fields(FieldVisitor& v) {
    v("panel", panel);
    v("pill", pill);
    v("close", close);
  }
};

}  // namespace fc
