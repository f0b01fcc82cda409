#pragma once
// The switch for the ghost of the best run, on a button of the settings and pause panels: a press
// flips the saved "GhostHidden", and the button's picture shows whether the ghost climbs along.
#include "game/core/GameDataManager.h"
#include "platform/core/Component.h"

namespace fc {

class GhostSwitch : public Component {
 public:
  FC_COMPONENT(GhostSwitch)
  AssetPath shownPicture;
  AssetPath hiddenPicture;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void OnActivate() override;
  // The other panel's switch may have flipped it while this one was away.
  void OnEnable() override { ShowState(); }

  virtual void GhostSet();

 private:
  void ShowState();

  GameDataManager DataManager;
};

}  // namespace fc
