/*
 * Renders a clip one output sample at a time: the pitch movements give a frequency, the frequency
 * advances the oscillator's phase, and the averaged wave passes through the filters and the phaser
 * before the envelope scales it. The phase, the slide, the noise table, the filters and the phaser
 * all carry state from one sample to the next, so samples must be computed in order and each clip
 * needs fresh objects.
 */
#include "platform/audio/SfxSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace fc {
namespace {

// Square, saw and noise steps alias badly at the output rate: those oscillators run this much
// faster and are averaged down. Sine and triangle have no steps and run at the output rate.
constexpr int kOversample = 8;
constexpr double kPi = std::numbers::pi;
constexpr float kRumbleCutoff = 15;
// Must stay below half the sample rate (22050 Hz), where the tangent in the filters' coefficients
// runs off to infinity.
constexpr float kMaxCutoff = 20000;

// Noise that is the same everywhere: xorshift32, not a library distribution.
class Noise {
 public:
  // Xorshift never leaves a state of zero, so seed 0 is replaced by a fixed non-zero one.
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) { Refill(); }
  void Refill() {
    for (float& v : table_) v = Next();
  }
  float At(double phase) const { return table_[static_cast<size_t>(phase * kSize) % kSize]; }

 private:
  static constexpr size_t kSize = 32;  // values per oscillator period: the noise follows the pitch
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) * 2.0f - 1.0f;
  }
  uint32_t state_;
  std::array<float, kSize> table_{};
};

// Expects a phase from 0 up to 1. A duty of 0.25 holds the square high for the first quarter of
// the period; the triangle climbs from -1 at phase 0 to 1 at 0.5 and falls back.
float Wave(Waveform w, double phase, float duty, const Noise& noise) {
  switch (w) {
    case Waveform::Square: return phase < duty ? 1.0f : -1.0f;
    case Waveform::Saw: return static_cast<float>(1 - 2 * phase);
    case Waveform::Sine: return static_cast<float>(std::sin(2 * kPi * phase));
    case Waveform::Triangle: return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    case Waveform::Noise: return noise.At(phase);
  }
  return 0;
}

// Zero-delay-feedback state-variable low-pass: stays stable while its cut-off sweeps anywhere.
// Its coefficients are recomputed only when the cut-off moves: most filters never sweep.
class LowPass {
 public:
  float Process(float x, double cutoff, float resonance) {
    // The initial -1 forces a computation on the first call. A change of resonance alone is not
    // noticed, so the resonance must stay constant for as long as the cut-off does.
    if (cutoff != cutoff_) {
      cutoff_ = cutoff;
      const double g = std::tan(kPi * std::clamp(cutoff, 1.0, double(kMaxCutoff)) / kAudioSampleRate);
      // Damping: 2 at resonance 0, down to 0.195 at 0.95. It stays above zero, so the ringing
      // still dies away.
      const double k = 2.0 - 1.9 * resonance;
      a1_ = 1 / (1 + g * (g + k));
      a2_ = g * a1_;
      a3_ = g * a2_;
    }
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return static_cast<float>(v2);
  }

 private:
  double cutoff_ = -1;
  double a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

// A one-pole low-pass whose output is subtracted from the input. Under a constant input the low
// part settles at that value, so an offset fades to zero.
class HighPass {
 public:
  float Process(float x, double cutoff) {
    if (cutoff != cutoff_) {
      cutoff_ = cutoff;
      const double g = std::tan(kPi * std::clamp(cutoff, 1.0, double(kMaxCutoff)) / kAudioSampleRate);
      gain_ = g / (1 + g);
    }
    const double v = (x - s_) * gain_;
    const double low = v + s_;
    s_ = low + v;
    return static_cast<float>(x - low);
  }

 private:
  double cutoff_ = -1;
  double gain_ = 0;
  double s_ = 0;
};

class Phaser {
 public:
  float Process(float x, double delaySamples) {
    history_[pos_] = x;
    // The limit of kSize - 2 leaves room for the older neighbour read below; one sample more and
    // that read would wrap round to the newest sample. The longest delay is thus 1022 samples,
    // about 23 ms.
    const double d = std::clamp(delaySamples, 0.0, double(kSize - 2));
    const size_t whole = static_cast<size_t>(d);
    const float frac = static_cast<float>(d - whole);
    const float a = history_[(pos_ + kSize - whole) % kSize];
    const float b = history_[(pos_ + kSize - whole - 1) % kSize];
    pos_ = (pos_ + 1) % kSize;
    // A delay of 2.25 samples mixes in the value a quarter of the way from two samples ago to
    // three. At delay 0 the result is x itself, since x is stored before the read.
    return 0.5f * (x + a + (b - a) * frac);
  }

 private:
  static constexpr size_t kSize = 1024;
  std::array<float, kSize> history_{};
  size_t pos_ = 0;
};

// A cut-off that moves by `octavesPerSecond`; exp2 is skipped for the many that stand still.
double Swept(double hertz, double octavesPerSecond, double t) {
  return octavesPerSecond == 0 ? hertz : hertz * std::exp2(octavesPerSecond * t);
}

// The attack rises to the punch level so that the envelope never jumps: a jump is a click.
float Envelope(const SfxParams& p, double t) {
  // With an attack of 0 this test fails at once, which also avoids dividing by zero; the sustain
  // works the same way.
  if (t < p.attack) return static_cast<float>((1 + p.punch) * t / p.attack);
  t -= p.attack;
  if (t < p.sustain) return static_cast<float>(1 + p.punch * (1 - t / p.sustain));
  t -= p.sustain;
  return p.decay > 0 ? static_cast<float>(std::max(0.0, 1 - t / p.decay)) : 0.0f;
}

}  // namespace

std::vector<float> SynthesizeSfx(const SfxParams& p) {
  const size_t count = static_cast<size_t>(std::lround(double(p.Seconds()) * kAudioSampleRate));
  std::vector<float> out(count);
  const double dt = 1.0 / kAudioSampleRate;
  const bool phaserOn = p.phaserOffset > 0 || p.phaserSweep != 0;
  const int oversample = p.waveform == Waveform::Sine || p.waveform == Waveform::Triangle ? 1 : kOversample;
  Noise noise(p.seed);
  LowPass lowPass;
  HighPass highPass;
  Phaser phaser;
  double phase = 0;
  double pitch = 0;  // semitones the slide has moved so far
  double slide = p.slide;
  double cycleStart = 0;
  double lastSemitones = 0;
  double frequency = std::clamp(double(p.frequency), 1.0, 20000.0);

  for (size_t i = 0; i < count; ++i) {
    const double t = i * dt;
    if (p.repeatSpeed > 0 && t - cycleStart >= p.repeatSpeed) {
      // Adding the period, rather than taking t, keeps rounding to whole samples from building up
      // over many repeats.
      cycleStart += p.repeatSpeed;
      pitch = 0;
      slide = p.slide;
    }
    const double local = t - cycleStart;
    const double arpeggio = p.arpeggioTime > 0 && local >= p.arpeggioTime ? p.arpeggioAmount : 0;
    // Runs on the clip's time, not the cycle's, so a repeat does not restart the vibrato.
    const double vibrato = p.vibratoDepth > 0 ? p.vibratoDepth * std::sin(2 * kPi * p.vibratoSpeed * t) : 0;
    // The exponential is recomputed only when the pitch has moved. Twelve semitones double the
    // frequency: 440 Hz becomes 880.
    if (const double semitones = pitch + arpeggio + vibrato; semitones != lastSemitones) {
      lastSemitones = semitones;
      frequency = std::clamp(p.frequency * std::exp2(semitones / 12), 1.0, 20000.0);
    }
    // At a duty of 0 or 1 the square would never switch and would be a constant level.
    const float duty = static_cast<float>(std::clamp(p.duty + p.dutySweep * local, 0.01, 0.99));
    pitch = std::clamp(pitch + slide * dt, -120.0, 120.0);
    slide += p.deltaSlide * dt;

    const double step = frequency / (kAudioSampleRate * oversample);
    float sum = 0;
    for (int k = 0; k < oversample; ++k) {
      phase += step;
      // One subtraction is enough: at 20000 Hz without oversampling the step is about 0.45, so the
      // phase never passes 2.
      if (phase >= 1) {
        phase -= 1;
        if (p.waveform == Waveform::Noise) noise.Refill();
      }
      sum += Wave(p.waveform, phase, duty, noise);
    }
    float x = sum / oversample;

    if (p.lowPass > 0) x = lowPass.Process(x, Swept(p.lowPass, p.lowPassSweep, t), p.lowPassResonance);
    // One filter serves both purposes: with highPass at 0 the maximum is the rumble cut-off.
    x = highPass.Process(x, std::max(double(kRumbleCutoff), Swept(p.highPass, p.highPassSweep, t)));
    if (phaserOn)
      x = phaser.Process(x, (p.phaserOffset + p.phaserSweep * t) * 0.001 * kAudioSampleRate);
    out[i] = x * Envelope(p, t) * p.volume;
  }
  return out;
}

// Clamping comes before the conversion, as a larger value would not fit 16 bits. The scale is
// symmetric, so -1 becomes -32767.
int16_t ToPcm16(float sample) { return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)); }

std::vector<int16_t> ToPcm16(std::span<const float> samples) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) { return ToPcm16(s); });
  return pcm;
}

}  // namespace fc
