#pragma once
// What the player did this frame. The window layer (or the automation protocol) feeds it; game
// code only reads it.
#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace fc {

enum class Key { Left, Right, Up, Down, Escape, Space, F3, Count };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  Vec2 position;       // screen pixels of the reference canvas (720 x 1280), y down
  Vec2 deltaPosition;  // movement since the last frame
  float deltaTime = 0; // seconds since this touch last changed
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Start of a frame: clears what happened only last frame and applies queued taps.
  void BeginFrame(float unscaledDeltaTime);

  // The primary action (a tap, a left click, space, a gamepad's A) went down this frame.
  bool PrimaryDown() const { return primaryDown_; }
  bool PrimaryHeld() const { return primaryHeld_; }
  bool KeyHeld(Key k) const { return keys_[size_t(k)]; }
  bool KeyDown(Key k) const { return keysDown_[size_t(k)]; }
  // -1 to 1 from the arrow keys.
  float Horizontal() const;
  const std::vector<Touch>& Touches() const { return touches_; }
  // Where the primary action went down this frame, in reference canvas pixels; valid only when
  // it came from a pointer.
  bool HasPointer() const { return hasPointer_; }
  Vec2 PointerPosition() const { return pointer_; }

  // --- feeding ---
  void PressPrimary(bool down);
  void PressPrimaryAt(Vec2 canvasPoint, bool down);
  void SetKey(Key k, bool down);
  void MovePointer(int id, Vec2 canvasPoint);
  // A whole tap: down in the next frame, up in the one after; with a point, as a pointer there.
  void QueueTap();
  void QueueTapAt(Vec2 canvasPoint);

 private:
  bool primaryDown_ = false;
  bool primaryHeld_ = false;
  bool hasPointer_ = false;
  Vec2 pointer_;
  std::array<bool, size_t(Key::Count)> keys_{};
  std::array<bool, size_t(Key::Count)> keysDown_{};
  std::vector<Touch> touches_;
  std::deque<std::optional<Vec2>> queuedTaps_;
  bool releaseNext_ = false;
  std::optional<Vec2> releaseAt_;
};

}  // namespace fc
