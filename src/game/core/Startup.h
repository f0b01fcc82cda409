#pragma once
// The boot scene: writes the first-run values once in the lifetime of the saved data, shows the
// loading overlay for two seconds, then loads the game scene.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/ui/UiText.h"

namespace fc {

class Startup : public Component {
 public:
  FC_COMPONENT(Startup)
  void Start() override { StartSequence(Boot()); }

  static constexpr int kGameScene = 1;
  static constexpr const char* kFirstGiftTime = "10/10/2010 12:10:10 AM";

 private:
  Sequence Boot();
};

// Keeps the loading overlay alive across scene loads.
class StartupCanvas : public Component {
 public:
  FC_COMPONENT(StartupCanvas)
  void Start() override;
};

// The animated "LOADING...." label of the overlay.
class LoadingText : public Component {
 public:
  FC_COMPONENT(LoadingText)
  ComponentRef<UiText> T;

  const MessageTable& Messages() const override;
  void Start() override;
  virtual void ShowText();

 private:
  std::array<std::string, 5> texts;
  int TNumber = 0;
};

}  // namespace fc
