#pragma once
#include <cstdint>

namespace fc {

// The engine's view of time. Game time is scaled by timeScale; unscaled time is not.
struct Clock {
  double time = 0;            // game clock, seconds
  double unscaledTime = 0;
  float deltaTime = 0;        // this frame's game time
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 1.0f / 60.0f;  // the physics step
  float timeScale = 1;
  uint64_t frameCount = 0;
};

}  // namespace fc
