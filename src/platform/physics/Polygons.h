#pragma once
// Plane polygon helpers for contact shapes: Box2D takes only convex pieces of at most eight
// corners, so other outlines are split into triangles.
#include <array>
#include <vector>

#include "platform/core/Math.h"

namespace fc {

// Positive when the corners run counter-clockwise.
float SignedArea(const std::vector<Vec2>& polygon);
bool IsConvex(const std::vector<Vec2>& polygon);
// Ear-clipping triangulation of a simple polygon given counter-clockwise. Slivers with no area
// are dropped; a self-crossing outline yields what can be clipped of it.
std::vector<std::array<Vec2, 3>> Triangulate(std::vector<Vec2> polygon);

}  // namespace fc
