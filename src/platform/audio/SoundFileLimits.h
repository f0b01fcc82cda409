#pragma once
// How much sound the game decodes from a WAV or OGG file, checked from the file's header before
// the mixer decodes it whole: the mixer turns every clip into the device's rate, so a clip that
// claims one sample a second, or hours of sound, would take gigabytes and seconds of the start.
#include <string>

namespace fc {

inline constexpr double kMaxSoundSeconds = 300;
inline constexpr int kMinSoundRate = 4000;
inline constexpr int kMaxSoundRate = 192000;
inline constexpr int kMaxSoundChannels = 8;

// Why the mixer is not given `file`; empty when it may be. Only WAV (PCM) and OGG Vorbis files
// are sounds the game loads.
std::string SoundFileRefusal(const std::string& file);

}  // namespace fc
