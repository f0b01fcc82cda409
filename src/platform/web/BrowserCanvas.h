#pragma once
// Keeps the game's window (the page's canvas) as large as the page: the renderer letterboxes its
// portrait picture inside, so a phone held upright is filled and the aspect is kept everywhere.
#include "platform/core/Service.h"

namespace fc {

class BrowserCanvas : public Service {
 public:
  void BeginFrame(Engine& engine) override;

 private:
  int width_ = 0, height_ = 0;
};

}  // namespace fc
