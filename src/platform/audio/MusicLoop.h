#pragma once
// The one music loop, played through the mixer's music hook instead of a channel: a channel plays
// a clip only in the device's own format, a stereo copy twice the size of the 16-bit mono loop the
// game renders (more on a device with more channels or a higher rate), and four times the size of
// that loop packed. The hook unpacks and converts the loop as it plays, a block at a time, and
// wraps round to its start with no gap.
#include <SDL_audio.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>

#include "platform/audio/PackedPcm.h"

namespace fc {

// What the loop plays over and over, which must outlive its play: the game's own music, packed,
// or a decoded file's bytes in a format of their own.
struct LoopSamples {
  const PackedPcm* packed = nullptr;  // 16-bit mono at kAudioSampleRate; when null, the bytes below
  const Uint8* data = nullptr;
  size_t bytes = 0;
  SDL_AudioFormat format = AUDIO_S16SYS;
  int channels = 1;
  int rate = 0;

  bool empty() const { return packed ? packed->empty() : bytes == 0; }
};

class MusicLoop {
 public:
  // Hooks into the mixer, whose device must be open; the destructor unhooks it.
  MusicLoop();
  ~MusicLoop();
  MusicLoop(const MusicLoop&) = delete;
  MusicLoop& operator=(const MusicLoop&) = delete;

  // Replaces what plays with `samples` from their start, at a volume as SetVolume's; false (and
  // silence) when SDL cannot convert them for the device.
  bool Play(const LoopSamples& samples, int volume);
  void Stop();
  bool Playing() const { return playing_; }
  // Both as the mixer's channel and master volumes (0..MIX_MAX_VOLUME), which the mixer itself
  // never applies to the hook's output.
  void SetVolume(int volume) { volume_ = volume; }
  void SetMasterVolume(int volume) { master_ = volume; }
  // A paused loop sounds nothing and stands still, to go on where it stopped.
  void SetPaused(bool paused) { paused_ = paused; }

 private:
  static void SDLCALL Hook(void* self, Uint8* out, int bytes);
  void Mix(Uint8* out, int bytes);
  bool Feed();
  void Drop();

  SDL_AudioFormat deviceFormat_ = AUDIO_S16SYS;
  int deviceChannels_ = 2;
  int deviceRate_ = 0;
  int blockBytes_ = 0;  // the most of the device's format converted at once: whole frames of block_
  std::atomic<int> volume_;
  std::atomic<int> master_;
  std::atomic<bool> playing_ = false;
  std::atomic<bool> paused_ = false;

  // The hook runs on the audio thread; it holds the lock while it mixes, Play and Stop while they
  // swap what plays.
  std::mutex lock_;
  LoopSamples samples_;
  std::optional<PackedPcm::Reader> reader_;  // of packed samples
  size_t next_ = 0;  // of bytes: the one fed to the stream next
  SDL_AudioStream* stream_ = nullptr;
  std::array<Uint8, 4096> block_{};
  std::array<int16_t, PackedPcm::kBlock> unpacked_{};
};

}  // namespace fc
