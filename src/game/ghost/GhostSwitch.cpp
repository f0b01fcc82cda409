/*
 * The button keeps no state of its own: GhostSet writes the flipped flag to the saved data, and
 * ShowState reads it back from there to pick the picture.
 */
#include "game/ghost/GhostSwitch.h"

#include "game/core/SettingsKeys.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiImage.h"

namespace fc {

void GhostSwitch::Fields(FieldVisitor& v) {
  v("shownPicture", shownPicture);
  v("hiddenPicture", hiddenPicture);
}

const MessageTable& GhostSwitch::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages()).On("GhostSet", &GhostSwitch::GhostSet);
  return table;
}

void GhostSwitch::OnActivate() { DataManager = GameDataManager(GetEngine()); }

void GhostSwitch::GhostSet() {
  // Only a stored 1 counts as hidden, so a 1 becomes 0 and anything else becomes 1.
  DataManager.SetData(keys::kGhostHidden, DataManager.GetData(keys::kGhostHidden) == 1 ? 0 : 1);
  ShowState();
}

void GhostSwitch::ShowState() {
  const bool hidden = DataManager.GetData(keys::kGhostHidden) == 1;
  if (UiImage* picture = Object().Get<UiImage>()) picture->SetSprite((hidden ? hiddenPicture : shownPicture).path);
}

}  // namespace fc
