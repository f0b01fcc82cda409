#include "game/shop/WalletLabel.h"

#include <algorithm>
#include <cmath>

#include "game/shop/StoreSystem.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiText.h"

namespace fc {

int WalletLabel::Target() const { return WalletShown(GetEngine(), shop.Get()); }

void WalletLabel::OnEnable() {
  from_ = Target();
  counted_ = kCountSeconds;
  Show(from_);
}

void WalletLabel::Update() {
  const int target = Target();
  if (target == shown_) return;
  // A change that comes while counting joins the count under way.
  if (counted_ >= kCountSeconds) {
    from_ = shown_;
    counted_ = 0;
  }
  // Unscaled: the panels count on while the game stands still behind them.
  counted_ = std::min(kCountSeconds, counted_ + Time().unscaledDeltaTime);
  const float share = counted_ / kCountSeconds;
  Show(counted_ >= kCountSeconds ? target
                                 : from_ + static_cast<int>(std::lround(static_cast<float>(target - from_) * share)));
}

void WalletLabel::Show(int amount) {
  shown_ = amount;
  if (UiText* text = Object().Get<UiText>()) text->SetText(std::to_string(amount));
}

}  // namespace fc
