/*
 * Loads material files on first request and hands out one shared Material per path. Get looks in
 * the map first; on a miss ReadMaterial fills a new Material from the JSON, and any error text
 * makes Get log it and store null instead. The map owns the materials and drops none while the
 * library lives, so the pointers stay valid that long.
 */
#include "platform/render/MaterialLibrary.h"

#include <cfloat>
#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

namespace fc {
namespace {
using nlohmann::json;

// Below this a tile would need a texture larger than any the renderer makes.
constexpr double kMinPixelsPerUnit = 1e-3;

// Reads one material file; returns an error text, empty on success.
std::string ReadMaterial(const std::string& file, Material& m) {
  std::string error;
  const json doc = ParseJsonFile(file, &error);
  if (doc.is_discarded()) return error;
  if (!doc.is_object()) return "is not a JSON object";
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    auto numbers = [&](size_t n, float* out) {
      if (!v.is_array() || v.size() < n) return false;
      for (size_t i = 0; i < v.size() && i < 4; ++i) {
        const auto x = NumberIn(v[i], -FLT_MAX, FLT_MAX);
        if (!x) return false;
        out[i] = static_cast<float>(*x);
      }
      return true;
    };
    if (key == "texture" && v.is_string()) {
      m.texture.path = v.get<std::string>();
    } else if (key == "offset" && numbers(2, &m.offset.x)) {
    } else if (const auto ppu = NumberIn(v, kMinPixelsPerUnit, FLT_MAX); key == "pixelsPerUnit" && ppu) {
      m.pixelsPerUnit = static_cast<float>(*ppu);
    } else if (key == "color" && v.is_array()) {
      // Read into a local array first, so three numbers leave alpha at 1 and a bad entry leaves
      // m.color untouched.
      float c[4] = {1, 1, 1, 1};
      if (!numbers(3, c)) return "field \"color\": expected 3 or 4 numbers";
      m.color = {c[0], c[1], c[2], c[3]};
    } else {
      // Reached by unknown keys and also by known keys whose value has the wrong type or range, as
      // their conditions above fail.
      return fmt::format("field \"{}\" is unknown or has a wrong value {}", key, QuoteJson(v));
    }
  }
  return {};
}
}  // namespace

Material* MaterialLibrary::Get(const std::string& assetPath) {
  if (auto it = materials_.find(assetPath); it != materials_.end()) return it->second.get();
  auto material = std::make_unique<Material>();
  const std::string error = ReadMaterial(assetsDir_ + "/" + assetPath, *material);
  if (!error.empty()) {
    LogError("material \"{}\" {}; drawers using it draw nothing", assetPath, error);
    // Discards a material that may be half filled, since ReadMaterial stops at the first bad
    // field.
    material.reset();
  }
  // Null is stored too, so a bad file is read and logged once, and later calls return null
  // straight from the map.
  return materials_.emplace(assetPath, std::move(material)).first->second.get();
}

}  // namespace fc
