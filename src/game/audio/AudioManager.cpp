/*
 * Plays the game's sound effects and applies the two sound switches. Other objects reach it by
 * message name through the Messages table, whose handlers mostly end in PlayOnce on the source
 * that OnActivate found. Barks and bird calls first pass a distance test and a flag that SndOFF
 * clears a moment later. The switches are kept in the settings store, and RefreshAudio derives
 * volumes and pictures from there, so a change must be stored before it is called.
 */
#include "game/audio/AudioManager.h"

#include <cmath>

#include "game/core/SettingsKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace fc {
namespace {

// These are the type numbers SndOFF takes; they choose which flag it clears.
constexpr int kBirdSpell = 1;
constexpr int kBarkSpell = 2;

// Only the first two pictures of each switch follow it: one in the settings, one on the pause card.
void ShowPicture(std::vector<ComponentRef<UiImage>>& pictures, const std::string& sprite) {
  for (size_t i = 0; i < pictures.size() && i < 2; ++i)
    if (UiImage* image = pictures[i].Get()) image->SetSprite(sprite);
}

// Gives an empty path when the list is empty or its first picture can't be reached.
std::string FirstPicture(const std::vector<ComponentRef<UiImage>>& pictures) {
  const UiImage* image = pictures.empty() ? nullptr : pictures.front().Get();
  return image ? image->sprite.path : std::string();
}

}  // namespace

void AudioManager::Fields(FieldVisitor& v) {
  v("DogBarkSnd", DogBarkSnd);
  v("BirdSnd", BirdSnd);
  v("GetBurgarkSnd", GetBurgarkSnd);
  v("ReachFloorSnd", ReachFloorSnd);
  v("BoxSmashSnd", BoxSmashSnd);
  v("SlotMachinMoveSnd", SlotMachinMoveSnd);
  v("WinCharacterSnd", WinCharacterSnd);
  v("ButtonClickSnd", ButtonClickSnd);
  v("GameOverSnd", GameOverSnd);
  v("ReviveSnd", ReviveSnd);
  v("GiftBtnSnd", GiftBtnSnd);
  v("NoMoneySnd", NoMoneySnd);
  v("AddPowerupSnd", AddPowerupSnd);
  v("PlayerAudioSource", PlayerAudioSource);
  v("CameraAudioSource", CameraAudioSource);
  v("VoiceBTN", VoiceBTN);
  v("MusicBTN", MusicBTN);
  v("VoiceBTNoffTexture", VoiceBTNoffTexture);
  v("MusicBTNoffTexture", MusicBTNoffTexture);
}

// The table is built on the first call and shared by all instances. It is chained to Component's
// own table, so the base messages stay reachable. The strings are what senders use and must keep
// their spelling even if a method is renamed.
const MessageTable& AudioManager::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("DogBark", &AudioManager::DogBark)
                                        .On("Bird", &AudioManager::Bird)
                                        .On("GetBurgar", &AudioManager::GetBurgar)
                                        .On("ReachFloor", &AudioManager::ReachFloor)
                                        .On("BoxSmash", &AudioManager::BoxSmash)
                                        .On("SlotMachinMove", &AudioManager::SlotMachinMove)
                                        .On("WinCharacter", &AudioManager::WinCharacter)
                                        .On("ButtonClick", &AudioManager::ButtonClick)
                                        .On("GameOver", &AudioManager::GameOver)
                                        .On("Revive", &AudioManager::Revive)
                                        .On("GiftBTN", &AudioManager::GiftBTN)
                                        .On("NoMoney", &AudioManager::NoMoney)
                                        .On("AddPowerup", &AudioManager::AddPowerup)
                                        .On("VoiceSet", &AudioManager::VoiceSet)
                                        .On("MusicSet", &AudioManager::MusicSet)
                                        .On("RefreshAudio", &AudioManager::RefreshAudio);
  return table;
}

void AudioManager::OnActivate() {
  DataManager = GameDataManager(GetEngine());
  audioS = Object().Get<AudioSource>();
  _player.Set(GetScene().FindByTag("Player"));
  // The "on" pictures are read from the scene before RefreshAudio runs. With a switch stored as
  // off, RefreshAudio puts the "off" picture in their place, and reading afterwards would take
  // that one for "on".
  VoiceBTNonTexture = FirstPicture(VoiceBTN);
  MusicBTNonTexture = FirstPicture(MusicBTN);
  RefreshAudio();
}

// Only the difference in height counts, in either direction, and the limit itself is out of range:
// with the player at 10, a call at 16.4 is heard and one at 16.5 is not. Without a player nothing
// is heard.
bool AudioManager::Hears(float height) const {
  const SceneObject* player = _player.Get();
  return player && std::abs(height - player->Position().y) < kHearingDistance;
}

// A bark out of hearing returns before the flag is set, so it can't silence a near one. After a
// bark that sounds, another 0.1 s later is dropped, and one 0.3 s later sounds again. The volume
// is drawn anew each time so that repeats differ.
void AudioManager::DogBark(float dist) {
  if (DogSndOn || !Hears(dist)) return;
  DogSndOn = true;
  StartSequence(SndOFF(kBarkSpell));
  PlayOnce(DogBarkSnd, GetEngine().Rng().Range(0.1f, 0.32f));
}

// Works like DogBark but with its own flag and a longer spell, so barks and bird calls never hold
// each other back.
void AudioManager::Bird(float dist) {
  if (BirdSndOn || !Hears(dist)) return;
  BirdSndOn = true;
  StartSequence(SndOFF(kBirdSpell));
  PlayOnce(BirdSnd, GetEngine().Rng().Range(0.1f, 0.35f));
}

// Runs as a sequence: it pauses at the wait while the game goes on, then reopens the way for the
// next sound. Any other type ends at once and changes nothing.
Sequence AudioManager::SndOFF(int type) {
  if (type == kBirdSpell) {
    co_await Wait(0.6f);
    BirdSndOn = false;
  } else if (type == kBarkSpell) {
    co_await Wait(0.2f);
    DogSndOn = false;
  }
}

// These effects have no distance test and no quiet spell: each message starts its sound. The
// number is the clip's loudness relative to the others.
void AudioManager::GetBurgar() { PlayOnce(GetBurgarkSnd, 0.7f); }
void AudioManager::ReachFloor() { PlayOnce(ReachFloorSnd, 0.45f); }
void AudioManager::BoxSmash() { PlayOnce(BoxSmashSnd, 0.52f); }
void AudioManager::SlotMachinMove() { PlayOnce(SlotMachinMoveSnd, 0.35f); }
void AudioManager::WinCharacter() { PlayOnce(WinCharacterSnd, 0.8f); }
void AudioManager::ButtonClick() { PlayOnce(ButtonClickSnd, 0.5f); }
void AudioManager::GameOver() { PlayOnce(GameOverSnd, 0.8f); }
void AudioManager::Revive() { PlayOnce(ReviveSnd, 1); }
void AudioManager::GiftBTN() { PlayOnce(GiftBtnSnd, 0.9f); }
void AudioManager::NoMoney() { PlayOnce(NoMoneySnd, 0.6f); }
void AudioManager::AddPowerup() { PlayOnce(AddPowerupSnd, 0.7f); }

// Any value other than 0 counts as on, so a stored 3 becomes 0, and the next toggle makes it 1.
void AudioManager::Toggle(std::string_view key) {
  DataManager.SetData(key, DataManager.GetData(key) == 0 ? 1 : 0);
  RefreshAudio();
}

void AudioManager::VoiceSet() { Toggle(keys::kVoiceVolium); }
void AudioManager::MusicSet() { Toggle(keys::kMusicVolium); }

// Reads both switches afresh and keeps no copy, so it can be called again at any time with the
// same result. The effects switch covers the player's source and this object's own; the music
// switch covers the camera's source.
void AudioManager::RefreshAudio() {
  const bool voice = DataManager.GetData(keys::kVoiceVolium) != 0;
  const bool music = DataManager.GetData(keys::kMusicVolium) != 0;
  const float effects = voice ? 1 : 0;
  if (AudioSource* player = PlayerAudioSource.Get()) player->SetVolume(effects);
  if (audioS) audioS->SetVolume(effects);
  if (AudioSource* camera = CameraAudioSource.Get()) camera->SetVolume(music ? kMusicVolume : 0);
  ShowPicture(MusicBTN, music ? MusicBTNonTexture : MusicBTNoffTexture.path);
  ShowPicture(VoiceBTN, voice ? VoiceBTNonTexture : VoiceBTNoffTexture.path);
}

// Doesn't look at the effects switch, which acts through the source's volume. Without an
// AudioSource on this object the call does nothing.
void AudioManager::PlayOnce(const AssetPath& clip, float volumeScale) {
  if (audioS) audioS->PlayOneShot(clip, volumeScale);
}

}  // namespace fc
