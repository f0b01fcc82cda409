#pragma once
// Renders a sound effect from its parameters: one oscillator, its pitch and duty movements, a
// resonant low-pass and a high-pass filter, a phaser, then the envelope. The same parameters always
// give the same samples: the noise has its own seeded generator, never the game's.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/SfxParams.h"

namespace fc {

// Mono samples at kAudioSampleRate, nominally within -1..1; Seconds() long.
std::vector<float> SynthesizeSfx(const SfxParams& params);

// 16-bit PCM, values beyond full scale held at full scale.
int16_t ToPcm16(float sample);
std::vector<int16_t> ToPcm16(std::span<const float> samples);

}  // namespace fc
