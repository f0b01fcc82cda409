#pragma once
// The burger wallet where burgers are spent: on the shop, the gift machine and the burger panel.
// It shows the wallet at once when its panel comes up, and counts to each change in about
// kCountSeconds, down after a purchase and up after a win, so that the player sees what it cost
// or brought. A spin's burger prize is saved before the reel moves; the label leaves it out until
// the reel has landed on it.
#include "platform/core/Component.h"

namespace fc {

class UiText;

class WalletLabel : public Component {
 public:
  FC_COMPONENT(WalletLabel)
  static constexpr float kCountSeconds = 0.6f;

  ObjectRef shop;  // the shop's object, whose spin may hold back a prize; empty: none

  void Fields(FieldVisitor& v) override { v.Optional("shop", shop); }
  void OnEnable() override;
  void Update() override;

  // What the label counts to: the wallet, less a prize not shown yet.
  int Target() const;
  int Shown() const { return shown_; }

 private:
  void Show(int amount);

  int shown_ = 0;
  int from_ = 0;       // where the count began
  float counted_ = 0;  // seconds into the count
};

}  // namespace fc
