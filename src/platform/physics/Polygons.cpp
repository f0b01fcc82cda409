/*
 * Tests outlines and cuts them into triangles, with the sign of a cross product deciding each
 * question of side or turn. Cross serves the convexity test, the corner test and the
 * point-in-triangle test alike, so all of them share one winding rule: a left turn is positive.
 * Triangulate works on its own copy of the outline and shortens it corner by corner.
 */
#include "platform/physics/Polygons.h"

namespace fc {
namespace {
// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a,
// zero when the three are in line.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Needs a, b, c counter-clockwise. A point on an edge counts as inside, so a corner that touches a
// candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

float SignedArea(const std::vector<Vec2>& polygon) {
  float twice = 0;
  for (size_t i = 0, n = polygon.size(); i < n; ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

bool IsConvex(const std::vector<Vec2>& polygon) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  // Zero turns set neither flag, so corners in the middle of a straight side do not spoil
  // convexity, and either winding passes.
  bool positive = false, negative = false;
  for (size_t i = 0; i < n; ++i) {
    const float turn = Cross(polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]);
    positive |= turn > 0;
    negative |= turn < 0;
  }
  return !(positive && negative);
}

std::vector<std::array<Vec2, 3>> Triangulate(std::vector<Vec2> polygon) {
  std::vector<std::array<Vec2, 3>> triangles;
  constexpr float kSliver = 1e-7f;
  // Each pass removes one corner or stops, so the loop ends. A unit square loses its first corner
  // as one triangle, and the three corners left make the second.
  while (polygon.size() >= 3) {
    const size_t n = polygon.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      const Vec2 a = polygon[(i + n - 1) % n], b = polygon[i], c = polygon[(i + 1) % n];
      const float turn = Cross(a, b, c);
      if (turn < 0) continue;  // reflex corner: not an ear
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        const Vec2 p = polygon[j];
        // Compared by value, not index, so a repeated point equal to an ear's corner does not
        // block that ear.
        if (p == a || p == b || p == c) continue;
        empty = !InTriangle(p, a, b, c);
      }
      if (!empty) continue;
      // A corner that is almost in line is still erased below, but gives no triangle.
      if (turn > kSliver) triangles.push_back({a, b, c});
      polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-crossing outline: keep what was clipped
  }
  return triangles;
}

}  // namespace fc
