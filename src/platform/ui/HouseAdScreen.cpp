/*
 * Turns the state that HouseAds reports into objects on a canvas. The constructor builds each ad
 * form hidden and keeps handles to the parts that change; Present then switches those parts to
 * match an AdScreen, and LateUpdate moves the character and the progress bar frame by frame.
 * Buttons go the other way: they call HouseAds::Close and hide nothing themselves, so an ad leaves
 * the screen when Present is next called without it. Handles are looked up afresh at each use,
 * because the objects may have been removed. After Shutdown ads_ is null, and taps and motion do
 * nothing.
 */
#include "platform/ui/HouseAdScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace fc {
namespace {

// The game's palette.
constexpr Color kInk = Rgb(0x2b1d2e);
constexpr Color kCream = Rgb(0xfff4dc);
constexpr Color kYellow = Rgb(0xffd23f);
constexpr Color kTeal = Rgb(0x2ec4b6);
constexpr Color kOrange = Rgb(0xf7913d);

// Object names of the edge banners, by BannerPosition.
constexpr const char* kBannerNames[kBannerPositionCount] = {"Top",      "Bottom",     "TopLeft",
                                                            "TopRight", "BottomLeft", "BottomRight"};
// Same index as kBannerNames: a new position needs an entry in both, as a missing name would be a
// null pointer. At uses each point as anchor and pivot alike, so {1, 0} puts the strip's
// bottom-right corner on its parent's bottom-right corner.
constexpr Vec2 kBannerAnchors[kBannerPositionCount] = {{0.5f, 1}, {0.5f, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}};
// By BoxPosition: bottom-left, bottom-right, top-left, top-right, centre, top, bottom, left, right.
constexpr Vec2 kBoxAnchors[kBoxPositionCount] = {{0, 0},    {1, 0},    {0, 1},    {1, 1},   {0.5f, 0.5f},
                                                 {0.5f, 1}, {0.5f, 0}, {0, 0.5f}, {1, 0.5f}};
constexpr Vec2 kStripSize{720, 100};
constexpr Vec2 kBoxSize{300, 250};

// The little "AD" label every ad carries.
void AdTag(SceneObject& parent, const UiPlace& place, const std::string& pill, Color colour, float fontSize) {
  SceneObject& tag = Child(parent, "Tag", place);
  Image(tag, pill, colour);
  Text(Child(tag, "Text"), "AD", fontSize, kInk);
}

}  // namespace

HouseAdScreen::HouseAdScreen(Engine& engine, HouseAds& ads, ScreenLook look)
    : engine_(engine), ads_(&ads), look_(std::move(look)) {
  Build();
  ads_->SetPresenter(this);
}

// A removed object can still be reached through its handle for a while, so it counts as gone here;
// callers must test for null.
SceneObject* HouseAdScreen::Part(ObjectHandle handle) const {
  SceneObject* o = engine_.GetScene().Get(handle);
  return o && !o->IsRemoved() ? o : nullptr;
}

void HouseAdScreen::Build() {
  Scene& scene = engine_.GetScene();
  SceneObject& root = scene.Create(kRootName);
  // Inactive until something shows, so that building it calls nothing yet.
  root.SetActive(false);
  scene.KeepAcrossLoads(root);
  root.Add<Canvas>().sortingOrder = kSortingOrder;
  parts_.root = root.Handle();
  // Banners first: a full-screen ad covers them.
  BuildBanners(root);
  BuildInterstitial(root);
  BuildVideo(root);
}

void HouseAdScreen::BuildInterstitial(SceneObject& root) {
  SceneObject& screen = Child(root, "Interstitial");
  screen.SetActive(false);
  parts_.interstitial = screen.Handle();
  Blocker(screen);
  Image(Child(screen, "Backdrop"), "", kTeal);
  const HouseAdLook& ad = look_.houseAds;
  // Without a sprite an image is a plain rectangle, so a halo or logo the game did not supply gets
  // alpha 0 rather than show as a block of colour.
  Image(Child(screen, "Halo", At({0.5f, 0.5f}, {0, 40}, {1100, 1100})), ad.halo, Rgb(0xffffff, ad.halo.empty() ? 0 : 0.12f));
  Image(Child(screen, "Logo", At({0.5f, 1}, {0, -96}, {560, 240})), ad.logo, ad.logo.empty() ? Rgb(0, 0) : Color{},
        true);

  SceneObject& face = Panel(screen, "Card", At({0.5f, 0.5f}, {0, -50}, {580, 640}), look_.panel, kInk, kCream, 8);
  Image(Child(face, "Glow", At({0.5f, 1}, {0, -28}, {310, 310})), ad.halo, Rgb(0x2ec4b6, ad.halo.empty() ? 0 : 0.35f));
  SceneObject& character = Child(face, "Character", At({0.5f, 1}, {0, -34}, {300, 300}));
  Image(character, "", ad.featured.empty() ? Rgb(0, 0) : Color{}, true);
  parts_.adCharacter = character.Handle();
  Text(Child(face, "Headline", At({0.5f, 0}, {0, 132}, {540, 120})), ad.headline, 46, kInk);
  Text(Child(face, "Line", At({0.5f, 0}, {0, 40}, {480, 84})), ad.line, 28, Rgb(0x2b1d2e, 0.75f), false);

  SceneObject& play = Child(screen, "Play", At({0.5f, 0}, {0, 84}, {420, 126}));
  Image(play, look_.pill, kYellow);
  Text(Child(play, "Text", At({0.5f, 0.5f}, {0, 3}, {400, 100})), ad.playCaption, 40, kInk);
  AdTag(screen, At({0, 1}, {24, -30}, {88, 46}), look_.pill, kCream, 26);
  SceneObject& close = Child(screen, "Close", At({1, 1}, {-20, -20}, {104, 104}));
  Image(close, look_.close, Color{});
  // Both buttons do the same thing. They sit under a root kept across scene loads and could be
  // pressed after Shutdown, hence the test of ads_.
  for (SceneObject* button : {&play, &close})
    button->Add<UiButton>().AddListener([this] {
      if (ads_) ads_->Close();
    });
}

void HouseAdScreen::BuildVideo(SceneObject& root) {
  SceneObject& screen = Child(root, "Video");
  screen.SetActive(false);
  parts_.video = screen.Handle();
  Blocker(screen);
  Image(Child(screen, "Backdrop"), "", kInk);

  const HouseAdLook& ad = look_.houseAds;
  SceneObject& face = Panel(screen, "Screen", At({0.5f, 0.5f}, {0, 90}, {620, 720}), look_.panel, kInk, kTeal, 6);
  Image(Child(face, "Halo", At({0.5f, 0}, {0, 40}, {440, 440})), ad.halo, Rgb(0xffffff, ad.halo.empty() ? 0 : 0.22f));
  Image(Child(face, "Logo", At({0.5f, 1}, {0, -36}, {480, 206})), ad.logo, ad.logo.empty() ? Rgb(0, 0) : Color{},
        true);
  SceneObject& character = Child(face, "Character", At({0.5f, 0}, {0, 90}, {340, 340}));
  Image(character, "", ad.featured.empty() ? Rgb(0, 0) : Color{}, true);
  parts_.videoCharacter = character.Handle();

  SceneObject& countdown = Child(screen, "Countdown", At({0.5f, 0}, {0, 236}, {620, 80}));
  // Blank until Present writes the caption and the seconds; LateUpdate leaves it alone, so the
  // number changes only when Present is called again.
  Text(countdown, "", 56, kYellow);
  parts_.countdown = countdown.Handle();
  SceneObject& track = Child(screen, "Track", At({0.5f, 0}, {0, 186}, {560, 18}));
  Image(track, "", Rgb(0xfff4dc, 0.18f));
  SceneObject& progress = Child(track, "Progress");
  Image(progress, "", kOrange).fillMethod = "horizontal";
  parts_.progress = progress.Handle();
  Text(Child(screen, "Hint", At({0.5f, 0}, {0, 100}, {620, 60})), ad.videoHint, 28, Rgb(0xfff4dc, 0.7f), false);

  AdTag(screen, At({0, 1}, {24, -30}, {88, 46}), look_.pill, kYellow, 26);
  // Its right edge lies 136 in from the screen's edge: the skip button's margin of 20 and width of
  // 104, plus a gap of 12.
  Text(Child(screen, "SkipLabel", At({1, 1}, {-136, -46}, {260, 50})), ad.skipCaption, 24, Rgb(0xfff4dc, 0.6f), false,
       "right");
  SceneObject& skip = Child(screen, "Skip", At({1, 1}, {-20, -20}, {104, 104}));
  Image(skip, look_.close, Color{});
  skip.Add<UiButton>().AddListener([this] {
    if (ads_) ads_->Close();
  });
}

void HouseAdScreen::BuildBanners(SceneObject& root) {
  const HouseAdLook& ad = look_.houseAds;
  SceneObject& banners = Child(root, "Banners");
  // A banner takes its taps, as a real one does, but does nothing with them.
  auto frame = [&](std::string name, Vec2 anchor, Vec2 size) -> SceneObject& {
    SceneObject& banner = Child(banners, std::move(name), At(anchor, {}, size));
    banner.SetActive(false);
    Image(banner, "", kInk);
    banner.Add<UiButton>();
    return banner;
  };
  for (int i = 0; i < kBannerPositionCount; ++i) {
    SceneObject& banner = frame(kBannerNames[i], kBannerAnchors[i], kStripSize);
    parts_.banners[i] = banner.Handle();
    SceneObject& face = Child(banner, "Face", Inset(5));
    Image(face, "", kCream);
    Image(Child(face, "Icon", At({0, 0.5f}, {18, 0}, {74, 74})), ad.bannerIcon, Color{}, true);
    // Runs from 108, which is 16 past the icon (18 + 74 = 92), to 598, which is 10 short of the
    // tag (710 - 18 - 84 = 608), so neither can grow much without moving the others.
    Text(Child(face, "Text", At({0, 0.5f}, {108, 0}, {490, 80})), ad.bannerLine, 30, kInk, true, "left");
    AdTag(face, At({1, 0.5f}, {-18, 0}, {84, 44}), look_.pill, kYellow, 24);
  }
  // One box object serves for each BoxPosition; the centre is only where it starts, as Present
  // moves it.
  SceneObject& box = frame("Box", kBoxAnchors[static_cast<int>(BoxPosition::Centre)], kBoxSize);
  parts_.box = box.Handle();
  SceneObject& face = Child(box, "Face", Inset(5));
  Image(face, "", kCream);
  Image(Child(face, "Band", At({0.5f, 0}, {0, 0}, {290, 58})), "", kTeal);
  Image(Child(face, "Icon", At({0.5f, 1}, {0, -12}, {86, 86})), ad.bannerIcon, Color{}, true);
  Text(Child(face, "Text", At({0.5f, 0}, {0, 66}, {270, 76})), ad.boxLine, 28, kInk);
  Text(Child(face, "Call", At({0.5f, 0}, {0, 0}, {290, 58})), ad.boxCall, 26, kCream);
  AdTag(face, At({0, 1}, {10, -10}, {66, 36}), look_.pill, kYellow, 20);
}

// Takes the whole state, not a change to it: a banner or full-screen ad absent from `screen` is
// hidden, and a repeated call with the same state leaves the same parts showing.
void HouseAdScreen::Present(const AdScreen& screen) {
  SceneObject* root = Part(parts_.root);
  if (!root) {
    if (!engine_.ShuttingDown())
      LogOnce(LogLevel::Warning, "house ads: the ad screen's objects are gone; ads are no longer drawn");
    return;
  }
  using Full = AdScreen::FullScreen;
  SceneObject* interstitial = Part(parts_.interstitial);
  SceneObject* video = Part(parts_.video);
  // Read before the SetActive calls below change it. It tells a new ad from a further Present for
  // one already up, so the picture does not change in the middle of an ad.
  const bool wasUp = (interstitial && interstitial->ActiveSelf()) || (video && video->ActiveSelf());
  const std::vector<std::string>& featured = look_.houseAds.featured;
  if (screen.fullScreen != Full::None && !wasUp && !featured.empty()) {
    // With three pictures, successive ads take 0, 1, 2, then 0 again. Both characters get the same
    // sprite, whichever form is about to show.
    const std::string& sprite = featured[adsShown_++ % featured.size()];
    for (ObjectHandle h : {parts_.adCharacter, parts_.videoCharacter})
      if (SceneObject* o = Part(h)) o->Get<UiImage>()->SetSprite(sprite);
  }
  if (interstitial) interstitial->SetActive(screen.fullScreen == Full::Interstitial);
  if (video) video->SetActive(screen.fullScreen == Full::RewardedVideo);
  if (SceneObject* countdown = Part(parts_.countdown))
    countdown->Get<UiText>()->SetText(fmt::format("{} {}", look_.houseAds.countdownCaption, screen.secondsLeft));

  bool edge[kBannerPositionCount] = {};
  // -1 means no box was asked for. There is one box object, so of several box banners the last in
  // the list decides.
  int boxPlace = -1;
  for (const AdScreen::Banner& b : screen.banners) {
    // Out-of-range positions differ by kind: a box is clamped to the nearest index, 12 becoming 8,
    // while an edge strip is dropped.
    if (b.box)
      boxPlace = std::clamp(b.position, 0, kBoxPositionCount - 1);
    else if (b.position >= 0 && b.position < kBannerPositionCount)
      edge[b.position] = true;
  }
  for (int i = 0; i < kBannerPositionCount; ++i)
    if (SceneObject* o = Part(parts_.banners[i])) o->SetActive(edge[i]);
  if (SceneObject* box = Part(parts_.box)) {
    if (boxPlace >= 0) {
      UiRect* r = box->Get<UiRect>();
      // The pivot moves with the anchors to keep the box flush with the edge: at {1, 1} its
      // top-right corner meets the parent's.
      r->anchorMin = r->anchorMax = r->pivot = kBoxAnchors[boxPlace];
    }
    box->SetActive(boxPlace >= 0);
  }
  root->SetActive(screen.fullScreen != Full::None || !screen.banners.empty());
  // Sets the bar and the character for the current time at once, so that a newly shown ad does not
  // first appear with the last ad's values.
  LateUpdate(engine_);
}

void HouseAdScreen::LateUpdate(Engine& engine) {
  if (!ads_) return;
  const float t = static_cast<float>(engine.Time().unscaledTime);
  // The featured character bobs, so that a paused game behind still shows a live ad.
  auto sway = [t](SceneObject* o) {
    // Computed from the clock, not added up, so it cannot drift: 10 up and 10 down, about every 2
    // seconds (2 pi / 3.2).
    if (o && o->ActiveInHierarchy()) o->SetLocalPosition({0, 10 * std::sin(t * 3.2f), 0});
  };
  sway(Part(parts_.adCharacter));
  sway(Part(parts_.videoCharacter));
  // The bar fills as time runs out: empty with kVideoSeconds left, full at 0.
  if (SceneObject* progress = Part(parts_.progress); progress && progress->ActiveInHierarchy())
    progress->Get<UiImage>()->SetFillAmount(1 - ads_->SecondsLeft() / HouseAds::kVideoSeconds);
}

void HouseAdScreen::Shutdown(Engine&) {
  // HouseAds must drop its pointer to this screen before the screen goes away; clearing ads_ then
  // disarms the button listeners and LateUpdate.
  if (ads_) ads_->SetPresenter(nullptr);
  ads_ = nullptr;
}

}  // namespace fc
