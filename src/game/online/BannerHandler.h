#pragma once
// Asks for the banners of the panel that carries it while that panel is shown: 0.01 s after it
// is shown, and withdraws them when it is hidden. Two panels with a banner at the same place
// share the service's one banner there.
#include "platform/core/Component.h"

namespace fc {

class BannerHandler : public Component {
 public:
  FC_COMPONENT(BannerHandler)
  bool bannerBottomLeft = false;
  bool bannerBottomRight = false;
  bool bannerBottomCentre = false;
  bool bannerTopLeft = false;
  bool bannerTopCentre = false;
  bool bannerTopRight = false;
  bool BannerBox = false;
  // Where the box banner goes: bottomleft 0, bottomRight 1, TopLeft 2, TopRight 3, Center 4,
  // Top 5, Bottom 6, CenterLeft 7, CenterRight 8.
  int bannerBoxPos = 4;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void OnEnable() override;
  void OnDisable() override;

  virtual void ShowBanners();
};

}  // namespace fc
