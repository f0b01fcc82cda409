#pragma once
// Drawing between ticks. The simulation moves in fixed ticks while the display shows its own
// rate of frames; a frame that falls between two ticks shows every object part of the way from
// where it stood before the last tick to where it stands now, so motion stays smooth at any
// refresh rate. The blended placements exist only while the frame is drawn: the simulation
// never sees them.
#include <cstdint>
#include <vector>

#include "platform/core/SceneObject.h"

namespace fc {

class Scene;

class PlacementInterpolation {
 public:
  // Before a tick: from now on, each object in play notes where it stood as it first moves, or
  // leaves play, in the tick.
  void Remember();
  // Called by the object before its placement or its being in play changes.
  void Note(SceneObject& object);
  // Shows each object that moved since Remember `alpha` (0 to 1) of the way along; an object
  // that appeared or jumped since is shown where it is.
  void Blend(Scene& scene, float alpha);
  // Puts every blended object back where the simulation left it.
  void Restore();

 private:
  struct Remembered {
    ObjectHandle object;
    Placement placement;
  };
  struct Blended {
    SceneObject* object;
    Placement actual;
  };
  std::vector<Remembered> before_;  // the tick's noted objects, once each
  uint32_t tick_ = 0;                // what an object's note of this tick reads
  std::vector<Blended> blended_;
};

}  // namespace fc
