#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/audio/ClipFile.h"
#include "platform/audio/SfxParams.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fc {
namespace {

constexpr int kChunkFrames = 1024;

// The mixer converts clips to the device's format as it loads them; a WAV image in memory is the
// one way in that it converts from.
Mix_Chunk* ChunkFromPcm(const std::vector<int16_t>& pcm) {
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * sizeof(int16_t));
  std::vector<uint8_t> wav(44 + dataBytes);
  uint8_t* p = wav.data();
  auto put = [&p](const void* bytes, size_t n) {
    std::memcpy(p, bytes, n);
    p += n;
  };
  auto u32 = [&put](uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    put(b, 4);
  };
  auto u16 = [&put](uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    put(b, 2);
  };
  put("RIFF", 4), u32(36 + dataBytes), put("WAVE", 4);
  put("fmt ", 4), u32(16), u16(1), u16(1), u32(kAudioSampleRate), u32(kAudioSampleRate * 2), u16(2), u16(16);
  put("data", 4), u32(dataBytes);
  for (int16_t s : pcm) u16(static_cast<uint16_t>(s));
  return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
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
  Mix_MasterVolume(muted_ ? 0 : MIX_MAX_VOLUME);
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
  Mix_HaltChannel(-1);
  for (auto& [path, clip] : clips_)
    if (clip->chunk) Mix_FreeChunk(clip->chunk);
  clips_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Shutdown(Engine&) { Close(); }

void AudioSystem::FocusChanged(Engine&, bool focused) {
  muted_ = !focused;
  // Every sound, the music loop included, plays on a mixer channel: the master volume holds them all.
  if (open_) Mix_MasterVolume(muted_ ? 0 : MIX_MAX_VOLUME);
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
      const std::vector<int16_t> pcm = RenderClipFile(file, path);
      if (!pcm.empty()) slot->chunk = ChunkFromPcm(pcm);
    } else {
      slot->chunk = Mix_LoadWAV(file.c_str());
      if (!slot->chunk) LogError("sound {}: cannot load ({}); it stays silent", path, Mix_GetError());
    }
  }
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
  const AudioClip* clip = Clip(path);
  if (!clip || !clip->chunk) return voice;
  const int channel = music ? kMusicChannel : FreeChannel();
  if (channel < 0) {
    LogOnce(LogLevel::Warning, fmt::format("audio: all {} channels are busy; a sound was dropped", kChannels - 1));
    return voice;
  }
  // The volume is set before the sound starts, so its first buffer is never mixed at the last one.
  Mix_HaltChannel(channel);
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, clip->chunk, loop || music ? -1 : 0) < 0) {
    LogOnce(LogLevel::Warning, fmt::format("audio: cannot play {} ({})", path, Mix_GetError()));
    return voice;
  }
  voice.channel = channel;
  voice.id = nextVoice_++;
  channelVoice_[channel] = voice.id;
  return voice;
}

bool AudioSystem::Owns(const AudioVoice& voice) const {
  return open_ && voice.channel >= 0 && voice.channel < kChannels && channelVoice_[voice.channel] == voice.id;
}

bool AudioSystem::IsPlaying(const AudioVoice& voice) const { return Owns(voice) && Mix_Playing(voice.channel); }

void AudioSystem::SetVolume(const AudioVoice& voice, float volume) {
  if (IsPlaying(voice)) Mix_Volume(voice.channel, MixerVolume(volume));
}

void AudioSystem::Stop(const AudioVoice& voice) {
  if (IsPlaying(voice)) Mix_HaltChannel(voice.channel);
}

}  // namespace fc
