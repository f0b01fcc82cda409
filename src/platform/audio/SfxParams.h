#pragma once
// The parameters of one synthesised sound effect, as a parameter file (*.sfx.json) writes them.
// Every member of the file is optional; a file names only what differs from these defaults.
// Times are seconds, pitches semitones, frequencies hertz, levels 0..1.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace fc {

constexpr int kAudioSampleRate = 44100;

enum class Waveform { Square, Saw, Sine, Noise, Triangle };

struct SfxParams {
  Waveform waveform = Waveform::Square;
  // Envelope: a linear rise to 1 + punch, a hold that eases from there back to 1, a linear fall
  // to silence. The clip lasts attack + sustain + decay.
  float attack = 0;
  float sustain = 0.1f;
  float punch = 0;
  float decay = 0.1f;
  // Pitch: starts at `frequency` and slides by `slide` semitones per second, the slide itself
  // changing by `deltaSlide` semitones per second per second.
  float frequency = 440;
  float slide = 0;
  float deltaSlide = 0;
  float vibratoDepth = 0;  // semitones either side
  float vibratoSpeed = 0;  // hertz
  // Arpeggio: the pitch jumps by `arpeggioAmount` semitones `arpeggioTime` seconds in (0: never).
  float arpeggioAmount = 0;
  float arpeggioTime = 0;
  // Square wave duty cycle, and its change per second.
  float duty = 0.5f;
  float dutySweep = 0;
  // Restarts pitch, slide, arpeggio and duty every `repeatSpeed` seconds (0: never); the
  // envelope carries on.
  float repeatSpeed = 0;
  // Phaser: the sound mixed with itself delayed by `phaserOffset` milliseconds, the delay moving
  // by `phaserSweep` milliseconds per second. Both 0: no phaser.
  float phaserOffset = 0;
  float phaserSweep = 0;
  // Filters. Cut-offs in hertz (0: filter off), sweeps in octaves per second. Rumble below 15 Hz
  // is always removed so that no clip carries a clicking offset.
  float lowPass = 0;
  float lowPassSweep = 0;
  float lowPassResonance = 0;  // 0 soft .. 0.95 ringing
  float highPass = 0;
  float highPassSweep = 0;
  float volume = 0.5f;
  uint32_t seed = 1;  // of the noise waveform: the same file always sounds the same

  float Seconds() const { return attack + sustain + decay; }
};

// Fills `out` from a parameter file's document. Returns an error text naming the member at fault,
// or an empty text. Unknown members are errors, so that a misspelt name cannot go unnoticed.
std::string ParseSfxParams(const nlohmann::json& doc, SfxParams& out);

}  // namespace fc
