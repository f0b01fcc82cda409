#include "platform/render/MaterialLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace fc {
namespace {
using nlohmann::json;

// Reads one material file; returns an error text, empty on success.
std::string ReadMaterial(const std::string& file, Material& m) {
  std::ifstream in(file);
  if (!in) return "cannot be opened";
  const json doc = json::parse(in, nullptr, false);
  if (!doc.is_object()) return "is not a JSON object";
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    auto numbers = [&](size_t n, float* out) {
      if (!v.is_array() || v.size() < n) return false;
      for (size_t i = 0; i < v.size() && i < 4; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
      }
      return true;
    };
    if (key == "texture" && v.is_string()) {
      m.texture.path = v.get<std::string>();
    } else if (key == "offset" && numbers(2, &m.offset.x)) {
    } else if (key == "pixelsPerUnit" && v.is_number() && v.get<float>() > 0) {
      m.pixelsPerUnit = v.get<float>();
    } else if (key == "color" && v.is_array()) {
      float c[4] = {1, 1, 1, 1};
      if (!numbers(3, c)) return "field \"color\": expected 3 or 4 numbers";
      m.color = {c[0], c[1], c[2], c[3]};
    } else {
      return fmt::format("field \"{}\" is unknown or has a wrong value {}", key, v.dump());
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
    material.reset();
  }
  return materials_.emplace(assetPath, std::move(material)).first->second.get();
}

}  // namespace fc
