#pragma once
// Whether a frame draws the picture that is on the screen already, told from its drawing calls
// alone: each call adds what it draws (texture, place, colour) to the frame's fingerprint. Once
// a frame has drawn the same picture as the one before, the next ones are rehearsed: their
// calls are fingerprinted but draw nothing, and while the fingerprint stays the same nothing is
// drawn or presented and the window's loop may sleep. A rehearsal that finds a change shows
// nothing either; the frame after it draws for real.
#include <cstddef>
#include <cstdint>

namespace fc {

class StillPicture {
 public:
  // A frame's drawing begins; true when it is only rehearsed.
  bool BeginFrame();
  void Add(const void* bytes, size_t size);
  template <class T>
  void Add(const T& value) {
    Add(&value, sizeof value);
  }
  // The frame's drawing calls are over: true when it must be presented.
  bool EndFrame();
  // The window lost its picture or changed: the next frame draws for real.
  void MustShow() { mustShow_ = true; }
  // The last frame showed nothing new.
  bool Still() const { return still_; }
  bool Rehearsing() const { return rehearsing_; }

 private:
  static constexpr uint64_t kEmpty = 14695981039346656037ull;  // FNV-1a's offset basis
  uint64_t fingerprint_ = kEmpty;
  uint64_t shown_ = 0;
  bool rehearsing_ = false;
  bool still_ = false;
  bool mustShow_ = true;
};

}  // namespace fc
