#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/audio/ClipFile.h"
#include "platform/audio/MusicLoop.h"
#include "platform/audio/SfxParams.h"
#include "platform/audio/SoundFileLimits.h"
#include "platform/core/Engine.h"
#include "platform/services/AdService.h"
#include "platform/core/Log.h"

namespace fc {

// A clip in the form it plays in: on a channel, from a chunk in the device's format; as the music,
// from samples that the music hook converts as it plays.
struct AudioClip {
  AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip() {
    if (chunk) Mix_FreeChunk(chunk);
  }

  Mix_Chunk* chunk = nullptr;  // a decoded file, or a synthesised clip's deviceSamples; null when silent
  std::vector<uint8_t> deviceSamples;
  PackedPcm packed;  // a synthesised music loop
  LoopSamples loop;  // what the music hook plays: the packed samples or the chunk; empty when silent
};

namespace {

constexpr int kChunkFrames = 1024;

constexpr size_t kConvertBlock = 16384;  // samples converted at a time

// The clip in the device's own format, which the mixer then plays as it is. Converted a block at
// a time, so that the music (half a minute of samples) never has a second copy of itself beside
// it, nor the mixer's wider scratch buffer; empty when SDL cannot convert.
std::vector<uint8_t> DeviceSamples(const std::vector<int16_t>& pcm) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) return {};
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, kAudioSampleRate, format, Uint8(channels), rate);
  if (!stream) return {};
  std::vector<uint8_t> out;
  const size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(format) / 8) * size_t(channels);
  out.reserve((pcm.size() * size_t(rate) / kAudioSampleRate + 64) * frameBytes);
  auto drain = [&] {
    const int ready = SDL_AudioStreamAvailable(stream);
    if (ready <= 0) return;
    const size_t at = out.size();
    out.resize(at + size_t(ready));
    out.resize(at + size_t(std::max(0, SDL_AudioStreamGet(stream, out.data() + at, ready))));
  };
  bool ok = true;
  for (size_t at = 0; ok && at < pcm.size(); at += kConvertBlock) {
    const size_t count = std::min(kConvertBlock, pcm.size() - at);
    ok = SDL_AudioStreamPut(stream, pcm.data() + at, int(count * sizeof(int16_t))) == 0;
    drain();
  }
  ok = ok && SDL_AudioStreamFlush(stream) == 0;
  drain();
  SDL_FreeAudioStream(stream);
  if (!ok) return {};
  return out;
}

LoopSamples DeviceLoop(const Mix_Chunk& chunk) {
  LoopSamples loop{.data = chunk.abuf, .bytes = chunk.alen};
  Uint16 format = 0;
  if (Mix_QuerySpec(&loop.rate, &format, &loop.channels) == 0) return {};
  loop.format = format;
  return loop;
}

// Loads or renders the clip at `path` once, for a channel or for the music hook.
std::unique_ptr<AudioClip> LoadClip(const std::string& path, const std::string& file, bool music) {
  auto clip = std::make_unique<AudioClip>();
  if (!IsSynthesisedClip(path)) {
    if (const std::string refusal = SoundFileRefusal(file); !refusal.empty()) {
      LogError("sound {}: cannot load ({}); it stays silent", path, refusal);
      return clip;
    }
    clip->chunk = Mix_LoadWAV(file.c_str());
    if (!clip->chunk)
      LogError("sound {}: cannot load ({}); it stays silent", path, Mix_GetError());
    else if (music)
      clip->loop = DeviceLoop(*clip->chunk);
    return clip;
  }
  std::vector<int16_t> pcm = RenderClipFile(file, path);
  if (pcm.empty()) return clip;
  if (music) {
    clip->packed = PackedPcm(pcm);
    clip->loop = {.packed = &clip->packed, .rate = kAudioSampleRate};
    return clip;
  }
  clip->deviceSamples = DeviceSamples(pcm);
  if (!clip->deviceSamples.empty())
    clip->chunk = Mix_QuickLoad_RAW(clip->deviceSamples.data(), static_cast<Uint32>(clip->deviceSamples.size()));
  else
    LogError("sound {}: cannot convert it for the sound device ({}); it stays silent", path, SDL_GetError());
  return clip;
}

int MixerVolume(float volume) {
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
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
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kAudioSampleRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    LogWarning("audio: cannot open the sound device ({}); the game plays silently", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  music_ = std::make_unique<MusicLoop>();
  open_ = true;
  SetMasterVolume();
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
  music_.reset();  // unhooked before the samples it plays from go
  Mix_HaltChannel(-1);
  clips_.clear();
  loops_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Shutdown(Engine&) { Close(); }

void AudioSystem::FocusChanged(Engine&, bool focused) {
  away_ = !focused;
  SetMasterVolume();
}

void AudioSystem::LateUpdate(Engine& engine) {
  const AdService* ads = engine.GetService<AdService>();
  const bool adUp = ads && ads->ShowsFullScreen();
  if (adUp == adUp_) return;
  adUp_ = adUp;
  SetMasterVolume();
}

void AudioSystem::SetMasterVolume() {
  if (!open_) return;
  const int volume = Muted() ? 0 : MIX_MAX_VOLUME;
  Mix_MasterVolume(volume);
  music_->SetMasterVolume(volume);
  music_->SetPaused(adUp_);
}

const AudioClip* AudioSystem::Clip(const std::string& path, bool music) {
  OpenIfPending();
  if (!open_) return nullptr;
  auto& slot = (music ? loops_ : clips_)[path];
  if (!slot) slot = LoadClip(path, engine_.AssetFile(path), music);
  return slot.get();
}

int AudioSystem::FreeChannel() const {
  for (int channel = 0; channel < kChannels; ++channel)
    if (channel != kMusicChannel && !Mix_Playing(channel)) return channel;
  return -1;
}

AudioVoice AudioSystem::Play(const std::string& path, float volume, bool loop, bool music) {
  volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  plays_.push_back({path, volume, loop || music, music, engine_.Time().time});
  if (plays_.size() > kLogLength) plays_.pop_front();

  AudioVoice voice;
  const AudioClip* clip = Clip(path, music);
  if (!clip) return voice;
  const int channel = music ? PlayMusic(*clip, path, volume) : PlayOnChannel(*clip, path, volume, loop);
  if (channel < 0) return voice;
  voice.channel = channel;
  voice.id = nextVoice_++;
  channelVoice_[channel] = voice.id;
  return voice;
}

// Both give the channel the clip plays on, or -1 when it cannot sound.
int AudioSystem::PlayMusic(const AudioClip& clip, const std::string& path, float volume) {
  if (clip.loop.empty()) return -1;
  if (!music_->Play(clip.loop, MixerVolume(volume))) {
    LogOnce(LogLevel::Warning, fmt::format("audio: cannot play {} ({})", path, SDL_GetError()));
    return -1;
  }
  return kMusicChannel;
}

int AudioSystem::PlayOnChannel(const AudioClip& clip, const std::string& path, float volume, bool loop) {
  if (!clip.chunk) return -1;
  const int channel = FreeChannel();
  if (channel < 0) {
    LogOnce(LogLevel::Warning, fmt::format("audio: all {} channels are busy; a sound was dropped", kChannels - 1));
    return -1;
  }
  // The volume is set before the sound starts, so its first buffer is never mixed at the last one.
  Mix_HaltChannel(channel);
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, clip.chunk, loop ? -1 : 0) < 0) {
    LogOnce(LogLevel::Warning, fmt::format("audio: cannot play {} ({})", path, Mix_GetError()));
    return -1;
  }
  return channel;
}

bool AudioSystem::Owns(const AudioVoice& voice) const {
  return open_ && voice.channel >= 0 && voice.channel < kChannels && channelVoice_[voice.channel] == voice.id;
}

bool AudioSystem::IsPlaying(const AudioVoice& voice) const {
  if (!Owns(voice)) return false;
  return voice.channel == kMusicChannel ? music_->Playing() : Mix_Playing(voice.channel) != 0;
}

void AudioSystem::SetVolume(const AudioVoice& voice, float volume) {
  if (!IsPlaying(voice)) return;
  if (voice.channel == kMusicChannel)
    music_->SetVolume(MixerVolume(volume));
  else
    Mix_Volume(voice.channel, MixerVolume(volume));
}

void AudioSystem::Stop(const AudioVoice& voice) {
  if (!IsPlaying(voice)) return;
  if (voice.channel == kMusicChannel)
    music_->Stop();
  else
    Mix_HaltChannel(voice.channel);
}

}  // namespace fc
