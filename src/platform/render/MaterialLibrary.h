#pragma once
// Materials read from material files under assets/ ({"texture": "...", "offset": [x, y],
// "pixelsPerUnit": 100, "color": [r, g, b, a]}), one shared instance per file.
#include <map>
#include <memory>
#include <string>

#include "platform/render/Material.h"

namespace fc {

class MaterialLibrary {
 public:
  explicit MaterialLibrary(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
  // Null, after one log line, when the file is missing or malformed.
  Material* Get(const std::string& assetPath);

 private:
  std::string assetsDir_;
  std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

}  // namespace fc
