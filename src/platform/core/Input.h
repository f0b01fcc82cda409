#pragma once
// What the player did this tick (game code's frame). The window layer (or the automation
// protocol) feeds it between ticks; game code only reads it. What went down stays down until a
// tick has seen it, so a press is neither lost when a displayed frame runs no tick nor seen
// twice when it runs several.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace fc {

enum class Key { Left, Right, Up, Down, Escape, Space, Enter, F3, Count };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys' names in the automation protocol and in replays.
std::string_view KeyName(Key key);
std::optional<Key> KeyNamed(std::string_view name);

// One thing fed to the input between ticks: the primary action going down or up (at a canvas
// point when a pointer did it), the held pointer moving, a key going down or up, the window
// losing or getting back the player. The same events fed before the same ticks give the game
// the same input.
struct InputEvent {
  enum class Kind : uint8_t { Primary, Pointer, Move, Key, Focus };
  Kind kind = Kind::Primary;
  bool down = false;     // Primary, Pointer, Key; for Focus: the window has the player
  Vec2 at;               // Pointer, Move
  Key key = Key::Count;  // Key

  static InputEvent Primary(bool down) { return {Kind::Primary, down, {}, Key::Count}; }
  static InputEvent Pointer(Vec2 at, bool down) { return {Kind::Pointer, down, at, Key::Count}; }
  static InputEvent Move(Vec2 at) { return {Kind::Move, false, at, Key::Count}; }
  static InputEvent KeyPress(Key key, bool down) { return {Kind::Key, down, {}, key}; }
  static InputEvent Focus(bool focused) { return {Kind::Focus, focused, {}, Key::Count}; }
  bool operator==(const InputEvent&) const = default;
};

struct Touch {
  int id = 0;
  Vec2 position;       // screen pixels of the reference canvas (720 x 1280), y down
  Vec2 deltaPosition;  // movement since the last frame
  float deltaTime = 0; // seconds since this touch last changed
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Start of tick number `tick`: feeds the queued events and taps that are due.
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
  // The window has the player (focused and not minimised), as the last focus event fed said.
  bool Focused() const { return focused_; }

  // Everything fed since the last tick ended, in order, the queued input this tick began with
  // included: what a recording keeps to feed again.
  const std::vector<InputEvent>& Fed() const { return fed_; }

  // --- feeding ---
  void Feed(const InputEvent& event);
  void PressPrimary(bool down) { Feed(InputEvent::Primary(down)); }
  void PressPrimaryAt(Vec2 canvasPoint, bool down) { Feed(InputEvent::Pointer(canvasPoint, down)); }
  void SetKey(Key k, bool down) { Feed(InputEvent::KeyPress(k, down)); }
  void MovePointer(Vec2 canvasPoint) { Feed(InputEvent::Move(canvasPoint)); }
  // Called whenever a fed focus event changes Focused(), at once, whether the window or a queue fed it.
  void SetFocusListener(std::function<void(bool focused)> listener) { focusListener_ = std::move(listener); }
  // Fed as tick `tick` begins, before the queued taps, in the order queued.
  void QueueEvent(uint64_t tick, const InputEvent& event);
  // A whole tap: down in tick `tick` (0: the next tick), up in the one after; with a point, as a
  // pointer there. A tap due while the previous one is still down goes down a tick later.
  void QueueTap(uint64_t tick = 0, std::optional<Vec2> canvasPoint = {});

 private:
  void Apply(const InputEvent& event);
  void ApplyPrimary(bool down);
  void ApplyPrimaryAt(Vec2 canvasPoint, bool down);
  void ApplyKey(Key k, bool down);
  void ApplyMove(Vec2 canvasPoint);
  void ApplyFocus(bool focused);

  bool primaryDown_ = false;
  bool primaryHeld_ = false;
  bool hasPointer_ = false;
  Vec2 pointer_;
  bool focused_ = true;
  std::function<void(bool)> focusListener_;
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
  std::deque<std::pair<uint64_t, InputEvent>> queuedEvents_;  // soonest first; a replay queues thousands
  std::vector<InputEvent> fed_;
};

}  // namespace fc
