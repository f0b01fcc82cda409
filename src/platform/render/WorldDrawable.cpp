#include "platform/render/WorldDrawable.h"

#include <cmath>

namespace fc {

WorldTransform FastWorldOfChild(const SceneObject& object) {
  const Placement& p = object.Local();
  WorldTransform local;
  if (p.rotation.x == 0 && p.rotation.y == 0 && p.rotation.z == 0) {
    local = {p.scale.x, 0, 0, p.scale.y, p.position};
  } else {
    // The same placement rule as SceneObject::World: a half turn about y or x mirrors.
    float sx = p.scale.x, sy = p.scale.y;
    if (std::cos(p.rotation.y * kDegToRad) < 0) sx = -sx;
    if (std::cos(p.rotation.x * kDegToRad) < 0) sy = -sy;
    const float cs = std::cos(p.rotation.z * kDegToRad), sn = std::sin(p.rotation.z * kDegToRad);
    local = {cs * sx, sn * sx, -sn * sy, cs * sy, p.position};
  }
  return object.Parent() ? FastWorld(*object.Parent()).Then(local) : local;
}

}  // namespace fc
