#pragma once
// The game's one sound component, on the object tagged "Audio". Every effect is a one-shot on its
// own source at a fixed volume scale, so effects overlap and none cuts another off. Barks and bird
// calls are heard only near the character and at most once per short spell each. The two sound
// switches (effects, music) live in the settings store; their toggle pictures follow them.
#include <string>
#include <vector>

#include "game/core/GameDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/ui/UiImage.h"

namespace fc {

class AudioManager : public Component {
 public:
  FC_COMPONENT(AudioManager)

  AssetPath DogBarkSnd;
  AssetPath BirdSnd;
  AssetPath GetBurgarkSnd;
  AssetPath ReachFloorSnd;
  AssetPath BoxSmashSnd;
  AssetPath SlotMachinMoveSnd;
  AssetPath WinCharacterSnd;
  AssetPath ButtonClickSnd;
  AssetPath GameOverSnd;
  AssetPath ReviveSnd;
  AssetPath GiftBtnSnd;
  AssetPath NoMoneySnd;
  AssetPath AddPowerupSnd;
  ComponentRef<AudioSource> PlayerAudioSource;
  ComponentRef<AudioSource> CameraAudioSource;
  std::vector<ComponentRef<UiImage>> VoiceBTN;
  std::vector<ComponentRef<UiImage>> MusicBTN;
  AssetPath VoiceBTNoffTexture;
  AssetPath MusicBTNoffTexture;

  // A creature this far above or below the character, or farther, is not heard.
  static constexpr float kHearingDistance = 6.5f;
  static constexpr float kMusicVolume = 0.3f;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void OnActivate() override;

  // `dist` is the height of the creature that calls.
  virtual void DogBark(float dist);
  virtual void Bird(float dist);
  // Type 1 ends the bird call's quiet spell, type 2 the bark's.
  virtual Sequence SndOFF(int type);
  virtual void GetBurgar();
  virtual void ReachFloor();
  virtual void BoxSmash();
  virtual void SlotMachinMove();
  virtual void WinCharacter();
  virtual void ButtonClick();
  virtual void GameOver();
  virtual void Revive();
  virtual void GiftBTN();
  virtual void NoMoney();
  virtual void AddPowerup();
  virtual void VoiceSet();
  virtual void MusicSet();
  virtual void RefreshAudio();

 private:
  void PlayOnce(const AssetPath& clip, float volumeScale);
  bool Hears(float height) const;
  void Toggle(std::string_view key);

  AudioSource* audioS = nullptr;
  ObjectRef _player;
  bool BirdSndOn = false;
  bool DogSndOn = false;
  std::string VoiceBTNonTexture;
  std::string MusicBTNonTexture;
  GameDataManager DataManager;
};

}  // namespace fc
