// Audio: the synthesiser and its parameter files, note sequences, the game's sound set, sources
// and the sound system with no device, and what SDL's disk driver captures of a real play.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipFile.h"
#include "platform/audio/NoteSequence.h"
#include "platform/audio/SfxParams.h"
#include "platform/audio/SfxSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AdService.h"
#include "support/DiskCapture.h"

namespace fc {
namespace {

namespace fs = std::filesystem;
// Largest value of a 16-bit sample. Dividing by it puts samples on a scale where 1 is full scale,
// and multiplying by it turns a fraction such as 0.5 into a sample level.
constexpr float kFullScale = 32767;

// Files kept for the tests alone, including the deliberately broken ones; the game's own sounds
// are read from FLAPCLIMB_SOURCE_ASSETS instead.
std::string TestAudio(const std::string& name) { return std::string(FLAPCLIMB_TEST_ASSETS) + "/audio/" + name; }

// Upward zero crossings per second within [from, to) seconds: the pitch of a plain tone.
double Frequency(const std::vector<float>& s, double from, double to) {
  // The loop starts at a + 1 because each step looks back one sample. The divisor is the full
  // window even when the clip ends earlier, so a window must lie inside the clip or the pitch
  // reads low. Precision depends on the window: one crossing more or less is 1.25 Hz over 0.8 s
  // but 10 Hz over 0.1 s, which is why the tolerances below differ.
  const size_t a = static_cast<size_t>(from * kAudioSampleRate), b = static_cast<size_t>(to * kAudioSampleRate);
  int crossings = 0;
  for (size_t i = a + 1; i < b && i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  return crossings / (to - from);
}

// Root of the mean square over the part of the window that exists. The end is clipped to the clip
// and the mean is taken over the samples actually summed, so a short clip does not read as
// quieter; an empty window gives 0 instead of a division by zero.
double Rms(const std::vector<float>& s, double from, double to) {
  const size_t a = static_cast<size_t>(from * kAudioSampleRate);
  const size_t b = std::min(s.size(), static_cast<size_t>(to * kAudioSampleRate));
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
  return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

// Largest absolute sample in the window, whichever its sign. A window beyond the end of the clip
// gives 0.
float Peak(const std::vector<float>& s, double from, double to) {
  float peak = 0;
  for (size_t i = static_cast<size_t>(from * kAudioSampleRate); i < s.size() && i < to * kAudioSampleRate; ++i)
    peak = std::max(peak, std::abs(s[i]));
  return peak;
}

// Brings rendered 16-bit clips to the float scale that the measuring helpers take, so one set of
// helpers serves both the synthesiser's floats and finished clips.
std::vector<float> Floats(const std::vector<int16_t>& pcm) {
  std::vector<float> out(pcm.size());
  std::transform(pcm.begin(), pcm.end(), out.begin(), [](int16_t v) { return float(v) / kFullScale; });
  return out;
}

// A plain test tone: with no attack or decay the level is flat and the length is just the sustain,
// so a measurement shows the one parameter a test then changes. Fields not set here keep their
// defaults, among them the volume of 0.5 that the expected levels rely on.
SfxParams Tone(Waveform w, float frequency, float seconds = 1) {
  SfxParams p;
  p.waveform = w;
  p.frequency = frequency;
  p.attack = 0;
  p.sustain = seconds;
  p.decay = 0;
  return p;
}

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

TEST(AudioSynth, SameParametersGiveTheSameSamples) {
  for (const char* file : {"flap.sfx.json", "jet.sfx.json", "music.seq.json"}) {
    SCOPED_TRACE(file);
    const std::string path = std::string(FLAPCLIMB_SOURCE_ASSETS) + "/sounds/" + file;
    const auto first = RenderClipFile(path, file);
    ASSERT_FALSE(first.empty());
    // Renders the file a second time and compares sample by sample, so any state carried from one
    // render to the next would show up here.
    EXPECT_EQ(first, RenderClipFile(path, file));
  }
  SfxParams noise = Tone(Waveform::Noise, 800, 0.2f);
  const auto seeded = SynthesizeSfx(noise);
  // Nothing but the seed differs between the two renders, so a difference in the samples can come
  // only from it.
  noise.seed = 2;
  EXPECT_NE(seeded, SynthesizeSfx(noise)) << "the seed chooses the noise";
}

// Each parameter does what its name promises, measured on the samples.
TEST(AudioSynth, ParametersShapeTheSound) {
  const auto plain = SynthesizeSfx(Tone(Waveform::Sine, 440));
  // A 440 Hz tone has 352 upward crossings in these 0.8 s, so the tolerance of 5 Hz leaves room
  // for about four miscounted crossings.
  EXPECT_NEAR(Frequency(plain, 0.1, 0.9), 440, 5);
  EXPECT_NEAR(Rms(plain, 0.1, 0.9), 0.5 / std::sqrt(2.0), 0.01) << "a sine at the default volume 0.5";

  SfxParams p = Tone(Waveform::Sine, 440);
  p.volume = 0.25f;
  EXPECT_NEAR(Peak(SynthesizeSfx(p), 0.1, 0.9), Peak(plain, 0.1, 0.9) / 2, 0.005) << "volume";

  p = Tone(Waveform::Sine, 440);
  // The two windows are centred on 0.05 s and 0.95 s, 0.9 s apart. At 12 semitones a second that
  // is 0.9 of an octave, so the pitch ratio should be 2^0.9, about 1.87.
  p.slide = 12;  // an octave over the second
  auto s = SynthesizeSfx(p);
  EXPECT_NEAR(Frequency(s, 0.9, 1.0) / Frequency(s, 0.0, 0.1), std::exp2(0.9), 0.1) << "slide";

  p.slide = 0;
  // The three windows are centred 0.45 s apart. A constant slide would multiply the pitch by the
  // same factor over both gaps, so a larger second ratio means that the slide itself has grown.
  p.deltaSlide = 24;
  s = SynthesizeSfx(p);
  EXPECT_GT(Frequency(s, 0.9, 1.0) / Frequency(s, 0.45, 0.55), Frequency(s, 0.45, 0.55) / Frequency(s, 0.0, 0.1))
      << "delta slide speeds the slide up";

  p = Tone(Waveform::Sine, 440);
  // Twelve semitones double the pitch, from 440 to 880 Hz, at 0.5 s. Both windows keep 0.05 s away
  // from the jump, so neither mixes the two pitches.
  p.arpeggioAmount = 12;
  p.arpeggioTime = 0.5f;
  s = SynthesizeSfx(p);
  EXPECT_NEAR(Frequency(s, 0.05, 0.45), 440, 8);
  EXPECT_NEAR(Frequency(s, 0.55, 0.95), 880, 8) << "arpeggio";

  p.repeatSpeed = 0.25f;  // the jump at 0.5 s now never comes: each quarter second starts over
  // The arpeggio of the case above is still set. Sliding 24 semitones a second for a quarter
  // second adds 6 semitones, so the pitch tops out near 622 Hz before it starts over. Without the
  // repeat, the slide alone would pass 1000 Hz by 0.6 s, far over the limit of 700. The window at
  // 0.75 s covers the first tenth of the fourth run, and so matches the first tenth of the clip.
  p.slide = 24;
  s = SynthesizeSfx(p);
  EXPECT_NEAR(Frequency(s, 0.75, 0.85), Frequency(s, 0.0, 0.1), 20) << "repeat";
  EXPECT_LT(Frequency(s, 0.55, 0.65), 700) << "repeat restarts the arpeggio";

  p = Tone(Waveform::Sine, 440);
  p.vibratoDepth = 1;
  p.vibratoSpeed = 2;  // a peak at 0.125 s, a trough at 0.375 s
  s = SynthesizeSfx(p);
  // Each window is centred on the peak or the trough. The limits lie 12 Hz either side of 440, and
  // one crossing in 0.15 s is worth about 6.7 Hz, so a steady tone that is one crossing out still
  // fails both checks.
  EXPECT_GT(Frequency(s, 0.05, 0.2), 452);
  EXPECT_LT(Frequency(s, 0.3, 0.45), 428) << "vibrato";

  p = Tone(Waveform::Square, 200);
  p.duty = 0.25f;
  s = SynthesizeSfx(p);
  // The duty is the share of each period spent above zero, so counting positive samples measures
  // it directly, whatever the pitch.
  const double positive = std::count_if(s.begin() + 4410, s.end(), [](float v) { return v > 0; }) /
                          double(s.size() - 4410);
  EXPECT_NEAR(positive, 0.25, 0.02) << "duty";
  p.dutySweep = 0.5f;
  s = SynthesizeSfx(p);
  // At the starting duty of 0.25 about 1100 of the last 4410 samples would be positive; the check
  // asks for more than 2646, which needs the duty to have widened during the clip.
  EXPECT_GT(std::count_if(s.end() - 4410, s.end(), [](float v) { return v > 0; }), 4410 * 0.6) << "duty sweep";

  p = Tone(Waveform::Sine, 1000);
  p.phaserOffset = 0.5f;  // half a period: the sound cancels itself
  EXPECT_LT(Rms(SynthesizeSfx(p), 0.1, 0.9), 0.02) << "phaser";

  // Noise has no pitch, but its rate of zero crossings falls when fast changes are filtered out,
  // so the crossing count serves here as a measure of how much high frequency is left.
  const SfxParams noise = Tone(Waveform::Noise, 1000);
  const double noiseRate = Frequency(SynthesizeSfx(noise), 0, 1);
  p = noise;
  p.lowPass = 500;
  EXPECT_LT(Frequency(SynthesizeSfx(p), 0, 1), noiseRate / 4) << "low-pass";
  // The cutoff now rises from 500 as the clip plays, letting more of the noise through, so the end
  // must cross zero more than twice as often as the start.
  p.lowPassSweep = 3;
  s = SynthesizeSfx(p);
  EXPECT_GT(Frequency(s, 0.8, 1.0), 2 * Frequency(s, 0.0, 0.2)) << "low-pass sweep";
  // The tone lies far below the cutoff set next, so the high-pass filter should remove nearly all
  // of it. Loudness is compared here, since a filtered sine keeps its pitch.
  p = Tone(Waveform::Sine, 100);
  const double lowTone = Rms(SynthesizeSfx(p), 0.1, 0.9);
  p.highPass = 2000;
  EXPECT_LT(Rms(SynthesizeSfx(p), 0.1, 0.9), lowTone / 10) << "high-pass";
  // A negative sweep lowers the cutoff over time, so the tone that was filtered out at the start
  // comes back towards the end.
  p.highPassSweep = -5;
  s = SynthesizeSfx(p);
  EXPECT_GT(Rms(s, 0.8, 0.9), 5 * Rms(s, 0.1, 0.2)) << "high-pass sweep";

  p = Tone(Waveform::Sine, 440);
  // Attack, sustain and decay take 0.2 s each, which puts their borders at 0.2 s and 0.4 s and the
  // end at 0.6 s. The windows sit right beside those borders. Each is at least 0.01 s long, which
  // holds over four periods of 440 Hz, so the peak found is that of the envelope and not of a
  // chance spot in the wave.
  p.attack = 0.2f;
  p.sustain = 0.2f;
  p.punch = 1;
  p.decay = 0.2f;
  s = SynthesizeSfx(p);
  ASSERT_EQ(s.size(), static_cast<size_t>(0.6 * kAudioSampleRate));
  EXPECT_LT(Peak(s, 0, 0.05), Peak(s, 0.19, 0.2) / 3) << "attack";
  // A punch of 1 doubles the level where the sustain begins and has faded out by the time it ends,
  // so the first hundredth of the sustain should peak at about twice the last.
  EXPECT_NEAR(Peak(s, 0.2, 0.21), 2 * Peak(s, 0.39, 0.4), 0.05) << "punch";
  EXPECT_LT(Peak(s, 0.59, 0.6), Peak(s, 0.4, 0.41) / 10) << "decay";
  EXPECT_LT(std::abs(s.back()), 1e-4) << "the clip ends in silence, with no click";
}

// The whole sound set the game uses, each audible, below full scale, not loud, and as long as its
// file says it is (measured from the first to the last sample above 1 % of its peak).
TEST(AudioSynth, EveryGameSoundIsAudibleUnclippedAndAsLongAsIntended) {
  // The list is compared for equality after the loop, so both a sound missing from the folder and
  // a new one not named here fail the test. Adding or removing a game sound means editing this set
  // too.
  const std::set<std::string> expected = {
      "flap",     "launch", "bounce", "die",           "burger", "big_burger", "jet",       "turbo",
      "shield",   "click",  "floor",  "no_money",      "gift",   "slot_tick",  "dog_bark",  "bird",
      "box_smash", "powerup", "game_over", "revive", "win_character", "music"};
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(fs::path(FLAPCLIMB_SOURCE_ASSETS) / "sounds")) {
    const std::string name = entry.path().filename().string();
    if (!IsSynthesisedClip(name)) continue;
    SCOPED_TRACE(name);
    // Cuts at the first dot, so the double extension goes as a whole: "flap.sfx.json" becomes
    // "flap".
    found.insert(name.substr(0, name.find('.')));
    const auto doc = ReadJson(entry.path());
    double intended = 0;
    if (name.ends_with(".seq.json")) {
      // This render is made for the length it reports; the samples measured further down come from
      // RenderClipFile.
      std::vector<int16_t> unused;
      NoteSequenceInfo info;
      ASSERT_EQ(RenderNoteSequence(doc, unused, &info), "");
      intended = info.seconds;
      // A sequence without a "loop" member counts as a loop, and a loop lasts exactly its beats: 8
      // beats at tempo 120 make 4 s. One-shots are left out because the last note's tail can carry
      // them past the beats.
      if (!doc.contains("loop") || doc["loop"].get<bool>()) {
        EXPECT_NEAR(intended, doc["beats"].get<double>() * 60 / doc["tempo"].get<double>(), 1e-3);
      }
    } else {
      SfxParams params;
      ASSERT_EQ(ParseSfxParams(doc, params), "");
      intended = params.Seconds();
    }

    const std::vector<int16_t> pcm = RenderClipFile(entry.path().string(), name);
    ASSERT_FALSE(pcm.empty());
    int peak = 0;
    double sum = 0;
    for (int16_t v : pcm) {
      peak = std::max(peak, std::abs(int(v)));
      sum += double(v) * v;
    }
    const double rms = std::sqrt(sum / double(pcm.size())) / kFullScale;
    EXPECT_GT(peak, 0.1 * kFullScale) << "audible";
    EXPECT_LT(peak, 0.89 * kFullScale) << "at least 1 dB below full scale";
    EXPECT_LT(rms, 0.25) << "not louder than -12 dBFS on average";
    auto audible = [&](int16_t v) { return std::abs(int(v)) > peak / 100; };
    const auto first = std::find_if(pcm.begin(), pcm.end(), audible);
    // Searching from the back and taking base() gives the position just after the last audible
    // sample, so the distance from the first one counts both ends.
    const auto last = std::find_if(pcm.rbegin(), pcm.rend(), audible).base();
    const double seconds = double(std::distance(first, last)) / kAudioSampleRate;
    // Ten per cent of slack is needed because the quiet edges of an attack or a decay fall under
    // the 1 % limit and are not counted.
    EXPECT_NEAR(seconds, intended, 0.1 * intended);
  }
  EXPECT_EQ(found, expected);
}

TEST(AudioSynth, BrokenFilesGiveASilentClipAndOneLogLine) {
  // Each fragment names the check that must refuse the file, so a file turned down for some other
  // reason does not pass.
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"missing.sfx.json", "cannot read"},
      {"broken_syntax.sfx.json", "not valid JSON"},
      {"broken_shape.sfx.json", "one JSON object"},
      {"broken_member.sfx.json", "unknown member \"waveforn\""},
      {"broken_range.sfx.json", "\"volume\" must be a number from 0 to 1"},
      {"broken_type.sfx.json", "\"frequency\" must be a number"},
      {"broken_waveform.sfx.json", "\"waveform\" is one of"},
      {"broken_length.sfx.json", "attack + sustain + decay"},
      {"broken_note.seq.json", "\"H4\" is not a note name"},
      {"broken_voice.seq.json", "no voice \"lead\""},
      {"broken_outside.seq.json", "outside the loop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The log goes to stderr, so capturing that stream around the one call isolates what this file
    // caused. Failure is reported by an empty clip plus the log line, which must name both the
    // file and the fault.
    testing::internal::CaptureStderr();
    const auto pcm = RenderClipFile(TestAudio(c.file), c.file);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(pcm.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(c.file), std::string::npos) << log;
    EXPECT_NE(log.find(c.says), std::string::npos) << log;
  }
}

TEST(AudioSequence, NoteNames) {
  // The number is 12 * (octave + 1) plus the semitone within the octave: F#3 is 48 + 6 = 54, and
  // Cb4 falls one below C4 to 59. Results must fit 0 to 127, so G9 at 127 is the highest name in
  // the table and C10, which would be 132, gives -1, as does anything malformed.
  const std::pair<const char*, int> cases[] = {
      {"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"C-1", 0}, {"G9", 127}, {"Cb4", 59},
      {"H4", -1}, {"C", -1},  {"C#", -1},  {"C10", -1}, {"c4", -1}, {"", -1},    {"C4x", -1},
  };
  for (auto [name, number] : cases) EXPECT_EQ(NoteNumber(name), number) << name;
}

// A note near the end of a loop wraps its tail round to the start; in a one-shot it runs on.
TEST(AudioSequence, LoopsWrapTailsAndOneShotsRunOn) {
  // At tempo 60 a beat is a second. Both notes start at 1 s, are held until 1.75 s and decay until
  // 2.25 s, so in a 2 s loop the last quarter second lands on 0 to 0.25 s. "A4" and 69 are the
  // same pitch, and the fourth element is the second note's own volume.
  auto doc = nlohmann::json::parse(R"({
    "tempo": 60, "beats": 2,
    "voices": { "v": { "waveform": "sine", "attack": 0.01, "decay": 0.5 } },
    "tracks": [ { "voice": "v", "volume": 0.5, "notes": [[1, "A4", 0.75], [1, 69, 0.75, 0.5]] } ]
  })");
  std::vector<int16_t> pcm;
  NoteSequenceInfo info;
  ASSERT_EQ(RenderNoteSequence(doc, pcm, &info), "");
  const std::vector<float> loop = Floats(pcm);
  EXPECT_FLOAT_EQ(info.seconds, 2);
  ASSERT_EQ(loop.size(), 2u * kAudioSampleRate);
  EXPECT_LT(Peak(loop, 0.3, 0.95), 1e-6) << "silence between the tail and the note";
  EXPECT_GT(Peak(loop, 0, 0.1), 0.05) << "the tail wrapped to the start";
  EXPECT_NEAR(Frequency(loop, 1.1, 1.7), 440, 5);
  // Two notes of the same pitch and phase add up: 0.5 * 0.5 * (1 + 0.5).
  EXPECT_NEAR(Peak(loop, 1.1, 1.7), 0.375, 0.01);

  // With the same notes but no loop, the clip grows to hold the tail instead of wrapping it, so
  // the start is now silent and the decay is found after 2 s.
  doc["loop"] = false;
  ASSERT_EQ(RenderNoteSequence(doc, pcm, &info), "");
  const std::vector<float> once = Floats(pcm);
  EXPECT_NEAR(info.seconds, 2.25, 1e-3) << "note at 1 s, held 0.75 s, decay 0.5 s";
  EXPECT_LT(Peak(once, 0, 0.95), 1e-6);
  EXPECT_GT(Peak(once, 2.0, 2.1), 0.05);
}

TEST(AudioSequence, LoudMixesAreScaledBelowFullScale) {
  auto doc = nlohmann::json::parse(R"({
    "tempo": 60, "beats": 1,
    "voices": { "v": { "waveform": "square", "volume": 1 } },
    "tracks": [ { "voice": "v", "notes": [[0, "C4", 1], [0, "C4", 1], [0, "C4", 1]] } ]
  })");
  std::vector<int16_t> mix;
  ASSERT_EQ(RenderNoteSequence(doc, mix), "");
  // Three full-volume square waves in step would add up to 3 times full scale. The mix is brought
  // down to a peak of 0.89 as a whole, not clipped.
  EXPECT_NEAR(Peak(Floats(mix), 0, 1), 0.89, 0.01);
}

// A small file must not ask for gigabytes or minutes of rendering: the work is counted first.
TEST(AudioSequence, SequencesTooLongToRenderAreRefusedBeforeRendering) {
  // The notes are left empty, to be filled by each case. A loop of 120 beats at tempo 60 lasts 120
  // s, which is itself accepted, so it is the notes that get the document refused.
  auto doc = nlohmann::json::parse(R"({
    "tempo": 60, "beats": 120,
    "voices": { "v": { "waveform": "sine", "decay": 0.1 } },
    "tracks": [ { "voice": "v", "notes": [] } ]
  })");
  struct Case {
    const char* what;
    std::function<nlohmann::json(int)> note;
    int count;
    const char* says;
  };
  // The two cases reach different limits. In the first, pitch i % 128 and volume 0.25, 0.5 or 0.75
  // make all 300 notes distinct, at 100 s each. In the second there is a single distinct note,
  // well within 300 s, but its 20000 placements add up to some two million seconds against the
  // limit of 1800.
  const Case cases[] = {
      {"many distinct long notes", [](int i) { return nlohmann::json::array({0, i % 128, 100, (i / 128 + 1) / 4.0}); },
       300, "different notes last more than 300 seconds"},
      {"one long note, many times", [](int) { return nlohmann::json::array({0, 60, 100}); }, 20000,
       "notes last more than 1800 seconds"},
  };
  for (const Case& c : cases) {
    auto& notes = doc["tracks"][0]["notes"];
    notes = nlohmann::json::array();
    for (int i = 0; i < c.count; ++i) notes.push_back(c.note(i));
    std::vector<int16_t> out;
    EXPECT_NE(RenderNoteSequence(doc, out).find(c.says), std::string::npos) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
  }
  // As a one-shot the note starts at 110 s, is held for 10 s and decays for 0.1 s. It ends at
  // 120.1 s, just over the limit, although the beats alone come to exactly 120 s.
  doc["loop"] = false;
  doc["tracks"][0]["notes"] = nlohmann::json::array({nlohmann::json::array({110, 60, 10})});
  std::vector<int16_t> out;
  EXPECT_NE(RenderNoteSequence(doc, out).find("lasts longer than 120 seconds"), std::string::npos);
}

// An engine with the audio subsystem installed as the executable installs it.
struct AudioEngine {
  // Headless by default, so a device is opened only under SDL's disk driver. The automation object
  // is handed to the installer so that it can answer the "audio" command.
  explicit AudioEngine(const std::string& assets, bool headless = true) {
    EngineSettings s;
    s.assetsDir = assets;
    s.fixedFrameTime = true;
    engine = std::make_unique<Engine>(s);
    Options options;
    options.headless = headless;
    InstallAudio(*engine, options, automation);
  }
  AudioSystem& Audio() { return *engine->GetService<AudioSystem>(); }
  // The clip is left for the caller to set before playing. The scene owns the object, so the
  // reference is good only while this engine lives.
  AudioSource& Source(float volume) {
    AudioSource& source = engine->GetScene().Create("Speaker").Add<AudioSource>();
    source.volume = volume;
    return source;
  }
  std::unique_ptr<Engine> engine;
  Automation automation;
};

using test::ScopedEnv;

TEST(AudioSystem, HeadlessRunsOpenADeviceOnlyForTheDiskDriver) {
  // A driver already set in the environment of the test run would change the second answer, so it
  // is cleared first.
  ScopedEnv clear("SDL_AUDIODRIVER", nullptr);
  EXPECT_TRUE(AudioSystem::WantsDevice(false));
  EXPECT_FALSE(AudioSystem::WantsDevice(true));
  {
    ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
    EXPECT_FALSE(AudioSystem::WantsDevice(true));
  }
  ScopedEnv disk("SDL_AUDIODRIVER", "disk");
  EXPECT_TRUE(AudioSystem::WantsDevice(true));
}

TEST(AudioSource, WithoutADevicePlaysAreRecordedAndSilent) {
  ScopedEnv clear("SDL_AUDIODRIVER", nullptr);
  SetLogQuiet(true);
  AudioEngine a(FLAPCLIMB_SOURCE_ASSETS);
  ASSERT_FALSE(a.Audio().HasDevice());
  AudioSource& source = a.Source(0.5f);
  source.clip.path = "sounds/music.seq.json";
  source.music = true;
  source.playOnStart = true;
  // The first frame starts the source, which makes the music the first entry in the log, ahead of
  // the one-shots below.
  a.engine->RunFrame(1.0f / 60);
  source.PlayOneShot({"sounds/flap.sfx.json"}, 0.6f);
  source.PlayOneShot({"sounds/launch.sfx.json"}, 0.3f);
  // Applies to plays from here on: the two entries already logged keep their volumes, and the last
  // is 0.25 * 2 = 0.5.
  source.SetVolume(0.25f);
  source.PlayOneShot({"sounds/flap.sfx.json"}, 2.0f);

  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no sound device was touched";
  // Held by reference, so the size and last entry read after the hundred clicks below are those of
  // the log as it then stands.
  const auto& plays = a.Audio().RecentPlays();
  ASSERT_EQ(plays.size(), 4u);
  EXPECT_EQ(plays[0].path, "sounds/music.seq.json");
  EXPECT_TRUE(plays[0].music && plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  EXPECT_EQ(plays[1].path, "sounds/flap.sfx.json");
  EXPECT_FLOAT_EQ(plays[1].volume, 0.3f) << "source volume times the one-shot's scale";
  EXPECT_FALSE(plays[1].loop || plays[1].music);
  EXPECT_FLOAT_EQ(plays[2].volume, 0.15f);
  EXPECT_FLOAT_EQ(plays[3].volume, 0.5f) << "a scale may exceed 1";

  // A count asks for the latest plays, listed oldest first: of the four, the launch at 0.5 * 0.3 =
  // 0.15 and then the last flap. Without a count all four come back, and a negative one is
  // refused.
  const nlohmann::json reply = a.automation.Answer(*a.engine, R"({"cmd":"audio","count":2})");
  ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
  EXPECT_FALSE(reply["device"].get<bool>());
  ASSERT_EQ(reply["plays"].size(), 2u);
  EXPECT_EQ(reply["plays"][0]["path"], "sounds/launch.sfx.json");
  EXPECT_NEAR(reply["plays"][0]["volume"].get<double>(), 0.15, 1e-6);
  EXPECT_EQ(a.automation.Answer(*a.engine, R"({"cmd":"audio"})")["plays"].size(), 4u);
  EXPECT_FALSE(a.automation.Answer(*a.engine, R"({"cmd":"audio","count":-1})")["ok"].get<bool>());

  for (int i = 0; i < 100; ++i) source.PlayOneShot({"sounds/click.sfx.json"}, 1);
  EXPECT_EQ(plays.size(), AudioSystem::kLogLength) << "the log keeps only the latest plays";
  EXPECT_EQ(plays.back().path, "sounds/click.sfx.json");
  a.engine->Shutdown();
}

// Runs an engine headless with the disk driver, lets `play` start sounds, waits (in real time: the
// driver writes at the device's pace) until they end, or for `loopSeconds` when they are loops,
// shuts down and returns the capture.
std::vector<int16_t> Capture(const std::function<std::vector<AudioSource*>(AudioEngine&)>& play,
                             double loopSeconds = 0) {
  // Must exist before the engine runs: a headless engine opens a device only under the disk
  // driver, and nothing else in this function selects it.
  test::DiskCapture capture;
  AudioEngine a(FLAPCLIMB_TEST_ASSETS);
  // The device opens once the first frame is up.
  for (int frame = 0; frame < 2; ++frame) a.engine->RunFrame(1.0f / 60);
  EXPECT_TRUE(a.Audio().HasDevice());
  const std::vector<AudioSource*> sources = play(a);
  const bool loops = loopSeconds > 0;
  // For loops this is the time to record; for clips it is a limit of 3 s, so a clip that does not
  // end fails the check below instead of hanging the test.
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(loops ? loopSeconds * 1000 : 3000);
  auto playing = [&] { return std::any_of(sources.begin(), sources.end(), [](auto* s) { return s->IsPlaying(); }); };
  // The deadline runs on SDL's clock, not the engine's. Frames advance the engine by a fixed
  // sixtieth while the delay lets real time pass for the device to write.
  while ((loops || playing()) && SDL_GetTicks64() < deadline) {
    a.engine->RunFrame(1.0f / 60);
    SDL_Delay(10);
  }
  EXPECT_EQ(playing(), loops) << (loops ? "the loops play on" : "the clips end");
  return capture.Finish(*a.engine);
}

using test::Peak;

TEST(AudioDisk, TheDeviceOpensOnceTheFirstFrameIsShownOrAtTheFirstSound) {
  SetLogQuiet(true);
  test::DiskCapture capture;
  {
    // The inner block destroys the first engine before the second one is made; both run under the
    // same capture.
    AudioEngine a(FLAPCLIMB_TEST_ASSETS);
    EXPECT_FALSE(a.Audio().HasDevice()) << "the first frame does not wait for the device";
    a.engine->RunFrame(1.0f / 60);
    a.engine->RunFrame(1.0f / 60);
    EXPECT_TRUE(a.Audio().HasDevice());
    a.engine->Shutdown();
  }
  AudioEngine b(FLAPCLIMB_TEST_ASSETS);
  AudioSource& early = b.Source(1);
  early.clip.path = "audio/beep.sfx.json";
  // No frame has run yet, so this call has to open the device itself.
  early.Play();
  EXPECT_TRUE(b.Audio().HasDevice());
  EXPECT_TRUE(early.IsPlaying()) << "a sound before the first frame is not lost";
  b.engine->Shutdown();
}

// A loading screen makes the next scene's music ready: after its first frame, and without a sound.
TEST(AudioDisk, APreloadingSourceLoadsItsClipOnceTheFirstFrameIsUpAndPlaysNothing) {
  SetLogQuiet(true);
  test::DiskCapture capture;
  AudioEngine a(FLAPCLIMB_TEST_ASSETS);
  AudioSource& source = a.Source(1);
  source.clip.path = "audio/loop.seq.json";
  source.music = true;
  source.preload = true;
  a.engine->GetScene().Activate(source.Object());
  a.engine->RunFrame(1.0f / 60);
  EXPECT_FALSE(a.Audio().HasDevice()) << "the first frame waits for neither the clip nor the device";
  // The load count moves from 0 to 1 between the two frames while the list of plays stays empty,
  // which tells a clip made ready from a clip played.
  EXPECT_EQ(a.Audio().LoadedClips(), 0u);
  a.engine->RunFrame(1.0f / 60);
  EXPECT_EQ(a.Audio().LoadedClips(), 1u);
  EXPECT_TRUE(a.Audio().RecentPlays().empty());
  EXPECT_FALSE(source.IsPlaying());
  a.engine->Shutdown();
}

TEST(AudioDisk, PlayedClipsAppearInTheCapturedFile) {
  SetLogQuiet(true);
  // beep.sfx.json peaks at half scale, tick.wav (22050 Hz, made with sox) at about half too.
  for (const char* clip : {"audio/beep.sfx.json", "audio/tick.wav"}) {
    SCOPED_TRACE(clip);
    const auto samples = Capture([clip](AudioEngine& a) {
      AudioSource& s = a.Source(1);
      s.clip.path = clip;
      s.Play();
      EXPECT_TRUE(s.IsPlaying());
      return std::vector<AudioSource*>{&s};
    });
    ASSERT_FALSE(samples.empty());
    EXPECT_NEAR(Peak(samples), 0.5 * kFullScale, 0.1 * kFullScale);
  }
}

TEST(AudioDisk, ASynthesisedClipReachesTheDeviceWholeOnBothChannels) {
  SetLogQuiet(true);
  const std::string clip = "audio/sweep.sfx.json";
  const std::vector<int16_t> pcm = RenderClipFile(TestAudio("sweep.sfx.json"), clip);
  const auto samples = Capture([&clip](AudioEngine& a) {
    AudioSource& s = a.Source(1);
    s.clip.path = clip;
    s.Play();
    return std::vector<AudioSource*>{&s};
  });
  // The capture begins with silence written before the clip started, and the clip may open with
  // zero samples of its own. Skipping to the first non-zero sample in both lines them up.
  const auto heard = std::find_if(samples.begin(), samples.end(), [](int16_t v) { return v != 0; });
  const auto played = std::find_if(pcm.begin(), pcm.end(), [](int16_t v) { return v != 0; });
  ASSERT_NE(played, pcm.end());
  // Left and right samples alternate, left at even positions. Clearing the lowest bit steps back
  // to the left one if the first sound was found on the right: 7 becomes 6.
  const size_t start = static_cast<size_t>(heard - samples.begin()) & ~size_t{1};  // a left sample
  // Each mono sample of the clip takes two in the capture. This also stops the test when nothing
  // was heard, since start is then the capture's full size.
  ASSERT_GE(samples.size(), start + 2 * static_cast<size_t>(pcm.end() - played));
  size_t wrong = 0;
  for (auto p = played; p != pcm.end(); ++p) {
    const size_t i = start + 2 * static_cast<size_t>(p - played);
    // The device's conversion passes through floats and may round one step down.
    if (std::abs(samples[i] - *p) > 1 || samples[i + 1] != samples[i]) ++wrong;
  }
  EXPECT_EQ(wrong, 0u) << "of " << pcm.end() - played << " samples";
}

// The music is converted for the device as it plays, a block at a time, and wraps round on its own.
TEST(AudioDisk, TheMusicComesRoundWithNoGapAtItsVolumeAndIsSilentWhileThePlayerIsAway) {
  SetLogQuiet(true);
  const std::string clip = "audio/loop.seq.json";
  const std::vector<int16_t> pcm = RenderClipFile(TestAudio("loop.seq.json"), clip);
  ASSERT_FALSE(pcm.empty());
  auto music = [&clip](AudioEngine& a) {
    AudioSource& s = a.Source(0.5f);
    s.clip.path = clip;
    s.music = true;
    s.Play();
    return std::vector<AudioSource*>{&s};
  };
  const auto samples = Capture(music, 1.0);
  const auto heard = std::find_if(samples.begin(), samples.end(), [](int16_t v) { return v != 0; });
  const auto played = std::find_if(pcm.begin(), pcm.end(), [](int16_t v) { return v != 0; });
  const size_t start = static_cast<size_t>(heard - samples.begin()) & ~size_t{1};
  const size_t first = static_cast<size_t>(played - pcm.begin());
  // Counted in stereo frames, one for each mono sample of the loop, so the capture needs twice as
  // many samples.
  const size_t frames = 3 * pcm.size();
  ASSERT_GE(samples.size(), start + 2 * frames) << "three times round";
  size_t wrong = 0;
  for (size_t k = 0; k < frames; ++k) {
    // The modulo carries on from the loop's end to its beginning. A gap or a lost sample at the
    // seam would shift everything after it and show as a mass of wrong samples. Halving stands for
    // the source volume of 0.5.
    const int expected = pcm[(first + k) % pcm.size()] / 2;
    const int16_t left = samples[start + 2 * k];
    // The device's conversion passes through floats and may round one step down.
    if (std::abs(left - expected) > 1 || samples[start + 2 * k + 1] != left) ++wrong;
  }
  EXPECT_EQ(wrong, 0u) << "of " << frames << " samples";

  // Focus is lost before the music starts. Capture still expects the source to be playing at the
  // end, so being away silences the sound without stopping it.
  const auto away = Capture(
      [&music](AudioEngine& a) {
        a.Audio().FocusChanged(*a.engine, false);
        return music(a);
      },
      0.5);
  ASSERT_FALSE(away.empty());
  EXPECT_EQ(Peak(away), 0);
}

// An ad service whose full-screen ad is up or not as the test says.
class FullScreenAd final : public AdService {
 public:
  // Set by the test between frames; the audio system takes it up when the next frame runs.
  bool up = false;
  bool IsInterstitialLoaded() const override { return false; }
  void ShowInterstitial() override {}
  void RequestRewardedVideo(int) override {}
  bool IsRewardedVideoLoaded() const override { return false; }
  void ShowRewardedVideo(std::function<void()>) override {}
  bool ShowsFullScreen() const override { return up; }
  bool TakeBackKey() override { return up; }
  void ShowBanner(BannerPosition) override {}
  void HideBanner(BannerPosition) override {}
  void DestroyBanner(BannerPosition) override {}
  void ShowBoxBanner(BoxPosition) override {}
  void HideBoxBanner() override {}
  void DestroyBoxBanner() override {}
};

// The music started under a full-screen ad is not heard while the ad is up, and once it is gone
// the music begins at its beginning: it stood still, not merely silent.
TEST(AudioDisk, AFullScreenAdSilencesTheMusicAndItGoesOnWhereItStopped) {
  SetLogQuiet(true);
  const std::string clip = "audio/loop.seq.json";
  const std::vector<int16_t> pcm = RenderClipFile(TestAudio("loop.seq.json"), clip);
  ASSERT_FALSE(pcm.empty());
  test::DiskCapture capture;
  AudioEngine a(FLAPCLIMB_TEST_ASSETS);
  auto& ad = static_cast<FullScreenAd&>(a.engine->AddService<AdService>(std::make_unique<FullScreenAd>()));
  // The body runs before the time is checked, so runFor(0) gives exactly one frame.
  const auto runFor = [&](double seconds) {
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    do {
      a.engine->RunFrame(1.0f / 60);
      SDL_Delay(10);
    } while (SDL_GetTicks64() < end);
  };
  // Two frames, so that the device is open before the ad comes up.
  runFor(0);
  runFor(0);
  ad.up = true;
  runFor(0);
  EXPECT_TRUE(a.Audio().Muted());
  AudioSource& s = a.Source(0.5f);
  s.clip.path = clip;
  s.music = true;
  s.Play();
  runFor(0.4);
  ad.up = false;
  runFor(0);
  EXPECT_FALSE(a.Audio().Muted());
  runFor(0.4);
  const std::vector<int16_t> samples = capture.Finish(*a.engine);
  const auto heard = std::find_if(samples.begin(), samples.end(), [](int16_t v) { return v != 0; });
  const auto played = std::find_if(pcm.begin(), pcm.end(), [](int16_t v) { return v != 0; });
  ASSERT_NE(heard, samples.end()) << "the music is heard once the ad is gone";
  const size_t start = static_cast<size_t>(heard - samples.begin()) & ~size_t{1};
  const size_t first = static_cast<size_t>(played - pcm.begin());
  EXPECT_GT(start, size_t{2 * 8000}) << "nothing was heard while the ad was up";
  size_t wrong = 0;
  const size_t frames = std::min<size_t>(2000, (samples.size() - start) / 2);
  // The comparison starts at the clip's first sound. Had the music run on unheard during the ad,
  // the capture would pick it up about 0.4 s further in and the samples would not match. There is
  // no wrap here, so the clip must be longer than its leading silence plus these 2000 frames at
  // most.
  for (size_t k = 0; k < frames; ++k)
    if (std::abs(samples[start + 2 * k] - pcm[first + k] / 2) > 1) ++wrong;
  EXPECT_EQ(wrong, 0u) << "the music goes on from its beginning";
}

TEST(AudioDisk, VolumesScaleWhatIsHeard) {
  SetLogQuiet(true);
  const auto quiet = Capture([](AudioEngine& a) {
    AudioSource& s = a.Source(0.5f);
    s.clip.path = "audio/beep.sfx.json";
    s.Play();
    // The beep peaks at half scale, so 0.25 gives 0.125. Were the change ignored until the next
    // play, the peak would be 0.25, far outside the tolerance.
    s.SetVolume(0.25f);  // while it plays
    return std::vector<AudioSource*>{&s};
  });
  EXPECT_NEAR(Peak(quiet), 0.125 * kFullScale, 0.03 * kFullScale);

  const auto silent = Capture([](AudioEngine& a) {
    AudioSource& s = a.Source(0);
    s.clip.path = "audio/beep.sfx.json";
    s.Play();
    return std::vector<AudioSource*>{&s};
  });
  // Silence must be something the device wrote; an empty capture would prove nothing.
  ASSERT_FALSE(silent.empty());
  EXPECT_EQ(Peak(silent), 0);
}

TEST(AudioDisk, MissingAndBrokenClipsAreSilentWithOneLogLine) {
  SetLogQuiet(true);
  std::string log;
  const auto samples = Capture([&log](AudioEngine& a) {
    AudioSource& s = a.Source(1);
    // Capturing starts here, after the engine is up, so lines logged during start-up are not
    // counted.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
      s.PlayOneShot({"audio/missing.wav"}, 1);
      s.PlayOneShot({"audio/broken_member.sfx.json"}, 1);
    }
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(a.Audio().RecentPlays().size(), 6u) << "the game asked for them all the same";
    return std::vector<AudioSource*>{&s};
  });
  EXPECT_EQ(Peak(samples), 0);
  // Six plays but two lines: each bad clip is reported the first time and not again on its later
  // plays.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  EXPECT_NE(log.find("audio/missing.wav"), std::string::npos) << log;
  EXPECT_NE(log.find("audio/broken_member.sfx.json"), std::string::npos) << log;
}

}  // namespace
}  // namespace fc
