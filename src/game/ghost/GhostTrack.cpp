/*
 * Turns a run's track into JSON and back, and finds the position at a given tick. Files and
 * received text are parsed separately, but both pass through TrackIn, so the same checks hold for
 * either. Failures come back as nullopt or false with a reason in error.
 */
#include "game/ghost/GhostTrack.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

#include "platform/core/JsonInput.h"
#include "platform/services/WholeFile.h"

namespace fc {
using nlohmann::json;

namespace {
constexpr double kFarAway = 1e7;

// Points are read at the built-in spacing of kSampleTicks, so a change to that constant needs a
// new kFormatVersion to keep older tracks from playing at the wrong pace.
std::optional<GhostTrack> TrackIn(const json& doc, std::string_view where, std::string& error) {
  const auto score = WholeNumberIn(MemberOf(doc, "score"), 0, INT32_MAX);
  const json& samples = MemberOf(doc, "track");
  if (MemberOf(doc, "format") != GhostTrack::kFormat || MemberOf(doc, "version") != GhostTrack::kFormatVersion ||
      !score || !samples.is_array() || samples.size() > GhostTrack::kMaxSamples) {
    error = fmt::format("{}: not a best run this game keeps (format {} version {})", where, GhostTrack::kFormat,
                        GhostTrack::kFormatVersion);
    return std::nullopt;
  }
  GhostTrack track;
  track.score = static_cast<int>(*score);
  // One bad point rejects the whole track: skipping it would move every later point three ticks
  // earlier.
  for (const json& p : samples) {
    const auto x = p.is_array() && p.size() == 2 ? NumberIn(p[0], -kFarAway, kFarAway) : std::nullopt;
    const auto y = p.is_array() && p.size() == 2 ? NumberIn(p[1], -kFarAway, kFarAway) : std::nullopt;
    if (!x || !y) {
      error = fmt::format("{}: the best run's point {} is not [x, y]", where, QuoteJson(p));
      return std::nullopt;
    }
    track.samples.push_back({static_cast<float>(*x), static_cast<float>(*y)});
  }
  return track;
}
}  // namespace

// With at least four samples, tick 7 gives 7 / 3 = 2.33, a third of the way from sample 2 to
// sample 3. The empty test comes first because size() - 1 would wrap around at zero.
std::optional<Vec2> GhostTrack::At(double ticks) const {
  const double at = ticks / kSampleTicks;
  if (samples.empty() || at < 0 || at > static_cast<double>(samples.size() - 1)) return std::nullopt;
  const size_t i = static_cast<size_t>(at);
  // Exactly on the last sample there is no next one to blend with.
  if (i + 1 == samples.size()) return samples[i];
  return samples[i] + (samples[i + 1] - samples[i]) * static_cast<float>(at - static_cast<double>(i));
}

std::optional<GhostTrack> LoadGhostTrack(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    error = fmt::format("{}: no best run kept yet", path);
    return std::nullopt;
  }
  std::string problem;
  const json doc = ParseJsonFile(path, &problem);
  if (doc.is_discarded()) {
    error = fmt::format("{}: the best run cannot be read: {}", path, problem);
    return std::nullopt;
  }
  return TrackIn(doc, path, error);
}

std::optional<GhostTrack> ParseGhostTrack(std::string_view text, std::string_view where, std::string& error) {
  // The false argument turns exceptions off, so malformed text yields a discarded value.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = fmt::format("{}: the best run is not JSON", where);
    return std::nullopt;
  }
  return TrackIn(doc, where, error);
}

bool SaveGhostTrack(const std::string& path, const GhostTrack& track, std::string& error) {
  // Starts as an explicit array so that a track without samples is written as [] and not null,
  // which TrackIn would refuse.
  json points = json::array();
  for (const Vec2 p : track.samples) points.push_back(json::array({p.x, p.y}));
  const json doc{{"format", GhostTrack::kFormat},
                 {"version", GhostTrack::kFormatVersion},
                 {"score", track.score},
                 {"sampleTicks", GhostTrack::kSampleTicks},
                 {"track", points}};
  return WriteWholeFile(path, doc.dump() + "\n", error);
}

}  // namespace fc
