/*
 * Mixes clips into SDL's output on the device's own thread, which calls Callback and through it
 * Mix for each buffer. The other methods change channel state from outside that thread, so they
 * hold the device lock, which SDL also holds around the callback. Channels point at their clips
 * and copy nothing. The master volume is kept across Close and Open.
 */
#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/SfxParams.h"

namespace fc {
namespace {

constexpr int kBufferFrames = 1024;

// One source sample added to a mixed one, as SDL_MixAudioFormat adds 16-bit samples.
void AddSample(int16_t& mixed, int16_t sample, int volume) {
  // A sample of 10000 at volume 64 adds 5000; onto 30000 that makes 35000, which is held at 32767
  // instead of wrapping to a negative value.
  const int scaled = sample * volume / Mixer::kMaxVolume;
  mixed = static_cast<int16_t>(std::clamp(mixed + scaled, -32768, 32767));
}

// Holds the device's thread out while it lives.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    // Id 0 means no device, hence no thread to hold out.
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

bool Mixer::Open(int channels) {
  Close();
  // Sized before the device starts, because the callback walks this vector.
  channels_.assign(static_cast<size_t>(std::max(channels, 1)), Channel{});
  SDL_AudioSpec wanted{};
  wanted.freq = kAudioSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = &Mixer::Callback;
  wanted.userdata = this;
  // No changes allowed: the mix is always this format, and SDL converts for the hardware.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Mixer::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for the device's thread to end
  device_ = 0;
  // Emptied only after the thread has ended; from here Valid refuses each index until the next
  // Open.
  channels_.clear();
}

void Mixer::Play(int channel, const MixerClip& clip, bool loop, int volume) {
  if (!Valid(channel)) return;
  DeviceLock lock(device_);
  // An empty clip is stored as no clip, so Mix can count on at least one frame being left in what
  // it plays.
  channels_[static_cast<size_t>(channel)] = {clip.Frames() > 0 ? &clip : nullptr, 0, loop,
                                             std::clamp(volume, 0, kMaxVolume)};
}

void Mixer::Halt(int channel) {
  if (!Valid(channel)) return;
  DeviceLock lock(device_);
  // Once this returns, the callback no longer reads the clip, so its owner may free it.
  channels_[static_cast<size_t>(channel)].clip = nullptr;
}

void Mixer::HaltAll() {
  DeviceLock lock(device_);
  for (Channel& c : channels_) c.clip = nullptr;
}

bool Mixer::Playing(int channel) const {
  if (!Valid(channel)) return false;
  DeviceLock lock(device_);
  return channels_[static_cast<size_t>(channel)].clip != nullptr;
}

void Mixer::SetVolume(int channel, int volume) {
  if (!Valid(channel)) return;
  DeviceLock lock(device_);
  channels_[static_cast<size_t>(channel)].volume = std::clamp(volume, 0, kMaxVolume);
}

void Mixer::SetMasterVolume(int volume) {
  DeviceLock lock(device_);
  master_ = std::clamp(volume, 0, kMaxVolume);
}

void Mixer::Callback(void* mixer, uint8_t* stream, int bytes) {
  static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
}

void Mixer::Mix(int16_t* out, size_t frames) {
  // Channels add onto the buffer, so it has to start as silence.
  std::memset(out, 0, frames * 2 * sizeof(int16_t));
  for (Channel& c : channels_) {
    size_t at = 0;
    while (c.clip && at < frames) {
      const MixerClip& clip = *c.clip;
      // Stops at the end of the buffer or the clip, whichever is nearer: a looping clip of 300
      // frames fills 1024 as 300, 300, 300 and 124, and resumes at frame 124 next time.
      const size_t n = std::min(frames - at, clip.Frames() - c.frame);
      const int volume = c.volume * master_ / kMaxVolume;
      const int16_t* from = clip.samples.data() + c.frame * static_cast<size_t>(clip.channels);
      int16_t* to = out + at * 2;
      if (clip.channels == 1) {
        for (size_t i = 0; i < n; ++i, to += 2) {
          AddSample(to[0], from[i], volume);
          AddSample(to[1], from[i], volume);
        }
      } else {
        for (size_t i = 0; i < 2 * n; ++i) AddSample(to[i], from[i], volume);
      }
      at += n;
      c.frame += n;
      if (c.frame == clip.Frames()) {
        c.frame = 0;
        if (!c.loop) c.clip = nullptr;
      }
    }
  }
}

}  // namespace fc
