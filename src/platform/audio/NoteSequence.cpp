/*
 * Renders a JSON note sequence to 16-bit mono samples. The document is checked in full first,
 * while notes that sound alike are gathered with their start times and the total work is bounded.
 * Only then is each distinct note synthesised, added into a float mix at each of its starts, and
 * the mix scaled and converted. Errors come back as text, an empty string meaning success, and
 * leave the output untouched.
 */
#include "platform/audio/NoteSequence.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>

#include "platform/audio/SfxParams.h"
#include "platform/audio/SfxSynth.h"
#include "platform/core/JsonInput.h"

namespace fc {
namespace {

constexpr float kMaxLoopSeconds = 120;
// Rendering happens when a sound is first played, on the frame thread, so its work is bounded:
// the sound of every note laid end to end (the music: about 220 s), and of the distinct ones
// that must be synthesised (the music: about 80 s).
constexpr double kMaxMixSeconds = 1800;
constexpr double kMaxSynthSeconds = 300;
constexpr float kMixCeiling = 0.89f;  // -1 dBFS

// An absent member takes the fallback without a range check, so a caller can pass a fallback
// outside the range to recognise absence.
std::string Number(const nlohmann::json& doc, const char* name, float min, float max, float fallback, float& out) {
  auto it = doc.find(name);
  if (it == doc.end()) {
    out = fallback;
    return {};
  }
  // NAN fails both comparisons below, so a value of the wrong type gets the same message as one
  // out of range.
  const double v = it->is_number() ? it->get<double>() : NAN;
  if (!(v >= min && v <= max)) return fmt::format("\"{}\" must be a number from {} to {}", name, min, max);
  out = static_cast<float>(v);
  return {};
}

struct Note {
  float beat = 0;
  int midi = 60;
  float beats = 1;
  float velocity = 1;
};

// The mix in blocks of their own (each large enough to be its own mapping, returned to the system
// when freed), so that it becomes 16-bit samples a block at a time: the whole float mix and the
// whole 16-bit copy are never held together.
class BlockMix {
 public:
  explicit BlockMix(size_t size) { Grow(size); }

  size_t size() const { return size_; }
  // Plain division finds the block because each one but the last is full: sample 70000 is in block
  // 1 at offset 4464.
  float& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }

  // Adds silence up to `size` samples.
  void Grow(size_t size) {
    // Tops up the last block before adding another: growing from 65000 to 70000 adds 536 samples,
    // then 4464 in a new block. A size already reached changes nothing.
    while (size_ < size) {
      if (blocks_.empty() || blocks_.back().size() == kBlock) blocks_.emplace_back();
      std::vector<float>& last = blocks_.back();
      const size_t added = std::min(kBlock - last.size(), size - size_);
      last.resize(last.size() + added);
      size_ += added;
    }
  }

  template <class Visit>
  void ForEach(Visit visit) {
    for (std::vector<float>& block : blocks_)
      for (float& s : block) visit(s);
  }

  // Leaves the mix empty, so anything needed from it must be read beforehand.
  std::vector<int16_t> TakePcm16() {
    std::vector<int16_t> pcm;
    pcm.reserve(size_);
    for (std::vector<float>& block : blocks_) {
      std::transform(block.begin(), block.end(), std::back_inserter(pcm), [](float s) { return ToPcm16(s); });
      // Swapping with an empty vector gives the memory back at once, where clear would keep the
      // capacity.
      std::vector<float>().swap(block);
    }
    blocks_.clear();
    size_ = 0;
    return pcm;
  }

 private:
  static constexpr size_t kBlock = size_t{1} << 16;
  std::vector<std::vector<float>> blocks_;
  size_t size_ = 0;
};

std::string ParseNote(const nlohmann::json& j, float loopBeats, Note& note) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4 || !j[0].is_number() || !j[2].is_number() ||
      (j.size() == 4 && !j[3].is_number()))
    return "a note is [beat, pitch, beats] or [beat, pitch, beats, velocity]";
  // A whole number outside 0..127 becomes -1 and meets the same refusal as a bad name.
  if (j[1].is_number_integer())
    note.midi = static_cast<int>(WholeNumberIn(j[1], 0, 127).value_or(-1));
  else
    note.midi = j[1].is_string() ? NoteNumber(j[1].get<std::string>()) : -1;
  if (note.midi < 0 || note.midi > 127) return fmt::format("{} is not a note name or a MIDI note number", QuoteJson(j[1]));
  const auto beat = NumberIn(j[0], 0, loopBeats);
  // The loop's end is excluded, being the start of its next pass. A note may still begin before
  // the end and last beyond it.
  if (!beat || *beat >= loopBeats) return fmt::format("note at beat {} is outside the loop", QuoteJson(j[0]));
  note.beat = static_cast<float>(*beat);
  const auto beats = NumberIn(j[2], 0, loopBeats);
  if (!beats || *beats <= 0) return fmt::format("note at beat {} has no sensible length", note.beat);
  note.beats = static_cast<float>(*beats);
  const auto velocity = j.size() == 4 ? NumberIn(j[3], 0, 1) : std::optional(1.0);
  if (!velocity) return fmt::format("note at beat {}: velocity is 0..1", note.beat);
  note.velocity = static_cast<float>(*velocity);
  return {};
}

}  // namespace

// Takes a capital letter, an optional # or b, and an octave of one digit with an optional minus;
// anything else gives -1. A4 is 12 * 5 + 9 = 69 and Bb3 is 12 * 4 + 10 = 58. Results can fall
// outside 0..127, as B9 gives 131, so ParseNote checks the range afterwards.
int NoteNumber(std::string_view name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
  int semitone = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#' || name[i] == 'b') semitone += name[i++] == '#' ? 1 : -1;
  if (i >= name.size()) return -1;
  const bool negative = name[i] == '-';
  if (negative) ++i;
  // The digit must be the last character, so C10 is refused.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
  const int octave = negative ? -(name[i] - '0') : name[i] - '0';
  return 12 * (octave + 1) + semitone;
}

std::string RenderNoteSequence(const nlohmann::json& doc, std::vector<int16_t>& out, NoteSequenceInfo* info) {
  if (!doc.is_object()) return "a note sequence is one JSON object";
  for (auto& [key, value] : doc.items())
    if (key != "tempo" && key != "beats" && key != "volume" && key != "voices" && key != "tracks" && key != "loop" &&
        key != "description")
      return fmt::format("unknown member \"{}\"", key);
  float tempo = 0, loopBeats = 0, masterVolume = 1;
  for (const std::string& error : {Number(doc, "tempo", 1, 400, 0, tempo), Number(doc, "beats", 0.25f, 4096, 0, loopBeats),
                                   Number(doc, "volume", 0, 1, 1, masterVolume)})
    if (!error.empty()) return error;
  // Zero lies outside both accepted ranges, so here it can only mean that the member was absent.
  if (tempo == 0 || loopBeats == 0) return "\"tempo\" and \"beats\" are required";
  const auto loopMember = doc.find("loop");
  if (loopMember != doc.end() && !loopMember->is_boolean()) return "\"loop\" is true or false";
  const bool looping = loopMember == doc.end() || loopMember->get<bool>();
  const float beatSeconds = 60 / tempo;
  // At tempo 120 a beat lasts half a second, so 240 beats is the longest loop accepted.
  if (loopBeats * beatSeconds > kMaxLoopSeconds) return fmt::format("the loop is longer than {} seconds", kMaxLoopSeconds);

  std::map<std::string, SfxParams, std::less<>> voices;
  if (auto it = doc.find("voices"); it != doc.end()) {
    if (!it->is_object()) return "\"voices\" is an object of named synthesiser parameters";
    for (auto& [name, params] : it->items())
      if (std::string error = ParseSfxParams(params, voices[name]); !error.empty())
        return fmt::format("voice \"{}\": {}", name, error);
  }
  auto tracks = doc.find("tracks");
  if (tracks == doc.end() || !tracks->is_array()) return "\"tracks\" is a list of tracks";

  const size_t loopSamples = static_cast<size_t>(std::lround(double(loopBeats) * beatSeconds * kAudioSampleRate));
  // Loops repeat themselves: each distinct note is synthesised once and mixed in wherever it
  // sounds, then let go, so only one note's samples are held at a time.
  struct DistinctNote {
    SfxParams params;
    std::vector<size_t> starts;  // in samples
  };
  // The track is part of the key because its voice and volume shape the sound; equal notes in
  // different tracks are synthesised separately.
  std::map<std::tuple<size_t, int, float, float>, DistinctNote> distinct;  // by track, pitch, length, velocity
  double synthSeconds = 0, mixSeconds = 0;
  for (size_t t = 0; t < tracks->size(); ++t) {
    const auto& track = (*tracks)[t];
    if (!track.is_object() || !track.contains("voice") || !track["voice"].is_string())
      return fmt::format("track {}: names its \"voice\"", t);
    auto voice = voices.find(track["voice"].get<std::string>());
    if (voice == voices.end()) return fmt::format("track {}: no voice \"{}\"", t, track["voice"].get<std::string>());
    float trackVolume = 1;
    if (std::string error = Number(track, "volume", 0, 1, 1, trackVolume); !error.empty())
      return fmt::format("track {}: {}", t, error);
    if (!track.contains("notes") || !track["notes"].is_array()) return fmt::format("track {}: \"notes\" is a list", t);
    for (const auto& j : track["notes"]) {
      Note note;
      if (std::string error = ParseNote(j, loopBeats, note); !error.empty()) return fmt::format("track {}: {}", t, error);
      // Only the first occurrence sets the parameters; later ones just add a start time.
      auto [it, fresh] = distinct.try_emplace({t, note.midi, note.beats, note.velocity});
      SfxParams& params = it->second.params;
      if (fresh) {
        params = voice->second;
        // Equal temperament around note 69 at 440 Hz: 12 notes up doubles it to 880, 12 down
        // halves it to 220. This replaces the voice's own frequency.
        params.frequency = static_cast<float>(440 * std::exp2((note.midi - 69) / 12.0));
        // The written length covers attack and sustain: one beat at tempo 120 with an attack of
        // 0.1 s sustains for 0.4 s. A note shorter than its attack gets no sustain.
        params.sustain = std::max(0.0f, note.beats * beatSeconds - params.attack);
        params.volume *= trackVolume * note.velocity;
        synthSeconds += params.Seconds();
      }
      // Counted for each occurrence, while synthSeconds grows only with a fresh note. Both limits
      // are tested inside the loop, so an excessive sequence is refused before anything is
      // synthesised.
      mixSeconds += params.Seconds();
      if (synthSeconds > kMaxSynthSeconds)
        return fmt::format("its different notes last more than {} seconds in all, too much to render", kMaxSynthSeconds);
      if (mixSeconds > kMaxMixSeconds)
        return fmt::format("its notes last more than {} seconds in all, too much to render", kMaxMixSeconds);
      const double startSeconds = double(note.beat) * beatSeconds;
      // Without looping, a late note's tail lengthens the result, so its end must be bounded too.
      // In a loop the tail wraps and adds no length.
      if (!looping && startSeconds + params.Seconds() > kMaxLoopSeconds)
        return fmt::format("the sequence lasts longer than {} seconds", kMaxLoopSeconds);
      const size_t at = static_cast<size_t>(std::lround(startSeconds * kAudioSampleRate));
      it->second.starts.push_back(at);
    }
  }

  // A sequence that does not loop also starts at this length, so rests at its end are kept.
  BlockMix mix(loopSamples);
  for (auto& [key, note] : distinct) {
    const std::vector<float> sound = SynthesizeSfx(note.params);
    for (const size_t at : note.starts) {
      // Makes room for the whole sound, so the modulo below wraps nothing when the sequence does
      // not loop.
      if (!looping) mix.Grow(at + sound.size());
      // A tail past the loop's end lands at its start, as it would be heard on the next pass: in a
      // loop of 1000 samples, a sound of 300 starting at 900 puts its last 200 at 0 to 199.
      for (size_t i = 0; i < sound.size(); ++i) mix[(at + i) % mix.size()] += sound[i];
    }
  }

  float peak = 0;
  mix.ForEach([&](float& s) {
    s *= masterVolume;
    peak = std::max(peak, std::abs(s));
  });
  // One factor for the whole mix keeps the balance between notes: a peak of 1.78 halves
  // everything. A quieter mix is not raised.
  if (peak > kMixCeiling) mix.ForEach([&](float& s) { s *= kMixCeiling / peak; });
  // Must come before TakePcm16, which resets the size to zero.
  if (info) info->seconds = static_cast<float>(double(mix.size()) / kAudioSampleRate);
  out = mix.TakePcm16();
  return {};
}

}  // namespace fc
