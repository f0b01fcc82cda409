#include "platform/core/Input.h"

#include <algorithm>

namespace fc {

void Input::BeginTick(uint64_t tick) {
  for (const Key key : keysToRelease_) SetKey(key, false);
  keysToRelease_.clear();
  while (!queuedKeys_.empty() && queuedKeys_.front().tick <= tick) {
    SetKey(queuedKeys_.front().key, true);
    keysToRelease_.push_back(queuedKeys_.front().key);
    queuedKeys_.erase(queuedKeys_.begin());
  }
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
  primaryDown_ = false;
  hasPointer_ = false;
  keysDown_.fill(false);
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
  return (KeyHeld(Key::Right) ? 1.0f : 0.0f) - (KeyHeld(Key::Left) ? 1.0f : 0.0f);
}

void Input::PressPrimary(bool down) {
  if (down && !primaryHeld_) primaryDown_ = true;
  primaryHeld_ = down;
}

void Input::PressPrimaryAt(Vec2 point, bool down) {
  PressPrimary(down);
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

void Input::MovePointer(int id, Vec2 point) {
  for (auto& t : touches_)
    if (t.id == id && t.phase != TouchPhase::Ended) {
      t.deltaPosition = t.deltaPosition + (point - t.position);
      t.position = point;
      t.phase = TouchPhase::Moved;
      t.deltaTime = 0;
    }
}

void Input::SetKey(Key k, bool down) {
  if (down && !keys_[size_t(k)]) keysDown_[size_t(k)] = true;
  keys_[size_t(k)] = down;
  if (k == Key::Space) PressPrimary(down);
}

void Input::QueueTap(uint64_t tick, std::optional<Vec2> canvasPoint) {
  const auto later = std::upper_bound(queuedTaps_.begin(), queuedTaps_.end(), tick,
                                      [](uint64_t t, const QueuedTap& q) { return t < q.tick; });
  queuedTaps_.insert(later, {tick, canvasPoint});
}

void Input::QueueKeyPress(uint64_t tick, Key key) {
  const auto later = std::upper_bound(queuedKeys_.begin(), queuedKeys_.end(), tick,
                                      [](uint64_t t, const QueuedKey& q) { return t < q.tick; });
  queuedKeys_.insert(later, {tick, key});
}

}  // namespace fc
