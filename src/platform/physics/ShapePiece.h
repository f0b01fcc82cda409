#pragma once
// One Box2D shape of a contact shape, in its body's frame. A concave polygon or an edge line of
// several segments makes several pieces, one fixture each.
#include <box2d/box2d.h>

namespace fc {

struct ShapePiece {
  b2Shape::Type type = b2Shape::e_circle;
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2EdgeShape edge;

  ShapePiece() {
    edge.m_vertex1.SetZero();
    edge.m_vertex2.SetZero();
  }

  const b2Shape& Shape() const {
    if (type == b2Shape::e_polygon) return polygon;
    if (type == b2Shape::e_edge) return edge;
    return circle;
  }
  // Reshapes an existing fixture's shape of the same type in place, so that its contacts live on.
  void CopyInto(b2Shape& shape) const {
    if (type == b2Shape::e_polygon) static_cast<b2PolygonShape&>(shape) = polygon;
    else if (type == b2Shape::e_edge) static_cast<b2EdgeShape&>(shape) = edge;
    else static_cast<b2CircleShape&>(shape) = circle;
  }
};

}  // namespace fc
