#pragma once
// What the bot sees on a tick, as a player sees the screen: the character (where it is and how
// it moves), the camera's view, and the shapes in view that matter to a climb, each with its
// place and motion. Nothing off screen, no game state behind the picture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace fc {

class Engine;
class Scene;
class SceneObject;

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
  // How a hazard that goes to and fro travels along one axis (x, y): the ends it turns at, from
  // the rail it rides on or seen as it turned, and the time it takes from one end to the other.
  struct Travel {
    float lo = 0, hi = 0;
    bool loKnown = false, hiKnown = false;
    float halfPeriod = 0;  // seconds; 0 until it has been seen going from one end to the other
    // Where it is `ahead` seconds after being seen at `at` moving at `speed`: a swing between the
    // ends, slow at each and fastest between, once ends and pace are known; before, straight on
    // and folded back at the ends known.
    float After(float at, float speed, float ahead) const;
  };
  Travel travel[2];

  // A hazard that strikes now and then (a piston's plungers shooting across the shaft) counts
  // only while it may be striking. It is learnt strike by strike: `since` the last one began
  // (negative: none seen yet, so it may strike at any moment), `every` the time between two.
  struct Strikes {
    bool periodic = false;  // false: deadly all the time
    float since = -1;
    float every = 0;
    static constexpr float kLasts = 0.3f;   // a strike, with a margin
    static constexpr float kQuiet = 2.5f;   // safe after a strike began, until the pace is known
    static constexpr float kEarly = 0.3f;   // the next strike may come this much before its time
    bool MayStrike(float ahead) const;
    bool StrikingNow() const { return !periodic || (since >= 0 && since < kLasts); }
  };
  Strikes strikes;

  // Where its middle will be `ahead` seconds from the look.
  Vec2 CentreAfter(float ahead) const {
    return {travel[0].After(centre.x, velocity.x, ahead), travel[1].After(centre.y, velocity.y, ahead)};
  }
  // How far a circle at `p` is from the shape as it will be `ahead` seconds from the look
  // (negative: they overlap).
  float GapTo(Vec2 p, float radius, float ahead = 0) const;
  // The same from the shape's middle at `c`, as it is then: the planner works out where each
  // shape is once for all its futures. A gap of `within` or more may come back as just `within`,
  // unmeasured: most shapes are far from most points of a flight.
  float GapFrom(Vec2 c, Vec2 p, float r, float within = 1e9f) const {
    return OutlineGap(circle, radius, half, c, p, r, within);
  }
  static float OutlineGap(bool circle, float radius, Vec2 half, Vec2 c, Vec2 p, float r, float within) {
    if (circle) {
      const float dx = std::abs(p.x - c.x), dy = std::abs(p.y - c.y), reach = radius + r + within;
      if (dx >= reach || dy >= reach) return within;
      return std::sqrt(dx * dx + dy * dy) - radius - r;
    }
    const float dx = std::max(std::abs(p.x - c.x) - half.x, 0.0f);
    const float dy = std::max(std::abs(p.y - c.y) - half.y, 0.0f);
    if (dx >= r + within || dy >= r + within) return within;
    return dx > 0 || dy > 0 ? std::sqrt(dx * dx + dy * dy) - r : -r;
  }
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
    struct Turn {
      bool seen = false, atHi = false;
      double time = 0;
    } lastTurn[2];
  };
  struct PistonTrack {
    float reach = 0;  // how far its plunger stood from the middle at the look before
    int inwardLooks = 0;
    double struckAt = -1, every = 0;
  };
  void SeePiston(const SceneObject& plunger, const SceneObject& piston, double now, BotView& view);
  // The object with `tag`, found again only when the one seen last is gone.
  static SceneObject* Find(Scene& scene, std::string_view tag, ObjectHandle& seen);

  // By shape id, sorted: what was seen at the last look, and what this look sees.
  using SeenTrack = std::pair<uint64_t, Track>;
  std::vector<SeenTrack> tracks_, tracksNow_;
  std::unordered_map<uint64_t, PistonTrack> pistons_, pistonsNow_;
  uint64_t lastLook_ = 0;
  ObjectHandle camera_, character_;
};

}  // namespace fc
