#pragma once
// The channels the game's sounds play on, mixed into SDL's audio device as 16-bit stereo at
// kAudioSampleRate (SDL converts for whatever the hardware takes). A clip is mono or stereo
// samples at that rate; a mono clip sounds alike on both sides, mixed from its one copy.
// Channels add up in their order, each scaled by its volume and the master volume and held at
// full scale, as SDL's own mixing does.
#include <cstdint>
#include <vector>

namespace fc {

struct MixerClip {
  std::vector<int16_t> samples;  // interleaved when stereo
  int channels = 1;
  size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
};

class Mixer {
 public:
  static constexpr int kMaxVolume = 128;

  Mixer() = default;
  ~Mixer() { Close(); }
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the default device with `channels` mixing channels; false (SDL_GetError says why)
  // when none opens.
  bool Open(int channels);
  void Close();
  bool IsOpen() const { return device_ != 0; }

  // Starts `clip` on a channel from its beginning, replacing what played there. The clip must
  // outlive its play (Halt, or the end of a clip that does not loop).
  void Play(int channel, const MixerClip& clip, bool loop, int volume);
  void Halt(int channel);
  void HaltAll();
  bool Playing(int channel) const;
  void SetVolume(int channel, int volume);
  void SetMasterVolume(int volume);

 private:
  struct Channel {
    const MixerClip* clip = nullptr;
    size_t frame = 0;  // the next to mix
    bool loop = false;
    int volume = kMaxVolume;
  };
  static void Callback(void* mixer, uint8_t* stream, int bytes);
  void Mix(int16_t* out, size_t frames);
  bool Valid(int channel) const { return channel >= 0 && static_cast<size_t>(channel) < channels_.size(); }

  uint32_t device_ = 0;  // SDL's id of the open device
  std::vector<Channel> channels_;  // touched by the device's thread under its lock
  int master_ = kMaxVolume;
};

}  // namespace fc
