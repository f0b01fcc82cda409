#pragma once
// Seconds since 1970: what the store's times and leases count in, the same on every server.
#include <chrono>
#include <cstdint>

namespace fc::server {

inline int64_t WallSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace fc::server
