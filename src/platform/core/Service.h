#pragma once
// A subsystem that the engine drives at fixed points of the loop (physics, drawing, audio, the
// settings store, web requests). Services are called in the order they were added.
//
// The simulation moves in ticks of a fixed length (1/60 s); game code calls a tick a frame. A
// displayed frame runs as many ticks as the time it covers asks (none, one or several), then
// draws once.
namespace fc {

class Engine;

class Service {
 public:
  virtual ~Service() = default;
  virtual void PollEvents(Engine&) {}   // each displayed frame, before its ticks: the window's events
  virtual void BeginFrame(Engine&) {}   // each tick, before the per-frame callbacks
  virtual void FixedStep(Engine&) {}    // after the FixedUpdate callbacks of one physics step
  virtual void LateUpdate(Engine&) {}   // each tick, after Update, timers and sequences
  virtual void Draw(Engine&) {}         // each displayed frame, after its ticks
  virtual void EndFrame(Engine&) {}     // each displayed frame, after drawing; the store commits here
  virtual void FocusChanged(Engine&, bool /*focused*/) {}  // the window lost or regained the player
  virtual void SceneLoaded(Engine&) {}  // a scene file's objects replaced the last scene's
  virtual void Shutdown(Engine&) {}     // at quit, before the scene is torn down
};

}  // namespace fc
