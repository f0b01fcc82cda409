/*
 * Keeps the matrix as one 32-bit mask per layer, where bit j of mask i says whether layers i and j
 * meet, and fills it from JSON. Load parses a file and passes the document to Read, which builds a
 * separate matrix and takes it over only when the whole document has passed. SetMeet writes both
 * halves of a pair, so the order of the arguments to Meet doesn't matter.
 */
#include "platform/physics/PhysicsLayers.h"

#include <fstream>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

namespace fc {
using nlohmann::json;

PhysicsLayers::PhysicsLayers() { masks_.fill(kAll); }

void PhysicsLayers::SetMeet(int a, int b, bool meet) {
  // Numbers out of range fall back to layer 0: SetMeet(40, 3, false) parts layers 0 and 3.
  const int i = Index(a), j = Index(b);
  if (meet) {
    masks_[i] |= 1u << j;
    masks_[j] |= 1u << i;
  } else {
    masks_[i] &= ~(1u << j);
    masks_[j] &= ~(1u << i);
  }
}

int PhysicsLayers::Named(std::string_view name) const {
  // When several layers share a name, the lowest number wins.
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

std::string PhysicsLayers::Read(const json& doc) {
  if (!doc.is_object()) return "expected an object with \"layers\"";
  // Starts from the default matrix, so a document replaces earlier settings and names instead of
  // adding to them.
  PhysicsLayers next;

  if (auto it = doc.find("layers"); it != doc.end()) {
    if (!it->is_array()) return "\"layers\" is an array of {\"layer\": number, \"name\": text}";
    for (const json& entry : *it) {
      if (!entry.is_object() || !entry.contains("layer") || !entry["layer"].is_number_integer() ||
          !entry.contains("name") || !entry["name"].is_string())
        return "each of \"layers\" needs a whole \"layer\" number and a \"name\" text";
      const int layer = entry["layer"].get<int>();
      if (layer < 0 || layer >= kCount) return fmt::format("layer {} is outside 0 to 31", layer);
      next.names_[layer] = entry["name"].get<std::string>();
    }
  }

  // A layer is written as its name or its number.
  std::string error;
  auto layerOf = [&](const json& j) -> int {
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < kCount) return j.get<int>();
    if (j.is_string())
      if (int named = next.Named(j.get<std::string>()); named >= 0) return named;
    error = fmt::format("unknown layer {}", QuoteJson(j));
    return -1;
  };

  // "meetOnly" first, so that "ignore" can still take pairs out of an exclusive layer's list.
  if (auto it = doc.find("meetOnly"); it != doc.end()) {
    if (!it->is_object()) return "\"meetOnly\" maps a layer to the list of the only layers it meets";
    for (auto row = it->begin(); row != it->end(); ++row) {
      const int layer = layerOf(json(row.key()));
      if (layer < 0) return error;
      if (!row->is_array()) return fmt::format("\"meetOnly\".\"{}\" is a list of layers", row.key());
      uint32_t keep = 0;
      for (const json& other : *row) {
        const int o = layerOf(other);
        if (o < 0) return error;
        keep |= 1u << o;
      }
      // Writes all 32 pairs of the row, clearing those not listed. A row for layer 2 listing 0 and
      // 5 gives keep = 1 + 32 = 33, so layer 2 no longer meets even itself. If two rows cover the
      // same pair, the one handled later decides.
      for (int o = 0; o < kCount; ++o) next.SetMeet(layer, o, (keep >> o) & 1u);
    }
  }
  if (auto it = doc.find("ignore"); it != doc.end()) {
    if (!it->is_array()) return "\"ignore\" is a list of [layer, layer] pairs";
    for (const json& pair : *it) {
      if (!pair.is_array() || pair.size() != 2) return "\"ignore\" is a list of [layer, layer] pairs";
      const int a = layerOf(pair[0]);
      // Skips the second lookup after a failed first, so the error names the first bad entry.
      const int b = a < 0 ? -1 : layerOf(pair[1]);
      if (b < 0) return error;
      next.SetMeet(a, b, false);
    }
  }
  *this = next;
  return {};
}

PhysicsLayers PhysicsLayers::Load(const std::string& path) {
  PhysicsLayers layers;
  std::ifstream in(path);
  if (!in) {
    LogWarning("{}: missing, every physics layer meets every other", path);
    return layers;
  }
  std::string parseError;
  const json doc = ParseJsonFile(path, &parseError);
  const std::string error = doc.is_discarded() ? parseError : layers.Read(doc);
  // The message holds for both failures, since a rejected document leaves the default matrix in
  // place.
  if (!error.empty()) LogError("{}: {}; every physics layer meets every other", path, error);
  return layers;
}

}  // namespace fc
