/*
 * Turns fed events into the per-tick state that game code reads. Live input, queued events and
 * queued taps meet in Feed, which records each event in fed_ before Apply changes the state, so a
 * recording fed again takes the same path. BeginTick comes before game code reads a tick and
 * EndTick after it: the first feeds what is due, the second clears what lasts one tick, while held
 * keys and unfinished touches carry over.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <cassert>

namespace fc {

namespace {
constexpr std::pair<Key, std::string_view> kKeyNames[] = {
    {Key::Left, "left"},   {Key::Right, "right"}, {Key::Up, "up"},       {Key::Down, "down"},
    {Key::Escape, "escape"}, {Key::Space, "space"}, {Key::Enter, "enter"}, {Key::F3, "f3"},
};
static_assert(std::size(kKeyNames) == size_t(Key::Count), "every key has a name");
}  // namespace

// Key::Count has no row in the table and gives an empty name.
std::string_view KeyName(Key key) {
  const auto named = std::ranges::find(kKeyNames, key, &std::pair<Key, std::string_view>::first);
  return named == std::end(kKeyNames) ? std::string_view() : named->second;
}

// The match is exact, case included: "left" finds a key, "Left" gives nullopt.
std::optional<Key> KeyNamed(std::string_view name) {
  const auto named = std::ranges::find(kKeyNames, name, &std::pair<Key, std::string_view>::second);
  return named == std::end(kKeyNames) ? std::nullopt : std::optional<Key>(named->first);
}

void Input::BeginTick(uint64_t tick) {
  // The queue is sorted, so the first event of a later tick ends the loop; events whose tick has
  // already passed are fed too.
  while (!queuedEvents_.empty() && queuedEvents_.front().first <= tick) {
    Feed(queuedEvents_.front().second);
    queuedEvents_.pop_front();
  }
  // A release takes the whole turn, so taps never overlap: two taps both due at tick 5 go down at
  // 5 and 7, and up at 6 and 8.
  if (releaseNext_) {
    releaseNext_ = false;
    if (releaseAt_)
      PressPrimaryAt(*releaseAt_, false);
    else
      PressPrimary(false);
  } else if (!queuedTaps_.empty() && queuedTaps_.front().tick <= tick) {
    releaseAt_ = queuedTaps_.front().at;
    queuedTaps_.erase(queuedTaps_.begin());
    if (releaseAt_)
      PressPrimaryAt(*releaseAt_, true);
    else
      PressPrimary(true);
    releaseNext_ = true;
  }
}

void Input::EndTick(float seconds) {
  fed_.clear();
  primaryDown_ = false;
  hasPointer_ = false;
  keysDown_.fill(false);
  // Ended touches go only now, so the tick that just ran could still see them.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.deltaTime += seconds;
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

bool Input::AnythingPressed() const {
  const auto down = [](bool b) { return b; };
  return primaryDown_ || primaryHeld_ || !touches_.empty() || std::ranges::any_of(keys_, down) ||
         std::ranges::any_of(keysDown_, down);
}

float Input::Horizontal() const {
  // Both arrows held cancel out to 0.
  return (KeyHeld(Key::Right) ? 1.0f : 0.0f) - (KeyHeld(Key::Left) ? 1.0f : 0.0f);
}

void Input::Feed(const InputEvent& event) {
  fed_.push_back(event);
  Apply(event);
}

void Input::Apply(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Primary: ApplyPrimary(event.down); break;
    case InputEvent::Kind::Pointer: ApplyPrimaryAt(event.at, event.down); break;
    case InputEvent::Kind::Move: ApplyMove(event.at); break;
    case InputEvent::Kind::Key: ApplyKey(event.key, event.down); break;
    case InputEvent::Kind::Focus: ApplyFocus(event.down); break;
  }
}

void Input::ApplyPrimary(bool down) {
  // A repeated down while held is no new press. An up leaves primaryDown_ set, so a quick tap
  // between two ticks still counts.
  if (down && !primaryHeld_) primaryDown_ = true;
  primaryHeld_ = down;
}

void Input::ApplyPrimaryAt(Vec2 point, bool down) {
  ApplyPrimary(down);
  if (down) {
    hasPointer_ = true;
    pointer_ = point;
    touches_.push_back({0, point, {}, 0, TouchPhase::Began});
    return;
  }
  for (auto& t : touches_)
    if (t.id == 0 && t.phase != TouchPhase::Ended) {
      t.deltaPosition = point - t.position;
      t.position = point;
      t.phase = TouchPhase::Ended;
      t.deltaTime = 0;
    }
}

void Input::ApplyMove(Vec2 point) {
  for (auto& t : touches_)
    if (t.id == 0 && t.phase != TouchPhase::Ended) {
      // Several moves in one tick add up: x from 10 to 15 to 18 gives a delta of 8.
      t.deltaPosition = t.deltaPosition + (point - t.position);
      t.position = point;
      t.phase = TouchPhase::Moved;
      t.deltaTime = 0;
    }
}

void Input::ApplyFocus(bool focused) {
  if (focused == focused_) return;
  // Set before the call, so a listener that asks Focused() gets the new state.
  focused_ = focused;
  if (focusListener_) focusListener_(focused);
}

void Input::ApplyKey(Key k, bool down) {
  // Key::Count would index one past the end of both key arrays.
  assert(k != Key::Count && "Key::Count names no key");
  if (down && !keys_[size_t(k)]) keysDown_[size_t(k)] = true;
  keys_[size_t(k)] = down;
  if (k == Key::Space) ApplyPrimary(down);
}

void Input::QueueTap(uint64_t tick, std::optional<Vec2> canvasPoint) {
  // upper_bound lands behind entries of the same tick, which keeps their queuing order and the
  // sorting BeginTick relies on.
  const auto later = std::upper_bound(queuedTaps_.begin(), queuedTaps_.end(), tick,
                                      [](uint64_t t, const QueuedTap& q) { return t < q.tick; });
  queuedTaps_.insert(later, {tick, canvasPoint});
}

void Input::QueueEvent(uint64_t tick, const InputEvent& event) {
  const auto later = std::upper_bound(queuedEvents_.begin(), queuedEvents_.end(), tick,
                                      [](uint64_t t, const auto& q) { return t < q.first; });
  queuedEvents_.insert(later, {tick, event});
}

}  // namespace fc
