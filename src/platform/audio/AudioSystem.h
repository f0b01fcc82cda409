#pragma once
// The sound device and what plays on it: a clip cache by asset path, 32 mixing channels so that
// one-shots overlap freely, and the one music loop on the mixer's music hook. Without a device
// (headless, or no sound card) every play is a silent no-op, but each is still written to a short
// log so that tests and the automation protocol can see what the game played.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Service.h"

namespace fc {

class Engine;
class MusicLoop;
struct AudioClip;

// A sound started on a channel. It stops counting as playing once the channel plays something
// else, so holders never touch a stranger's sound.
struct AudioVoice {
  int channel = -1;
  uint64_t id = 0;
  float scale = 1;  // the volume scale it was played at, relative to its source's volume
};

struct AudioPlayRecord {
  std::string path;
  float volume = 0;  // the volume it was played at, 0..1
  bool loop = false;
  bool music = false;
  double time = 0;  // game time of the play
};

// When the sound device opens. The game's own run opens it once its first frame is up, or at its
// first sound if that comes sooner: opening a device, and closing it at quit, can take longer
// than everything else the first frame waits for.
enum class SoundDevice { None, AtOnce, AfterFirstFrame };

class AudioSystem : public Service {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kMusicChannel = 0;  // the music's voices; one-shots never take it
  static constexpr size_t kLogLength = 64;

  // A windowed run opens the sound device; a headless run only when SDL_AUDIODRIVER asks for
  // SDL's disk driver (SDL_DISKAUDIOFILE names the capture file), so that tests can listen.
  static bool WantsDevice(bool headless);

  AudioSystem(Engine& engine, SoundDevice device);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool HasDevice() const { return open_; }
  // Everything is silent while the window does not have the player, and sounds again when it
  // does; what plays meanwhile still plays (and is logged), unheard. While a full-screen ad is up
  // everything is silent too, and the music stands still, to go on where it stopped.
  bool Muted() const { return away_ || adUp_; }
  void FocusChanged(Engine&, bool focused) override;
  void LateUpdate(Engine&) override;

  // Plays a clip (a path under assets/) at a volume of 0..1, once or looping; music replaces the
  // music that plays and always loops. Returns a voice that is not playing when nothing could sound.
  AudioVoice Play(const std::string& path, float volume, bool loop, bool music = false);
  bool IsPlaying(const AudioVoice& voice) const;
  void SetVolume(const AudioVoice& voice, float volume);
  void Stop(const AudioVoice& voice);
  // Loads a clip as Play would, playing nothing, so that its first play does not wait for it.
  void Preload(const std::string& path, bool music) { Clip(path, music); }
  size_t LoadedClips() const { return clips_.size() + loops_.size(); }

  // The most recent plays, oldest first, at most kLogLength.
  const std::deque<AudioPlayRecord>& RecentPlays() const { return plays_; }

  void PollEvents(Engine&) override;
  void EndFrame(Engine&) override { frameShown_ = true; }
  void Shutdown(Engine&) override;

 private:
  void OpenIfPending();
  void Open();
  void Close();
  void SetMasterVolume();
  // Loads a clip once in the form it is played in; null without a device.
  const AudioClip* Clip(const std::string& path, bool music);
  int PlayMusic(const AudioClip& clip, const std::string& path, float volume);
  int PlayOnChannel(const AudioClip& clip, const std::string& path, float volume, bool loop);
  int FreeChannel() const;
  bool Owns(const AudioVoice& voice) const;

  Engine& engine_;
  bool open_ = false;
  bool openPending_ = false;  // a device is wanted after the first frame
  bool frameShown_ = false;
  bool away_ = false;  // the window does not have the player
  bool adUp_ = false;
  std::unique_ptr<MusicLoop> music_;  // while the device is open
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;  // as channels play them
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> loops_;  // as the music hook plays them
  std::array<uint64_t, kChannels> channelVoice_{};  // id of the voice each channel last started
  uint64_t nextVoice_ = 1;
  std::deque<AudioPlayRecord> plays_;
};

}  // namespace fc
