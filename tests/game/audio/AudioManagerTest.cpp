// The game's sound component: what it plays and at what volume, the distance and time limits of
// barks and bird calls, and the two switches, measured in what SDL's disk driver captures of the
// mix.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/audio/AudioManager.h"
#include "platform/audio/AudioSystem.h"
#include "support/DiskCapture.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

constexpr float kPlayerHeight = 10;
constexpr float kBeepPeak = 0.5f;  // of sounds/beep.sfx.json and sounds/hum.sfx.json

// The audio object with every effect set to a 50 ms beep, the character's source, the camera's
// music (a steady hum) and two pictures for each switch.
class AudioManagerTest : public GameFixture {
 protected:
  // The switches as stored when the scene starts; the first start of the game writes both on.
  void MakeAudio(bool device = false, int voice = 1, int music = 1) {
    Store().SetInt("VoiceVolium", voice);
    Store().SetInt("MusicVolium", music);
    engine_->AddService(std::make_unique<AudioSystem>(*engine_, device ? SoundDevice::AtOnce : SoundDevice::None));
    engine_->Components().Register<AudioSource>();
    Create("Player", {0, kPlayerHeight, 0}).SetTag("Player");
    player_ = &GetScene().FindByName("Player")->Add<AudioSource>();
    SceneObject& camera = Create("Camera");
    music_ = &camera.Add<AudioSource>();
    music_->clip.path = "sounds/hum.sfx.json";
    music_->music = true;
    music_->playOnStart = true;
    SceneObject& audio = Create("Audio");
    audio.SetTag("Audio");
    audio.SetActive(false);  // until its references are set, as the scene loader does
    effects_ = &audio.Add<AudioSource>();
    for (const char* name : {"SettingVoice", "PauseVoice", "SettingMusic", "PauseMusic"})
      Create(name).Add<UiImage>().SetSprite(std::string("on/") + name);
    manager_ = &audio.Add<AudioManager>();
    for (AssetPath* clip : {&manager_->DogBarkSnd, &manager_->BirdSnd, &manager_->ButtonClickSnd, &manager_->GetBurgarkSnd})
      clip->path = "sounds/beep.sfx.json";
    manager_->PlayerAudioSource.Bind(&player_->Object());
    manager_->CameraAudioSource.Bind(&camera);
    manager_->VoiceBTN.resize(2);
    manager_->MusicBTN.resize(2);
    manager_->VoiceBTN[0].Bind(GetScene().FindByName("SettingVoice"));
    manager_->VoiceBTN[1].Bind(GetScene().FindByName("PauseVoice"));
    manager_->MusicBTN[0].Bind(GetScene().FindByName("SettingMusic"));
    manager_->MusicBTN[1].Bind(GetScene().FindByName("PauseMusic"));
    manager_->VoiceBTNoffTexture.path = "off/voice";
    manager_->MusicBTNoffTexture.path = "off/music";
    audio.SetActive(true);
    Frames(1);
  }
  std::string Picture(const char* name) { return GetScene().FindByName(name)->Get<UiImage>()->sprite.path; }
  const std::deque<AudioPlayRecord>& Plays() { return engine_->GetService<AudioSystem>()->RecentPlays(); }
  int PlaysOf(const std::string& path) {
    return static_cast<int>(std::count_if(Plays().begin(), Plays().end(), [&](auto& p) { return p.path == path; }));
  }
  // Steps `seconds` of game time at the pace of the sound device, so that the capture keeps time.
  void RealSeconds(float seconds) {
    for (int i = FramesIn(seconds); i > 0; --i) {
      Frames(1);
      SDL_Delay(16);
    }
  }

  AudioSource* player_ = nullptr;
  AudioSource* music_ = nullptr;
  AudioSource* effects_ = nullptr;
  AudioManager* manager_ = nullptr;
};

TEST_F(AudioManagerTest, EveryEffectIsAOneShotAtItsVolume) {
  MakeAudio();
  const struct {
    void (AudioManager::*play)();
    float volume;
  } cases[] = {{&AudioManager::ButtonClick, 0.5f}, {&AudioManager::GetBurgar, 0.7f}};
  for (auto& c : cases) {
    (manager_->*c.play)();
    EXPECT_FLOAT_EQ(Plays().back().volume, c.volume);
    EXPECT_FALSE(Plays().back().loop);
  }
  EXPECT_TRUE(Plays().front().music) << "the camera's music";
  EXPECT_FLOAT_EQ(Plays().front().volume, AudioManager::kMusicVolume);
}

// The limits of the two creature sounds are independent of each other: a bark and a call in the
// same frame both play, and a call blocks calls for 0.6 s as a bark blocks barks for 0.2 s.
TEST_F(AudioManagerTest, BarksAndBirdCallsHaveTheirOwnQuietSpells) {
  MakeAudio();
  manager_->BirdSnd.path = "sounds/hum.sfx.json";
  manager_->DogBark(kPlayerHeight);
  manager_->Bird(kPlayerHeight);
  EXPECT_EQ(PlaysOf("sounds/beep.sfx.json"), 1);
  EXPECT_EQ(PlaysOf("sounds/hum.sfx.json"), 2) << "the music and the call";
  Seconds(0.25f);
  manager_->DogBark(kPlayerHeight);
  manager_->Bird(kPlayerHeight);
  EXPECT_EQ(PlaysOf("sounds/beep.sfx.json"), 2);
  EXPECT_EQ(PlaysOf("sounds/hum.sfx.json"), 2);
  Seconds(0.4f);
  manager_->Bird(kPlayerHeight - 6.4f);
  EXPECT_EQ(PlaysOf("sounds/hum.sfx.json"), 3);
  for (const AudioPlayRecord& p : Plays()) {
    if (!p.music) {
      EXPECT_TRUE(p.volume >= 0.1f && p.volume <= 0.35f) << p.volume;
    }
  }
}

TEST_F(AudioManagerTest, PressingASwitchTwiceComesBackToTheFirstStateAndPictures) {
  MakeAudio();
  // The on-pictures are what the first picture of each switch shows when the scene starts.
  EXPECT_EQ(Picture("PauseVoice"), "on/SettingVoice");
  EXPECT_EQ(Picture("PauseMusic"), "on/SettingMusic");

  manager_->VoiceSet();
  EXPECT_EQ(Store().GetInt("VoiceVolium"), 0);
  EXPECT_EQ(Picture("SettingVoice"), "off/voice");
  EXPECT_EQ(Picture("PauseVoice"), "off/voice");
  EXPECT_EQ(effects_->volume, 0);
  EXPECT_EQ(player_->volume, 0);
  EXPECT_FLOAT_EQ(music_->volume, 0.3f) << "music is its own switch";
  manager_->VoiceSet();
  EXPECT_EQ(Store().GetInt("VoiceVolium"), 1);
  EXPECT_EQ(Picture("SettingVoice"), "on/SettingVoice");
  EXPECT_EQ(Picture("PauseVoice"), "on/SettingVoice");
  EXPECT_EQ(effects_->volume, 1);

  manager_->MusicSet();
  EXPECT_EQ(Store().GetInt("MusicVolium"), 0);
  EXPECT_EQ(music_->volume, 0);
  EXPECT_EQ(Picture("PauseMusic"), "off/music");
  manager_->MusicSet();
  EXPECT_FLOAT_EQ(music_->volume, 0.3f);
  EXPECT_EQ(Picture("PauseMusic"), "on/SettingMusic");
}

class AudioCaptureTest : public AudioManagerTest {
 protected:
  // Runs `play` with the disk driver and returns what the mixer wrote.
  std::vector<int16_t> Capture(const std::function<void()>& play, int voice = 1, int music = 1) {
    test::DiskCapture capture;
    MakeAudio(true, voice, music);
    EXPECT_TRUE(engine_->GetService<AudioSystem>()->HasDevice());
    play();
    RealSeconds(0.3f);
    return capture.Finish(*engine_);
  }
};

TEST_F(AudioCaptureTest, ABarkIsHeardUpToSixPointFourUnitsAway) {
  const auto samples = Capture([this] {
    music_->Stop();
    manager_->DogBark(kPlayerHeight + 6.5f);  // too far: dropped, and it blocks nothing
    manager_->DogBark(kPlayerHeight - 6.4f);
    RealSeconds(0.3f);
    manager_->DogBark(kPlayerHeight + 6.4f);
    manager_->DogBark(kPlayerHeight - 6.5f);
  });
  EXPECT_EQ(test::Bursts(samples), 2);
}

TEST_F(AudioCaptureTest, BarksTenthOfASecondApartPlayOnceAndAgainAfterTheSpell) {
  const auto samples = Capture([this] {
    music_->Stop();
    manager_->DogBark(kPlayerHeight);
    RealSeconds(0.1f);
    manager_->DogBark(kPlayerHeight);
    RealSeconds(0.15f);
    manager_->DogBark(kPlayerHeight);
  });
  EXPECT_EQ(test::Bursts(samples), 2);
}

TEST_F(AudioCaptureTest, WithEffectsOffOnlyTheMusicIsHeardAndWithBothOffNothing) {
  const auto music = Capture(
      [this] {
        manager_->ButtonClick();
        manager_->GetBurgar();
        manager_->DogBark(kPlayerHeight);
      },
      0, 1);
  EXPECT_NEAR(test::Peak(music) / 32767.0, AudioManager::kMusicVolume * kBeepPeak, 0.01)
      << "the music at its volume, nothing else";
  Boot();
  const auto silence = Capture([this] { manager_->ButtonClick(); }, 0, 0);
  ASSERT_FALSE(silence.empty());
  EXPECT_EQ(test::Peak(silence), 0);
}

}  // namespace
}  // namespace fc::gametest
