/*
 * Turns a JSON sound file into 16-bit samples: the file is parsed, its suffix picks the sequence
 * renderer or the effect synthesiser, and each reports trouble as an error string. A failure at
 * either step is logged and becomes an empty vector.
 */
#include "platform/audio/ClipFile.h"

#include <nlohmann/json.hpp>

#include "platform/audio/NoteSequence.h"
#include "platform/audio/SfxSynth.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

namespace fc {
namespace {
constexpr std::string_view kSfxSuffix = ".sfx.json";
constexpr std::string_view kSequenceSuffix = ".seq.json";
}  // namespace

bool IsSynthesisedClip(std::string_view path) { return path.ends_with(kSfxSuffix) || path.ends_with(kSequenceSuffix); }

std::vector<int16_t> RenderClipFile(const std::string& file, std::string_view name) {
  std::string parseError;
  const auto doc = ParseJsonFile(file, &parseError);
  if (doc.is_discarded()) {
    LogError("sound {}: cannot read {}: {}; it stays silent", name, file, parseError);
    return {};
  }
  std::vector<int16_t> pcm;
  std::string error;
  // Whatever lacks the sequence suffix is read as an effect, without asking IsSynthesisedClip.
  if (std::string_view(file).ends_with(kSequenceSuffix)) {
    error = RenderNoteSequence(doc, pcm);
  } else {
    SfxParams params;
    error = ParseSfxParams(doc, params);
    if (error.empty()) pcm = ToPcm16(SynthesizeSfx(params));
  }
  if (!error.empty()) {
    LogError("sound {}: {}; it stays silent", name, error);
    return {};
  }
  return pcm;
}

}  // namespace fc
