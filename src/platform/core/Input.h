#pragma once
// What the player did this tick (game code's frame). The window layer (or the automation
// protocol) feeds it between ticks; game code only reads it. What went down stays down until a
// tick has seen it, so a press is neither lost when a displayed frame runs no tick nor seen
// twice when it runs several.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace fc {

enum class Key { Left, Right, Up, Down, Escape, Space, Enter, F3, Count };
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
  // Start of tick number `tick`: applies the queued taps that are due.
  void BeginTick(uint64_t tick);
  // End of a tick that lasted `seconds`: forgets what happened only in it.
  void EndTick(float seconds);

  // The primary action (a tap, a left click, space, a gamepad's A) went down this frame.
  bool PrimaryDown() const { return primaryDown_; }
  bool PrimaryHeld() const { return primaryHeld_; }
  bool KeyHeld(Key k) const { return keys_[size_t(k)]; }
  bool KeyDown(Key k) const { return keysDown_[size_t(k)]; }
  // -1 to 1 from the arrow keys.
  float Horizontal() const;
  // Something is held, or went down this frame: the player is there.
  bool AnythingPressed() const;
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
  // A whole tap: down in tick `tick` (0: the next tick), up in the one after; with a point, as a
  // pointer there. A tap due while the previous one is still down goes down a tick later.
  void QueueTap(uint64_t tick = 0, std::optional<Vec2> canvasPoint = {});
  // A key pressed in tick `tick` (0: the next tick) and let go in the one after.
  void QueueKeyPress(uint64_t tick, Key key);

 private:
  bool primaryDown_ = false;
  bool primaryHeld_ = false;
  bool hasPointer_ = false;
  Vec2 pointer_;
  std::array<bool, size_t(Key::Count)> keys_{};
  std::array<bool, size_t(Key::Count)> keysDown_{};
  std::vector<Touch> touches_;
  struct QueuedTap {
    uint64_t tick;
    std::optional<Vec2> at;
  };
  std::vector<QueuedTap> queuedTaps_;  // soonest first
  std::optional<Vec2> releaseAt_;
  bool releaseNext_ = false;
  struct QueuedKey {
    uint64_t tick;
    Key key;
  };
  std::vector<QueuedKey> queuedKeys_;  // soonest first
  std::vector<Key> keysToRelease_;
};

}  // namespace fc
