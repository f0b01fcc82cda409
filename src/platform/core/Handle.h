#pragma once
// Generational handle of a scene object: it stops resolving once its object is gone, instead of
// dangling, because the slot's generation moves on when the object is removed.
#include <cstdint>
#include <functional>

namespace fc {

struct ObjectHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  constexpr bool IsNull() const { return index == UINT32_MAX; }
  constexpr bool operator==(const ObjectHandle&) const = default;
};

}  // namespace fc

template <>
struct std::hash<fc::ObjectHandle> {
  size_t operator()(const fc::ObjectHandle& h) const noexcept {
    return std::hash<uint64_t>()((uint64_t(h.generation) << 32) | h.index);
  }
};
