#pragma once
// Saved data and kept rasters in the browser live in folders that the page loads from the
// browser's lasting storage before the game starts (see web/pre.js). This service copies a folder
// back once a frame has changed a file in it, so a reload finds what was committed; the rasters,
// written one after another while art is first drawn, at most once a second.
#include <string>

#include "platform/core/Service.h"

namespace fc {

class BrowserStorage : public Service {
 public:
  BrowserStorage(std::string savesDirectory, std::string rastersDirectory)
      : savesDirectory_(std::move(savesDirectory)), rastersDirectory_(std::move(rastersDirectory)) {}
  void EndFrame(Engine& engine) override;

 private:
  std::string savesDirectory_, rastersDirectory_;
  long long savesChange_ = 0, rastersChange_ = 0;
  bool rastersChanged_ = false;
  double rastersCopiedMs_ = 0;
};

}  // namespace fc
