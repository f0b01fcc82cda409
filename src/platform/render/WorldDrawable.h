#pragma once
// What the renderer asks of everything it draws in the world (sprites, text labels, particles).
// Drawers register while they are active, so a frame never scans components that draw nothing.
#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace fc {

class Renderer;
class SceneObject;

// The part of the world the camera sees, and how it maps to target pixels (y down).
struct View {
  View() = default;
  View(Vec2 center_, float pixelsPerUnit_, float width_, float height_)
      : center(center_), pixelsPerUnit(pixelsPerUnit_), width(width_), height(height_),
        halfExtent{width_ * 0.5f / pixelsPerUnit_, height_ * 0.5f / pixelsPerUnit_} {}

  Vec2 center;
  float pixelsPerUnit = 100;         // target pixels per world unit
  float width = 720, height = 1280;  // target pixels
  Vec2 halfExtent{3.6f, 6.4f};       // world units from the centre to the edges

  Vec2 ToScreen(Vec2 world) const {
    return {(world.x - center.x) * pixelsPerUnit + width * 0.5f, height * 0.5f - (world.y - center.y) * pixelsPerUnit};
  }
  Vec2 ToWorld(Vec2 screen) const {
    return {(screen.x - width * 0.5f) / pixelsPerUnit + center.x, (height * 0.5f - screen.y) / pixelsPerUnit + center.y};
  }
  // Whether a world box around `middle` with half extents `half` can be seen.
  bool Sees(Vec2 middle, Vec2 half) const {
    return std::abs(middle.x - center.x) <= half.x + halfExtent.x && std::abs(middle.y - center.y) <= half.y + halfExtent.y;
  }
};

class WorldDrawable;

struct DrawItem {
  WorldDrawable* drawable = nullptr;
  int sortingOrder = 0;
  float depth = 0;        // world z: larger is farther, drawn first
  uint32_t sequence = 0;  // registration order, the last tie-break
  WorldTransform world;
};

class WorldDrawable {
 public:
  virtual ~WorldDrawable() = default;
  // Fills the item's order, depth and transform; false when nothing of it is in view.
  virtual bool Prepare(Renderer& renderer, const View& view, DrawItem& item) = 0;
  virtual void Draw(Renderer& renderer, const View& view, const DrawItem& item) = 0;
  // Whether drawing it paints every pixel of the view opaquely: what lies under it is not drawn
  // (nor rasterised: a drawer may leave its raster to this call or to Draw).
  virtual bool CoversView(Renderer&, const View&, const DrawItem&) { return false; }

 private:
  friend class Renderer;
  int drawSlot_ = -1;
  uint32_t drawSequence_ = 0;
};

// The object's world transform, as SceneObject::World gives it, with the trigonometry skipped
// for unrotated placements: the renderer asks this of every registered drawer each frame, most
// of which never rotate, and an unrotated root is worked out inline.
WorldTransform FastWorldOfChild(const SceneObject& object);
inline WorldTransform FastWorld(const SceneObject& object) {
  const Placement& p = object.Local();
  if (!object.Parent() && p.rotation.x == 0 && p.rotation.y == 0 && p.rotation.z == 0)
    return {p.scale.x, 0, 0, p.scale.y, p.position};
  return FastWorldOfChild(object);
}

}  // namespace fc
