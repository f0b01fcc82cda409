#pragma once
// A texture shared by several sprite drawers, drawn tiled, with an offset that scrolls it. The
// drawers read it every frame, so SetTexture or SetOffset changes all of them at once. Materials
// come from a material file (MaterialLibrary) or from a SharedMaterial object in the scene.
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace fc {

class Material {
 public:
  AssetPath texture;        // SVG or PNG under assets/
  Vec2 offset;              // in tiles: (0.5, 0) shifts the pattern half a tile
  float pixelsPerUnit = 100;  // texture pixels per world unit: one tile's size
  Color color;              // multiplies each drawer's own tint

  void SetTexture(std::string assetPath) { texture.path = std::move(assetPath); }
  void SetOffset(Vec2 o) { offset = o; }

  void Fields(FieldVisitor& v) {
    v("texture", texture);
    v("offset", offset);
    v("pixelsPerUnit", pixelsPerUnit);
    v("color", color);
  }
};

}  // namespace fc
