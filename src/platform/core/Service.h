#pragma once
// A subsystem that the engine drives at fixed points of the frame (physics, drawing, audio,
// the settings store, web requests). Services are called in the order they were added.
namespace fc {

class Engine;

class Service {
 public:
  virtual ~Service() = default;
  virtual void BeginFrame(Engine&) {}   // input is gathered here
  virtual void FixedStep(Engine&) {}    // after the FixedUpdate callbacks of one physics step
  virtual void LateUpdate(Engine&) {}   // after Update, timers and sequences; before drawing
  virtual void Draw(Engine&) {}
  virtual void EndFrame(Engine&) {}     // after removals; the store commits here
  virtual void Shutdown(Engine&) {}     // at quit, before the scene is torn down
};

}  // namespace fc
