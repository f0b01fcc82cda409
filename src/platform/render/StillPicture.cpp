/*
 * Hashes a frame's drawing calls between BeginFrame and EndFrame and compares the result with the
 * last shown frame.
 */
#include "platform/render/StillPicture.h"

namespace fc {

bool StillPicture::BeginFrame() {
  rehearsing_ = still_ && !mustShow_;
  fingerprint_ = kEmpty;
  return rehearsing_;
}

void StillPicture::Add(const void* bytes, size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) fingerprint_ = (fingerprint_ ^ p[i]) * 1099511628211ull;
}

bool StillPicture::EndFrame() {
  const bool same = fingerprint_ == shown_;
  if (rehearsing_) {
    rehearsing_ = false;
    still_ = same;
    return false;
  }
  // A rehearsal never gets here, so after a change the real frame still differs from shown_.
  shown_ = fingerprint_;
  still_ = same && !mustShow_;
  mustShow_ = false;
  return true;
}

}  // namespace fc
