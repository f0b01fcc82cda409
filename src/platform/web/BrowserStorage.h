#pragma once
// Saved data in the browser lives in a folder that the page loads from the browser's lasting
// storage before the game starts (see web/pre.js). This service copies the folder back once a
// frame has changed a file in it, so a reload finds what was committed.
#include <string>

#include "platform/core/Service.h"

namespace fc {

class BrowserStorage : public Service {
 public:
  explicit BrowserStorage(std::string directory) : directory_(std::move(directory)) {}
  void EndFrame(Engine& engine) override;

 private:
  std::string directory_;
  long long lastChange_ = 0;
};

}  // namespace fc
