/*
 * Maps each edge flag to a banner position and walks that one table both to show and to hide, so
 * the two stay in step. Enabling the component schedules ShowBanners by name, and disabling it
 * withdraws what the flags select. The box banner is handled apart because it has its own kind of
 * position.
 */
#include "game/online/BannerHandler.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/services/AdService.h"

namespace fc {
namespace {
// The flags in the order banners are asked for and withdrawn.
constexpr std::pair<bool BannerHandler::*, BannerPosition> kEdges[] = {
    {&BannerHandler::bannerBottomLeft, BannerPosition::BottomLeft},
    {&BannerHandler::bannerBottomRight, BannerPosition::BottomRight},
    {&BannerHandler::bannerTopLeft, BannerPosition::TopLeft},
    {&BannerHandler::bannerTopRight, BannerPosition::TopRight},
    {&BannerHandler::bannerBottomCentre, BannerPosition::Bottom},
    {&BannerHandler::bannerTopCentre, BannerPosition::Top},
};
}  // namespace

void BannerHandler::Fields(FieldVisitor& v) {
  v("bannerBottomLeft", bannerBottomLeft);
  v("bannerBottomRight", bannerBottomRight);
  v("bannerBottomCentre", bannerBottomCentre);
  v("bannerTopLeft", bannerTopLeft);
  v("bannerTopCentre", bannerTopCentre);
  v("bannerTopRight", bannerTopRight);
  v("BannerBox", BannerBox);
  v("bannerBoxPos", bannerBoxPos);
}

const MessageTable& BannerHandler::Messages() const {
  static const MessageTable table =
      MessageTable(&Component::Messages()).On("ShowBanners", &BannerHandler::ShowBanners);
  return table;
}

// The delayed call goes by name, so this text must match the one registered in Messages.
void BannerHandler::OnEnable() { Invoke("ShowBanners", 0.01f); }

void BannerHandler::ShowBanners() {
  AdService* ads = GetEngine().GetService<AdService>();
  if (!ads) return;
  // Here flag is a pointer to member, read on this component; with only bannerTopLeft set, the
  // loop makes one call, for TopLeft.
  for (const auto& [flag, position] : kEdges)
    if (this->*flag) ads->ShowBanner(position);
  // The service places a box banner it does not know in the centre, with a log line.
  if (BannerBox) ads->ShowBoxBanner(static_cast<BoxPosition>(bannerBoxPos));
}

void BannerHandler::OnDisable() {
  AdService* ads = GetEngine().GetService<AdService>();
  if (!ads) return;
  // The flags are read afresh here, so they have to stay as they were when the banners were asked
  // for.
  for (const auto& [flag, position] : kEdges)
    if (this->*flag) ads->HideBanner(position);
  if (BannerBox) ads->HideBoxBanner();
}

}  // namespace fc
