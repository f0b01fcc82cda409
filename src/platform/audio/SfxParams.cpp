/*
 * Checks a JSON document member by member and converts it to SfxParams. Plain numbers go through
 * one table that pairs each name with a struct member and its bounds, while the waveform and the
 * seed have checks of their own. Values gather in a local copy that starts from the defaults, and
 * the caller's struct is written only after the last check has passed.
 */
#include "platform/audio/SfxParams.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>

#include "platform/core/JsonInput.h"

namespace fc {
namespace {

// Both bounds are inclusive. The member pointer lets one loop fill every float field, so a new
// numeric parameter needs only its field and a row in the table.
struct NumberField {
  std::string_view name;
  float SfxParams::*member;
  float min;
  float max;
};

// The bounds keep every file renderable: no endless clip, no pitch beyond hearing.
constexpr NumberField kNumberFields[] = {
    {"attack", &SfxParams::attack, 0, 10},
    {"sustain", &SfxParams::sustain, 0, 10},
    {"punch", &SfxParams::punch, 0, 1},
    {"decay", &SfxParams::decay, 0, 10},
    {"frequency", &SfxParams::frequency, 1, 20000},
    {"slide", &SfxParams::slide, -1000, 1000},
    {"deltaSlide", &SfxParams::deltaSlide, -10000, 10000},
    {"vibratoDepth", &SfxParams::vibratoDepth, 0, 24},
    {"vibratoSpeed", &SfxParams::vibratoSpeed, 0, 100},
    {"arpeggioAmount", &SfxParams::arpeggioAmount, -48, 48},
    {"arpeggioTime", &SfxParams::arpeggioTime, 0, 10},
    {"duty", &SfxParams::duty, 0, 1},
    {"dutySweep", &SfxParams::dutySweep, -10, 10},
    {"repeatSpeed", &SfxParams::repeatSpeed, 0, 10},
    {"phaserOffset", &SfxParams::phaserOffset, 0, 20},
    {"phaserSweep", &SfxParams::phaserSweep, -100, 100},
    {"lowPass", &SfxParams::lowPass, 0, 20000},
    {"lowPassSweep", &SfxParams::lowPassSweep, -20, 20},
    {"lowPassResonance", &SfxParams::lowPassResonance, 0, 0.95f},
    {"highPass", &SfxParams::highPass, 0, 20000},
    {"highPassSweep", &SfxParams::highPassSweep, -20, 20},
    {"volume", &SfxParams::volume, 0, 1},
};

// Attack, sustain and decay may each reach 10, so their sum needs a limit of its own.
constexpr float kMaxSeconds = 10;

std::string ParseWaveform(const nlohmann::json& value, Waveform& out) {
  static constexpr std::pair<std::string_view, Waveform> kNames[] = {
      {"square", Waveform::Square}, {"saw", Waveform::Saw},           {"sine", Waveform::Sine},
      {"noise", Waveform::Noise},   {"triangle", Waveform::Triangle},
  };
  if (value.is_string())
    for (auto& [name, wave] : kNames)
      if (value.get<std::string>() == name) {
        out = wave;
        return {};
      }
  return fmt::format("\"waveform\" is one of square, saw, sine, noise, triangle, not {}", QuoteJson(value));
}

}  // namespace

std::string ParseSfxParams(const nlohmann::json& doc, SfxParams& out) {
  if (!doc.is_object()) return "a parameter file is one JSON object";
  SfxParams p;
  for (auto& [key, value] : doc.items()) {
    if (key == "description") continue;  // a note for whoever tunes the sound
    if (key == "waveform") {
      if (std::string error = ParseWaveform(value, p.waveform); !error.empty()) return error;
      continue;
    }
    if (key == "seed") {
      // The comparison is made in 64 bits, before narrowing: 4294967296 would otherwise become
      // seed 0. Negative and fractional numbers fail the first test.
      if (!value.is_number_unsigned() || value.get<uint64_t>() > UINT32_MAX)
        return fmt::format("\"seed\" must be a whole number from 0 to {}", UINT32_MAX);
      p.seed = value.get<uint32_t>();
      continue;
    }
    const NumberField* field = nullptr;
    for (auto& f : kNumberFields)
      if (f.name == key) field = &f;
    if (!field) return fmt::format("unknown member \"{}\"", key);
    // NaN stands for anything that is not a number. It fails every comparison, so the negated
    // range test below rejects it; testing for v < min or v > max would let it through.
    const double v = value.is_number() ? value.get<double>() : NAN;
    if (!(v >= field->min && v <= field->max))
      return fmt::format("\"{}\" must be a number from {} to {}, not {}", key, field->min, field->max, QuoteJson(value));
    p.*(field->member) = static_cast<float>(v);
  }
  // The sum is known only after the loop, and defaults count: a file with just "attack": 10 comes
  // to 10.2 seconds and is refused.
  if (!(p.Seconds() > 0 && p.Seconds() <= kMaxSeconds))
    return fmt::format("attack + sustain + decay must be above 0 and at most {} seconds", kMaxSeconds);
  out = p;
  return {};
}

}  // namespace fc
