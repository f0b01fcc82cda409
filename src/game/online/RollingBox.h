#pragma once
// The cross-promotion box: on a few chosen runs it shows itself in the menu with a pointing arrow
// and a label; a tap plays a burst and opens the store page of the maker's other games. The
// store links are fetched anew at every scene load; until a fetch succeeds the maker's games page
// (online.defaultStoreLink) stands for both.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace fc {

// The store-links document: {"android": "...", "ios": "..."}; other members are ignored.
struct StoreData {
  std::string android;
  std::string ios;

  // The links of a fetched answer, when both are there and are links the system opens (http or
  // https, no control character); otherwise nullopt, and `problem` says what is wrong.
  static std::optional<StoreData> FromAnswer(std::string_view body, std::string& problem);
};

class RollingBox : public Component {
 public:
  FC_COMPONENT(RollingBox)
  ObjectRef FxManager;
  ComponentRef<SpriteRenderer> Felesh;
  ComponentRef<TextLabel> Text;
  // The links in force, shared by every box.
  static StoreData storeData;

  // The scene loads at which "GamePlayed" has reached one of these show the box.
  static constexpr int kShowingRuns[] = {5, 13, 30, 50};
  static constexpr int kMaxClicks = 1;

  void Fields(FieldVisitor& v) override;
  void OnActivate() override;
  void Start() override { StartSequence(Activation()); }
  void OnTapped() override;

  virtual Sequence GetStoreData();

 private:
  Sequence Activation();
  Sequence Tapped();
  void ShowParts(bool shown);
  bool ShownThisRun() const;
};

}  // namespace fc
