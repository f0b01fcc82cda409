#pragma once
// What the bot sees on a tick, as a player sees the screen: the character (where it is and how
// it moves), the camera's view, and the shapes in view that matter to a climb, each with its
// place and motion. Nothing off screen, no game state behind the picture.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace fc {

class Engine;

struct SeenShape {
  // Deadly: the areas and solids that kill ("DeadZone", "Obstacle"); Box: bounces the character
  // off; Burger and Pickup: worth flying through.
  enum class Kind { Deadly, Box, Burger, Pickup };
  Kind kind = Kind::Deadly;
  bool circle = false;
  Vec2 centre;
  float radius = 0;  // circles
  Vec2 half;         // boxes: half the width and height of the box around the shape
  Vec2 velocity;     // from where it was seen the look before
  // Where a hazard that goes to and fro was seen to turn, per axis (x, y): its motion is
  // folded back there.
  struct Travel {
    float lo = 0, hi = 0;
    bool loKnown = false, hiKnown = false;
    float Fold(float at) const;
  };
  Travel travel[2];

  // How far a circle at `p` is from the shape as it will be `ahead` seconds from the look
  // (negative: they overlap).
  float GapTo(Vec2 p, float radius, float ahead = 0) const;
  std::string name;  // the object's name, for the report of what killed the character
  uint64_t id = 0;
};

struct BotView {
  bool characterSeen = false;
  Vec2 position;
  Vec2 velocity;
  float radius = 0.35f;
  float cameraY = 0;
  float viewHalfHeight = 5.3f;
  float wallLeft = -2.4f, wallRight = 2.4f;  // the inner faces of the shaft's walls in view
  std::vector<SeenShape> shapes;
};

// Builds view after view; it remembers where each shape was, to tell how it moves.
class BotEyes {
 public:
  BotView Look(Engine& engine);

 private:
  struct Track {
    Vec2 centre, velocity;
    SeenShape::Travel travel[2];
  };
  std::unordered_map<uint64_t, Track> tracks_;
  uint64_t lastLook_ = 0;
};

}  // namespace fc
