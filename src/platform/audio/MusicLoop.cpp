#include "platform/audio/MusicLoop.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <utility>

namespace fc {
namespace {

constexpr size_t kFeedFrames = 1024;  // of the loop's own format, put into the stream at a time

size_t FrameBytes(SDL_AudioFormat format, int channels) {
  return size_t(SDL_AUDIO_BITSIZE(format) / 8) * size_t(channels);
}

}  // namespace

MusicLoop::MusicLoop() : volume_(MIX_MAX_VOLUME), master_(MIX_MAX_VOLUME) {
  Uint16 format = 0;
  if (Mix_QuerySpec(&deviceRate_, &format, &deviceChannels_) == 0) return;
  deviceFormat_ = format;
  const size_t frame = FrameBytes(deviceFormat_, deviceChannels_);
  blockBytes_ = int(block_.size() / frame * frame);
  Mix_HookMusic(&MusicLoop::Hook, this);
}

MusicLoop::~MusicLoop() {
  Mix_HookMusic(nullptr, nullptr);
  Stop();
}

bool MusicLoop::Play(const LoopSamples& samples, int volume) {
  const size_t frame = FrameBytes(samples.format, samples.channels);
  LoopSamples whole = samples;
  if (frame > 0) whole.bytes -= whole.bytes % frame;
  SDL_AudioStream* stream = blockBytes_ > 0 && !whole.empty()
                                ? SDL_NewAudioStream(whole.format, Uint8(whole.channels), whole.rate, deviceFormat_,
                                                     Uint8(deviceChannels_), deviceRate_)
                                : nullptr;
  {
    const std::lock_guard hold(lock_);
    std::swap(stream_, stream);
    samples_ = whole;
    reader_.reset();
    if (whole.packed) reader_.emplace(*whole.packed);
    next_ = 0;
    volume_ = volume;
    playing_ = stream_ != nullptr;
  }
  if (stream) SDL_FreeAudioStream(stream);
  return playing_;
}

void MusicLoop::Stop() {
  SDL_AudioStream* stream = nullptr;
  {
    const std::lock_guard hold(lock_);
    std::swap(stream_, stream);
    playing_ = false;
  }
  if (stream) SDL_FreeAudioStream(stream);
}

void SDLCALL MusicLoop::Hook(void* self, Uint8* out, int bytes) { static_cast<MusicLoop*>(self)->Mix(out, bytes); }

void MusicLoop::Mix(Uint8* out, int bytes) {
  const std::lock_guard hold(lock_);
  if (!stream_ || paused_) return;
  // The mixer's own arithmetic for a channel: channel volume, then master volume, each of 128.
  const int volume = volume_ * master_ / MIX_MAX_VOLUME;
  while (bytes > 0) {
    const int want = std::min(bytes, blockBytes_);
    while (SDL_AudioStreamAvailable(stream_) < want)
      if (!Feed()) return Drop();
    const int got = SDL_AudioStreamGet(stream_, block_.data(), want);
    if (got <= 0) return Drop();
    // Even silent, the loop moves on, so that it comes back where it would have been.
    SDL_MixAudioFormat(out, block_.data(), deviceFormat_, Uint32(got), volume);
    out += got;
    bytes -= got;
  }
}

// Out of memory in the stream, the only way it fails: the loop stops, and says so to Playing.
void MusicLoop::Drop() {
  SDL_FreeAudioStream(stream_);
  stream_ = nullptr;
  playing_ = false;
}

bool MusicLoop::Feed() {
  if (reader_) {
    const size_t unpacked = reader_->Next(unpacked_);
    return SDL_AudioStreamPut(stream_, unpacked_.data(), int(unpacked * sizeof(int16_t))) == 0;
  }
  const size_t count = std::min(kFeedFrames * FrameBytes(samples_.format, samples_.channels), samples_.bytes - next_);
  if (SDL_AudioStreamPut(stream_, samples_.data + next_, int(count)) != 0) return false;
  next_ = (next_ + count) % samples_.bytes;
  return true;
}

}  // namespace fc
