#pragma once
// Clips the game synthesises from its own files: sound effects (*.sfx.json) and music loops
// (*.seq.json). Any other clip is a WAV or OGG file that the mixer decodes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

bool IsSynthesisedClip(std::string_view path);

// 16-bit mono PCM at kAudioSampleRate. A missing or broken file gives a silent (empty) clip and
// one log line that names `name` and says what is wrong.
std::vector<int16_t> RenderClipFile(const std::string& file, std::string_view name);

}  // namespace fc
