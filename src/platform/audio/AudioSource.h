#pragma once
// Plays clips for its object: its own clip (Play, Stop, optionally from the start and looping),
// and one-shots of any clip that overlap freely. Everything it plays sounds at its volume times
// the one-shot's scale, and follows SetVolume while it plays. The `music` source plays on the
// music channel and always loops. With no sound device all of it is silent. A `preload` source
// makes its clip ready once its scene's first frame is up, without playing it: a loading screen
// can make the next scene's music while it shows, rather than that scene's first frames.
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class AudioSource : public Component {
 public:
  FC_COMPONENT(AudioSource)
  AssetPath clip;
  float volume = 1;
  bool loop = false;
  bool playOnStart = false;
  bool music = false;
  bool preload = false;

  void Fields(FieldVisitor& v) override {
    v("clip", clip);
    v("volume", volume);
    v("loop", loop);
    v("playOnStart", playOnStart);
    v("music", music);
    v("preload", preload);
  }
  const MessageTable& Messages() const override;

  void Start() override;
  void OnDisable() override;
  void OnRemoved() override;

  // Starts its own clip from the beginning, cutting off its previous play (not its one-shots).
  void Play();
  // Stops its own clip and its one-shots.
  void Stop();
  void PlayOneShot(const AssetPath& oneShot, float volumeScale = 1);
  void SetVolume(float newVolume);
  // Its own clip is sounding.
  bool IsPlaying() const;

 private:
  AudioSystem* System() const;
  Sequence Preload();
  void Prune();

  AudioVoice main_;
  std::vector<AudioVoice> oneShots_;
};

}  // namespace fc
