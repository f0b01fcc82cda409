#pragma once
// Listening to the mix in tests: SDL's disk audio driver writes what the mixer plays to a file
// (16-bit stereo at the device rate), at the device's own pace.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"

namespace fc::test {

// Sets an environment variable for the life of a scope, or clears it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Reads what SDL's disk driver wrote.
inline std::vector<int16_t> ReadCapture(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);  // an empty one has no data()
  return samples;
}

// While it lives, a sound device opened in a headless run is the disk driver, writing to a file
// of its own.
class DiskCapture {
 public:
  DiskCapture()
      : file_((std::filesystem::temp_directory_path() / ("flapclimb-capture-" + std::to_string(getpid()) + "-" +
                                                         std::to_string(++count_) + ".raw"))
                  .string()),
        driver_("SDL_AUDIODRIVER", "disk"),
        output_("SDL_DISKAUDIOFILE", file_.c_str()) {}
  ~DiskCapture() { std::filesystem::remove(file_); }

  // Lets the last mixed buffer reach the file, shuts the engine down and returns the capture.
  std::vector<int16_t> Finish(Engine& engine) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    engine.Shutdown();
    return ReadCapture(file_);
  }

 private:
  static inline int count_ = 0;
  std::string file_;
  ScopedEnv driver_;
  ScopedEnv output_;
};

inline int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (const int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// Separate sounds in a capture: runs of audible samples parted by at least `gapSeconds` of silence.
inline int Bursts(const std::vector<int16_t>& samples, double gapSeconds = 0.01, int rate = 44100) {
  const size_t gap = static_cast<size_t>(gapSeconds * rate * 2);  // stereo
  int bursts = 0;
  size_t quiet = gap;
  for (const int16_t s : samples) {
    if (std::abs(int(s)) > 30) {
      if (quiet >= gap) ++bursts;
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return bursts;
}

}  // namespace fc::test
