#pragma once
// A music loop written as notes (*.seq.json), rendered with the sound-effect synthesiser:
//
//   { "tempo": 80, "beats": 32, "volume": 0.8, "loop": true,
//     "voices": { "pad": { synthesiser parameters, as in a *.sfx.json } },
//     "tracks": [ { "voice": "pad", "volume": 0.5,
//                   "notes": [ [beat, pitch, beats], [beat, pitch, beats, velocity], ... ] } ] }
//
// tempo is beats per minute and beats the loop's length. A pitch is a note name ("C4", "F#3",
// "Bb2"; A4 is 440 Hz) or a MIDI note number. A note holds its voice's sustain for its length
// (less the attack) and then decays; a tail running past the loop's end wraps round to its start,
// so the loop joins seamlessly. With "loop": false the sequence is a one-shot (a jingle) that
// lasts until its last tail has died away. A voice's own frequency and sustain are replaced by
// each note's.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fc {

struct NoteSequenceInfo {
  float seconds = 0;  // the loop's length, or the one-shot's
};

// Renders the sequence into `out` (16-bit mono PCM at kAudioSampleRate). A mix that would clip is
// scaled down to just below full scale. Returns an error text naming what is wrong, or an empty text.
std::string RenderNoteSequence(const nlohmann::json& doc, std::vector<int16_t>& out, NoteSequenceInfo* info = nullptr);

// MIDI note number of a name such as "C4", "F#3" or "Bb2"; -1 when it is not one.
int NoteNumber(std::string_view name);

}  // namespace fc
