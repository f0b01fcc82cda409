/*
 * Hands an object's sounds to the audio system and keeps the returned voices to stop or rescale
 * them later. main_ holds the source's own clip, oneShots_ the overlapping extras. The system is
 * looked up on each call; without it playing and stopping do nothing, while SetVolume still stores
 * the volume.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace fc {

const MessageTable& AudioSource::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("Play", &AudioSource::Play)
                                        .On("Stop", &AudioSource::Stop)
                                        .On("SetVolume", &AudioSource::SetVolume);
  return table;
}

AudioSystem* AudioSource::System() const { return GetEngine().GetService<AudioSystem>(); }

void AudioSource::Start() {
  if (playOnStart) Play();
  if (preload && !clip.path.empty()) StartSequence(Preload());
}

Sequence AudioSource::Preload() {
  // Loading a clip opens the sound device, which the first frame does not wait for.
  co_await NextFrame();
  // Music and channel clips are cached in separate forms, so the flag must be the one Play passes.
  if (AudioSystem* audio = System()) audio->Preload(clip.path, music);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnRemoved() { Stop(); }

void AudioSource::Play() {
  AudioSystem* audio = System();
  if (!audio) return;
  if (clip.path.empty()) {
    LogOnce(LogLevel::Warning, fmt::format("AudioSource on {}: Play with no clip", Object().Path()));
    return;
  }
  // Does nothing once the old sound has ended: the system compares voice ids, so a channel since
  // given to another sound is left alone.
  audio->Stop(main_);
  main_ = audio->Play(clip.path, volume, loop, music);
}

void AudioSource::Stop() {
  AudioSystem* audio = System();
  if (!audio) return;
  audio->Stop(main_);
  for (const AudioVoice& voice : oneShots_) audio->Stop(voice);
  main_ = {};
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const AssetPath& oneShot, float volumeScale) {
  AudioSystem* audio = System();
  if (!audio) return;
  if (oneShot.path.empty()) {
    LogOnce(LogLevel::Warning, fmt::format("AudioSource on {}: a one-shot with no clip", Object().Path()));
    return;
  }
  Prune();
  AudioVoice voice = audio->Play(oneShot.path, volume * volumeScale, false);
  // The scale stays with the voice for SetVolume: a one-shot played at volume 0.5 and scale 0.4
  // sounds at 0.2, and at 0.4 after SetVolume(1).
  voice.scale = volumeScale;
  if (audio->IsPlaying(voice)) oneShots_.push_back(voice);
}

void AudioSource::SetVolume(float newVolume) {
  // std::clamp does not catch NaN, so non-finite input becomes 0, infinity included.
  volume = std::isfinite(newVolume) ? std::clamp(newVolume, 0.0f, 1.0f) : 0.0f;
  AudioSystem* audio = System();
  if (!audio) return;
  audio->SetVolume(main_, volume);
  for (const AudioVoice& voice : oneShots_) audio->SetVolume(voice, volume * voice.scale);
}

bool AudioSource::IsPlaying() const {
  const AudioSystem* audio = System();
  return audio && audio->IsPlaying(main_);
}

// Only PlayOneShot calls this, after it has checked the system for null.
void AudioSource::Prune() {
  AudioSystem* audio = System();
  std::erase_if(oneShots_, [audio](const AudioVoice& v) { return !audio->IsPlaying(v); });
}

}  // namespace fc
