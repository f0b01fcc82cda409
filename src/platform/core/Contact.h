#pragma once
#include "platform/core/Math.h"

namespace fc {

class Component;
class SceneObject;

// What a contact-begins callback learns about the other side. Delivered after the physics step,
// so both objects may be changed freely.
struct Contact {
  Component* otherShape = nullptr;   // the other side's contact shape
  SceneObject* other = nullptr;      // the object that carries it
  Component* ownShape = nullptr;     // this side's shape that was touched
  Vec2 point;                        // world point of the contact (solid contacts)
  Vec2 normal;                       // from this side towards the other (solid contacts)
};

}  // namespace fc
