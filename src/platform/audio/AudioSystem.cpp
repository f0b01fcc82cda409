#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/audio/ClipFile.h"
#include "platform/audio/SfxParams.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fc {
namespace {

constexpr size_t kConvertBytes = 65536;  // converted at a time

// A WAV file's samples as the mixer takes them: 16-bit at kAudioSampleRate, mono or stereo as the
// file is (more channels are mixed down to two); empty when SDL cannot read or convert it.
std::vector<int16_t> WavSamples(const std::string& file, int& channels) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &data, &bytes)) return {};
  channels = std::min<int>(spec.channels, 2);
  SDL_AudioStream* stream =
      SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Uint8(channels), kAudioSampleRate);
  std::vector<int16_t> out;
  bool ok = stream != nullptr;
  auto drain = [&] {
    const int ready = SDL_AudioStreamAvailable(stream);
    if (ready <= 0) return;
    const size_t at = out.size();
    out.resize(at + size_t(ready) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(stream, out.data() + at, ready);
    out.resize(at + size_t(std::max(0, got)) / sizeof(int16_t));
  };
  for (Uint32 at = 0; ok && at < bytes; at += kConvertBytes) {
    ok = SDL_AudioStreamPut(stream, data + at, int(std::min<Uint32>(kConvertBytes, bytes - at))) == 0;
    drain();
  }
  ok = ok && SDL_AudioStreamFlush(stream) == 0;
  if (ok) drain();
  if (stream) SDL_FreeAudioStream(stream);
  SDL_FreeWAV(data);
  if (!ok) out.clear();
  out.resize(out.size() - out.size() % size_t(channels));  // whole frames only
  return out;
}

int MixerVolume(float volume) {
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  return static_cast<int>(std::lround(v * Mixer::kMaxVolume));
}

}  // namespace

bool AudioSystem::WantsDevice(bool headless) {
  if (!headless) return true;
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver && std::string_view(driver) == "disk";
}

AudioSystem::AudioSystem(Engine& engine, SoundDevice device)
    : engine_(engine), openPending_(device == SoundDevice::AfterFirstFrame) {
  if (device == SoundDevice::AtOnce) Open();
}

AudioSystem::~AudioSystem() { Close(); }

void AudioSystem::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning("audio: no sound device ({}); the game plays silently", SDL_GetError());
    return;
  }
  if (!mixer_.Open(kChannels)) {
    LogWarning("audio: cannot open the sound device ({}); the game plays silently", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  mixer_.SetMasterVolume(muted_ ? 0 : Mixer::kMaxVolume);
  open_ = true;
}

void AudioSystem::OpenIfPending() {
  if (!std::exchange(openPending_, false)) return;
  Open();
}

void AudioSystem::PollEvents(Engine&) {
  if (frameShown_) OpenIfPending();
}

void AudioSystem::Close() {
  if (!open_) return;
  open_ = false;
  mixer_.Close();  // before the clips it plays from
  clips_.clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Shutdown(Engine&) { Close(); }

void AudioSystem::FocusChanged(Engine&, bool focused) {
  muted_ = !focused;
  // Every sound, the music loop included, plays on a mixer channel: the master volume holds them all.
  if (open_) mixer_.SetMasterVolume(muted_ ? 0 : Mixer::kMaxVolume);
}

const AudioClip* AudioSystem::Clip(const std::string& path) {
  OpenIfPending();
  if (!open_) return nullptr;
  auto& slot = clips_[path];
  if (!slot) {
    slot = std::make_unique<AudioClip>();
    slot->path = path;
    const std::string file = engine_.AssetFile(path);
    if (IsSynthesisedClip(path)) {
      slot->sound.samples = RenderClipFile(file, path);
    } else {
      slot->sound.samples = WavSamples(file, slot->sound.channels);
      if (slot->sound.samples.empty()) LogError("sound {}: cannot load ({}); it stays silent", path, SDL_GetError());
    }
  }
  return slot.get();
}

int AudioSystem::FreeChannel() const {
  for (int channel = 0; channel < kChannels; ++channel)
    if (channel != kMusicChannel && !mixer_.Playing(channel)) return channel;
  return -1;
}

AudioVoice AudioSystem::Play(const std::string& path, float volume, bool loop, bool music) {
  volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  plays_.push_back({path, volume, loop || music, music, engine_.Time().time});
  if (plays_.size() > kLogLength) plays_.pop_front();

  AudioVoice voice;
  const AudioClip* clip = Clip(path);
  if (!clip || clip->sound.samples.empty()) return voice;
  const int channel = music ? kMusicChannel : FreeChannel();
  if (channel < 0) {
    LogOnce(LogLevel::Warning, fmt::format("audio: all {} channels are busy; a sound was dropped", kChannels - 1));
    return voice;
  }
  mixer_.Play(channel, clip->sound, loop || music, MixerVolume(volume));
  voice.channel = channel;
  voice.id = nextVoice_++;
  channelVoice_[channel] = voice.id;
  return voice;
}

bool AudioSystem::Owns(const AudioVoice& voice) const {
  return open_ && voice.channel >= 0 && voice.channel < kChannels && channelVoice_[voice.channel] == voice.id;
}

bool AudioSystem::IsPlaying(const AudioVoice& voice) const { return Owns(voice) && mixer_.Playing(voice.channel); }

void AudioSystem::SetVolume(const AudioVoice& voice, float volume) {
  if (IsPlaying(voice)) mixer_.SetVolume(voice.channel, MixerVolume(volume));
}

void AudioSystem::Stop(const AudioVoice& voice) {
  if (IsPlaying(voice)) mixer_.Halt(voice.channel);
}

}  // namespace fc
