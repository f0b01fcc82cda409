// The UI toolkit: layout, fills, outlined text, hit testing through the window's letterbox, button bindings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiMask.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace fc {

// Receivers for button bindings.
class UiTestCounter : public Component {
 public:
  FC_COMPONENT(UiTestCounter)
  int hits = 0;
  int added = 0;
  std::string said;
  bool sawPress = false;  // in its last Update
  void Update() override { sawPress = GetEngine().GetInput().PrimaryDown(); }
  void Hit() { ++hits; }
  void Add(int n) { added += n; }
  void Say(std::string s) { said = std::move(s); }
  const MessageTable& Messages() const override {
    // The table is built once and starts from the base class's, so inherited messages stay
    // callable. The strings are the names that a ButtonCall gives as its operation.
    static const MessageTable t = MessageTable(&Component::Messages())
                                      .On("Hit", &UiTestCounter::Hit)
                                      .On("Add", &UiTestCounter::Add)
                                      .On("Say", &UiTestCounter::Say);
    return t;
  }
};

// Shares the message name "Add" with UiTestCounter, so that a binding on an object with both shows
// whether the class it names is respected.
class UiTestOther : public Component {
 public:
  FC_COMPONENT(UiTestOther)
  int added = 0;
  void Add(int n) { added += n; }
  const MessageTable& Messages() const override {
    static const MessageTable t = MessageTable(&Component::Messages()).On("Add", &UiTestOther::Add);
    return t;
  }
};

namespace {

// Each test builds a small canvas in a headless engine, runs a frame or asks UiSystem directly,
// then checks pixels, rectangles, the button found or the hits on a counter. Boxes are placed with
// y growing upwards from the bottom, while pixels, clicks and ButtonAt count y downwards: a box at
// y 400 to 500 on the 1280 canvas fills rows 780 to 880.
class UiTest : public ::testing::Test {
 protected:
  UiTest() : engine_(Settings()) {
    SetLogQuiet(true);
    renderer_ = &AddGraphics(engine_, RendererSettings::Headless());
    ui_ = engine_.GetService<UiSystem>();
    // The scene file test finds these two components on objects that it did not build itself, so
    // their classes have to be known to the engine before the load.
    engine_.Components().Register<UiTestCounter>();
    engine_.Components().Register<UiTestOther>();
    SceneObject& cam = engine_.GetScene().Create("Camera");
    // An opaque black background makes an undrawn pixel read 0, which the brightness thresholds in
    // the tests rely on.
    cam.Add<Camera>().background = {0, 0, 0, 1};
    engine_.GetScene().Activate(cam);
    SceneObject& counter = engine_.GetScene().Create("Counter");
    counter_ = &counter.Add<UiTestCounter>();
    engine_.GetScene().Activate(counter);
  }
  static EngineSettings Settings() {
    EngineSettings s;
    s.assetsDir = FLAPCLIMB_TEST_ASSETS "/render";
    s.fixedFrameTime = true;
    return s;
  }
  SceneObject& MakeCanvas(Vec2 reference = {720, 1280}, int order = 0) {
    SceneObject& o = engine_.GetScene().Create("Canvas");
    auto& c = o.Add<Canvas>();
    c.referenceResolution = reference;
    c.sortingOrder = order;
    engine_.GetScene().Activate(o);
    return o;
  }
  // A child with a rect anchored at the parent's bottom-left, covering (x0, y0)..(x1, y1) of it.
  SceneObject& Box(SceneObject& parent, const std::string& name, float x0, float y0, float x1, float y1) {
    SceneObject& o = engine_.GetScene().Create(name);
    o.SetParent(&parent, false);
    auto& r = o.Add<UiRect>();
    // With both anchors and the pivot at the bottom-left, the anchored position is the box's lower
    // left corner and sizeDelta is its plain size.
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = {x0, y0};
    r.sizeDelta = {x1 - x0, y1 - y0};
    engine_.GetScene().Activate(o);
    return o;
  }
  UiButton& MakeButton(SceneObject& parent, const std::string& name, float x0, float y0, float x1, float y1,
                       UiTestCounter* target = nullptr) {
    SceneObject& o = Box(parent, name, x0, y0, x1, y1);
    o.Add<UiImage>();
    auto& b = o.Add<UiButton>();
    ButtonCall call;
    // The binding holds the object, not the component; the operation's name then selects the
    // message. Without a target the hits go to the shared counter.
    call.object.Set(&(target ? target : counter_)->Object());
    call.operation = "Hit";
    b.onClick.push_back(call);
    // Box activated the object before it had its image and button, so it is activated again with
    // them in place.
    engine_.GetScene().Activate(o);
    return b;
  }
  void Frame() { engine_.RunFrame(1.0f / 60); }
  // A left click at a window point, through SDL's event queue as the window would get it.
  void ClickAt(int x, int y) {
    // Press and release are both queued before the one frame that follows, so the UI has to notice
    // a click that begins and ends between two frames.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = 0;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
    }
    Frame();
  }

  Engine engine_;
  Renderer* renderer_;
  UiSystem* ui_;
  // The default target of MakeButton. Its hits add up over a test unless the test sets them back
  // to 0.
  UiTestCounter* counter_;
};

TEST_F(UiTest, RadialFillGrowsClockwiseFromTheTop) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& o = Box(canvas, "Ring", 160, 440, 560, 840);  // 400 px square centred on (360, 640)
  auto& image = o.Add<UiImage>();
  image.color = {1, 1, 1, 1};
  image.fillMethod = "radial360";
  engine_.GetScene().Activate(o);
  // The amounts put the edge at 90 and at 270 degrees. The sampled angles stay 10 degrees or more
  // away from either, so smoothing at the edge cannot sway the result.
  for (float amount : {0.25f, 0.75f}) {
    image.fillAmount = amount;
    Frame();
    const Pixels px = renderer_->ReadPixels();
    for (float degrees : {10.0f, 40.0f, 80.0f, 100.0f, 170.0f, 190.0f, 260.0f, 280.0f, 300.0f, 350.0f}) {
      const float a = degrees * kDegToRad;
      // Sine for x and minus cosine for y turn clockwise from the top, as rows count downwards: 90
      // degrees is (510, 640). The radius of 150 stays inside the square, whose half side is 200.
      const int x = static_cast<int>(std::lround(360 + 150 * std::sin(a)));
      const int y = static_cast<int>(std::lround(640 - 150 * std::cos(a)));
      const bool filled = px.At(x, y).r > 0.5f;
      EXPECT_EQ(filled, degrees < amount * 360) << "fill " << amount << " at " << degrees << " degrees";
    }
  }
  // An empty fill must leave no sliver at the top, where the sweep starts; the probe lies 140 px
  // straight above the centre.
  image.fillAmount = 0;
  Frame();
  EXPECT_LT(renderer_->ReadPixels().At(360, 500).r, 0.5f);
}

TEST_F(UiTest, HorizontalFillShowsTheLeftPart) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& o = Box(canvas, "Bar", 100, 600, 500, 680);
  auto& image = o.Add<UiImage>();
  image.sprite.path = "sprites/red.svg";
  image.fillMethod = "horizontal";
  // Half of the 400 px from x 100 puts the edge at 300, so the probes at 290 and 310 lie 10 px to
  // either side.
  image.fillAmount = 0.5f;
  engine_.GetScene().Activate(o);
  Frame();
  const Pixels px = renderer_->ReadPixels();
  EXPECT_GT(px.At(120, 640).r, 0.5f);
  EXPECT_GT(px.At(290, 640).r, 0.5f);
  EXPECT_LT(px.At(310, 640).r, 0.5f);
  EXPECT_LT(px.At(480, 640).r, 0.5f);
}

// A mask shows its children only inside its own rectangle, and only there can they be pressed;
// what comes after the mask is drawn whole again.
TEST_F(UiTest, AMaskShowsAndPressesItsChildrenOnlyInsideItself) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& window = Box(canvas, "Window", 200, 600, 400, 700);
  window.Add<UiMask>();
  // In the window's own coordinates, so on the canvas it runs from x 0 to 600 while the window
  // shows only 200 to 400.
  SceneObject& strip = Box(window, "Strip", -200, 0, 400, 100);  // reaches 200 px past each side
  strip.Add<UiImage>().color = {1, 1, 1, 1};
  engine_.GetScene().Activate(strip);
  // On the canvas it spans x 300 to 500, and the window ends at 400: of the two points tried
  // below, 350 is inside and 450 is on the part cut off.
  UiButton& inside = MakeButton(window, "Inside", 100, 0, 300, 100);  // half in the window
  // A sibling made after the window and wider than it: a clip left switched on would cut off its
  // pixel at x 20.
  SceneObject& after = Box(canvas, "After", 0, 400, 720, 500);
  after.Add<UiImage>().color = {1, 1, 1, 1};
  engine_.GetScene().Activate(after);
  Frame();
  const Pixels px = renderer_->ReadPixels();
  EXPECT_GT(px.At(210, 630).r, 0.5f);
  EXPECT_GT(px.At(390, 630).r, 0.5f);
  EXPECT_LT(px.At(190, 630).r, 0.5f) << "left of the window";
  EXPECT_LT(px.At(410, 630).r, 0.5f) << "right of the window";
  EXPECT_GT(px.At(20, 830).r, 0.5f) << "a sibling after the mask is not clipped";
  EXPECT_EQ(ui_->ButtonAt({350, 630}), &inside);
  EXPECT_EQ(ui_->ButtonAt({450, 630}), nullptr) << "the button's half outside the window cannot be pressed";
}

// The software renderer draws a tinted texture through a copy in that tint: the copy must keep
// the mask's clip, follow a new tint, and give every frame of a still screen the same pixels.
TEST_F(UiTest, ATintedImageStaysInItsMaskFollowsItsTintAndDrawsAlikeEachFrame) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& window = Box(canvas, "Window", 200, 600, 400, 700);
  window.Add<UiMask>();
  SceneObject& strip = Box(window, "Strip", -200, 0, 400, 100);
  auto& image = strip.Add<UiImage>();
  image.sprite.path = "sprites/red.svg";
  // The red of the sprite times 0.5 gives the 0.5 read below over black.
  image.color = {0.5f, 1, 1, 1};
  engine_.GetScene().Activate(strip);
  Frame();
  const Pixels first = renderer_->ReadPixels();
  EXPECT_NEAR(first.At(300, 630).r, 0.5f, 0.02f);
  EXPECT_LT(first.At(190, 630).r, 0.1f) << "left of the mask";
  EXPECT_LT(first.At(410, 630).r, 0.1f) << "right of the mask";
  for (int i = 0; i < 3; ++i) {
    Frame();
    // The whole picture is compared, not one pixel, so a tint applied again to the copy on a later
    // frame would show up anywhere.
    EXPECT_EQ(renderer_->ReadPixels().rgba, first.rgba) << "frame " << i + 2;
  }
  // The new tint changes both red and alpha: full red at a quarter alpha over black reads 0.25,
  // where a stale copy would still give 0.5.
  image.color = {1, 1, 1, 0.25f};
  Frame();
  EXPECT_NEAR(renderer_->ReadPixels().At(300, 630).r, 0.25f, 0.02f);
}

TEST_F(UiTest, AnOutlineRimsTheGlyphsWhereTheyStandAndFadesWithThem) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& o = Box(canvas, "Label", 160, 440, 560, 840);
  auto& label = o.Add<UiText>();
  label.text = "I";
  label.fontSize = 300;
  label.color = {1, 1, 1, 1};
  label.outlineColor = {1, 0, 0, 1};
  engine_.GetScene().Activate(o);
  // The first pixel from the left along the middle row that the label lights.
  auto leftEdge = [&](const Pixels& px) {
    // The label is the only thing drawn, so the first lit pixel is the left side of the letter, or
    // of its rim once it has one.
    for (int x = 0; x < px.width; ++x)
      if (px.At(x, 640).r > 0.5f) return x;
    return -1;
  };
  Frame();
  const int glyph = leftEdge(renderer_->ReadPixels());
  // Rejects both the -1 of an empty row and a letter that starts at the box's very edge.
  ASSERT_GT(glyph, 160);

  label.outline = 8;
  Frame();
  Pixels px = renderer_->ReadPixels();
  EXPECT_NEAR(leftEdge(px), glyph - 8, 1) << "the rim grows outwards; the glyphs stay where they were";
  // Four pixels out is the middle of the 8 px rim and four pixels in is inside the letter's stem.
  // Rim and text both have full red, so green is what tells them apart.
  EXPECT_GT(px.At(glyph - 4, 640).r, 0.9f);
  EXPECT_LT(px.At(glyph - 4, 640).g, 0.1f) << "the rim has its own colour";
  EXPECT_GT(px.At(glyph + 4, 640).g, 0.9f) << "the glyphs keep the text's";

  // Only the text's alpha changes; outlineColor keeps alpha 1, so the 0.5 read in the rim has to
  // come from the text.
  label.color.a = 0.5f;
  Frame();
  px = renderer_->ReadPixels();
  EXPECT_NEAR(px.At(glyph - 4, 640).r, 0.5f, 0.05f) << "the rim fades with the text";
}

TEST_F(UiTest, LayoutFollowsAnchorsPivotAndScale) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& panel = engine_.GetScene().Create("Panel");
  panel.SetParent(&canvas, false);
  auto& pr = panel.Add<UiRect>();
  pr.anchorMin = {0, 0};
  pr.anchorMax = {1, 1};
  // With the anchors stretched over the whole parent, sizeDelta is added to the parent's size: 720
  // - 100 = 620 by 1280 - 100 = 1180, centred, which leaves 50 on each side.
  pr.sizeDelta = {-100, -100};
  SceneObject& corner = engine_.GetScene().Create("Corner");
  corner.SetParent(&panel, false);
  auto& cr = corner.Add<UiRect>();
  // Anchors and pivot all at the top right, so the box hangs 10 px in from that corner of the
  // panel: its right edge is 670 - 10 = 660, its left 560, and its top 50 + 10 = 60.
  cr.anchorMin = cr.anchorMax = cr.pivot = {1, 1};
  cr.anchoredPosition = {-10, -10};
  cr.sizeDelta = {100, 50};
  engine_.GetScene().Activate(panel);
  struct Case {
    Vec3 panelScale;
    PixelRect panelRect, cornerRect;  // target pixels, y down
  };
  // In the scaled case the inset and the corner's size halve too: the panel's right edge is 205 +
  // 310 = 515, less 5 and the 50 of width gives 460, and the top is 345 + 5 = 350.
  const Case cases[] = {
      {{1, 1, 1}, {50, 50, 620, 1180}, {560, 60, 100, 50}},
      // half size about the panel's centre (360, 640): the corner keeps its place relative to it
      {{0.5f, 0.5f, 1}, {205, 345, 310, 590}, {460, 350, 50, 25}},
  };
  for (const Case& c : cases) {
    panel.SetLocalScale(c.panelScale);
    PixelRect p{}, k{};
    // No frame runs between the change of scale and the question, so RectOf has to answer from the
    // present state and not from the last layout.
    ASSERT_TRUE(ui_->RectOf(panel, p));
    ASSERT_TRUE(ui_->RectOf(corner, k));
    for (auto [got, want] : {std::pair{p, c.panelRect}, {k, c.cornerRect}}) {
      EXPECT_NEAR(got.x, want.x, 0.01);
      EXPECT_NEAR(got.y, want.y, 0.01);
      EXPECT_NEAR(got.w, want.w, 0.01);
      EXPECT_NEAR(got.h, want.h, 0.01);
    }
  }
  // Switching off the parent is enough for the child to have no rectangle.
  panel.SetActive(false);
  PixelRect r{};
  EXPECT_FALSE(ui_->RectOf(corner, r));
}

TEST_F(UiTest, PressOnInactiveOrNotInteractableButtonCallsNothing) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& panel = Box(canvas, "Panel", 0, 0, 720, 1280);
  UiButton& button = MakeButton(panel, "Button", 100, 100, 300, 200);
  int worldTaps = 0;
  // Receives the presses that no button took, so every click below must show up either here or in
  // the counter.
  ui_->SetWorldTap([&](Engine&, Vec2) { ++worldTaps; });
  struct Case {
    const char* what;
    bool interactable, buttonActive, panelActive, enabled, pressed;
  };
  const Case cases[] = {
      {"usable", true, true, true, true, true},
      {"not interactable", false, true, true, true, false},
      {"inactive", true, false, true, true, false},
      {"parent inactive", true, true, false, true, false},
      {"component disabled", true, true, true, false, false},
  };
  // Every switch is set anew for each case, so no case depends on the one before it.
  for (const Case& c : cases) {
    button.interactable = c.interactable;
    button.Object().SetActive(c.buttonActive);
    panel.SetActive(c.panelActive);
    button.SetEnabled(c.enabled);
    counter_->hits = 0;
    worldTaps = 0;
    // Press is tried first without any input event: it reports whether the button accepted, and a
    // refusal must not reach the counter.
    EXPECT_EQ(button.Press(), c.pressed) << c.what;
    EXPECT_EQ(counter_->hits, c.pressed ? 1 : 0) << c.what;
    // The same through a click on its middle (canvas (200, 150) is window (200, 1130)).
    ClickAt(200, 1130);
    // The counter is not cleared in between, so a usable button stands at 2, one from Press and
    // one from the click.
    EXPECT_EQ(counter_->hits, c.pressed ? 2 : 0) << c.what;
    EXPECT_EQ(ui_->PressConsumed(), c.pressed) << c.what;
    EXPECT_EQ(worldTaps, c.pressed ? 0 : 1) << c.what << ": a press no button took goes to the world";
    EXPECT_TRUE(counter_->sawPress) << "the game still sees the press";
  }
}

TEST_F(UiTest, NotInteractableButtonDimsItsImage) {
  SceneObject& canvas = MakeCanvas();
  UiButton& button = MakeButton(canvas, "Button", 100, 100, 300, 200);
  UiImage* image = button.Object().Get<UiImage>();
  Frame();
  // A usable button leaves its image at the default tint.
  EXPECT_EQ(image->Tint(), Color{});
  button.SetInteractable(false);
  // The new tint is looked for after a frame, not straight after the call.
  Frame();
  EXPECT_EQ(image->Tint(), button.disabledTint);
  // The probe is the button's middle: 1280 - 150 = 1130. The image is white, so a reading under
  // 0.9 shows that the tint reaches the pixels.
  EXPECT_LT(renderer_->ReadPixels().At(200, 1130).r, 0.9f);
}

TEST_F(UiTest, ClickHitsTheButtonThroughTheLetterboxAtSeveralWindowSizes) {
  struct Case {
    int windowW, windowH;
    Vec2 reference;  // the canvas's reference resolution
  };
  // 1440 x 1280: bars left and right, 1:1; 360 x 1000: half size, bars above and below; and a
  // canvas of half the reference resolution, drawn at twice its scale.
  const Case cases[] = {
      {720, 1280, {720, 1280}}, {1440, 1280, {720, 1280}}, {360, 1000, {720, 1280}}, {360, 1000, {360, 640}}};
  for (const Case& c : cases) {
    SDL_SetWindowSize(renderer_->Window(), c.windowW, c.windowH);
    SceneObject& canvas = MakeCanvas(c.reference);
    // On the 360 x 640 canvas this is 0.5, so the button is laid out at half the numbers and still
    // covers the same reference pixels.
    const float k = c.reference.x / 720;  // canvas pixels per reference pixel
    // Reference pixels x 200..400, y (from the bottom) 300..400: y down 880..980.
    MakeButton(canvas, "Button", 200 * k, 300 * k, 400 * k, 400 * k);
    Frame();
    // The same fit worked out independently of the UI: for 360 x 1000 the scale is min(0.5, 0.78)
    // = 0.5 with bars of (1000 - 640) / 2 = 180 above and below, so reference point (210, 890) is
    // clicked at (105, 625).
    const float scale = std::min(c.windowW / 720.0f, c.windowH / 1280.0f);
    const float ox = (c.windowW - 720 * scale) / 2, oy = (c.windowH - 1280 * scale) / 2;
    auto click = [&](float rx, float ry) {
      counter_->hits = 0;
      ClickAt(static_cast<int>(std::lround(ox + rx * scale)), static_cast<int>(std::lround(oy + ry * scale)));
      return counter_->hits;
    };
    const std::string where = std::to_string(c.windowW) + "x" + std::to_string(c.windowH);
    // The misses below lie 8 reference pixels outside the button, which is 4 window pixels at half
    // size, so rounding to whole pixels cannot turn one into a hit.
    EXPECT_EQ(click(210, 890), 1) << where;
    EXPECT_EQ(click(390, 970), 1) << where;
    EXPECT_EQ(click(192, 930), 0) << where << " left of it";
    EXPECT_EQ(click(408, 930), 0) << where << " right of it";
    EXPECT_EQ(click(300, 872), 0) << where << " above it";
    EXPECT_EQ(click(300, 988), 0) << where << " below it";
    // The old canvas has to go before the next case, or its button would lie over the same place
    // and could take the clicks.
    engine_.GetScene().Remove(canvas);
    Frame();
  }
}

TEST_F(UiTest, TopmostInteractableButtonTakesTheTap) {
  SceneObject& low = MakeCanvas({720, 1280}, 0);
  SceneObject& counters = engine_.GetScene().Create("Counters");
  auto& a = counters.Add<UiTestCounter>();
  SceneObject& counters2 = engine_.GetScene().Create("Counters2");
  auto& b = counters2.Add<UiTestCounter>();
  SceneObject& counters3 = engine_.GetScene().Create("Counters3");
  auto& top = counters3.Add<UiTestCounter>();
  engine_.GetScene().Activate(counters);
  engine_.GetScene().Activate(counters2);
  engine_.GetScene().Activate(counters3);
  UiButton& under = MakeButton(low, "Under", 100, 100, 300, 300, &a);
  UiButton& over = MakeButton(low, "Over", 100, 100, 300, 300, &b);  // later sibling: drawn above
  SceneObject& high = MakeCanvas({720, 1280}, 5);
  MakeButton(high, "Popup", 100, 100, 300, 150, &top);
  // Turned from heights above the bottom into y downwards. The first, 250 up, is above the popup's
  // top edge at 150 and meets two buttons; the second, 120 up, lies on all three.
  const Vec2 shared{200, 1280 - 250.0f}, popup{200, 1280 - 120.0f};
  EXPECT_EQ(ui_->ButtonAt(shared), &over);
  EXPECT_EQ(ui_->ButtonAt(popup)->Object().Name(), "Popup");  // higher canvas, made later or not
  // A button that cannot be used lets the tap through to the one beneath. It stays switched off,
  // which is why hiding the high canvas below uncovers the lowest button and not this one.
  over.interactable = false;
  EXPECT_EQ(ui_->ButtonAt(shared), &under);
  high.SetActive(false);
  EXPECT_EQ(ui_->ButtonAt(popup), &under);
  EXPECT_EQ(ui_->ButtonAt({500, 500}), nullptr);
  (void)top;
}

// A focused strip keeps the side arrows for its own stepping; up and down still leave it. An
// unbound backdrop never takes the focus.
TEST_F(UiTest, AFocusedButtonThatKeepsTheSideArrowsLetsOnlyUpAndDownMoveTheFocus) {
  SceneObject& menu = MakeCanvas();
  // The largest of all, but bound to nothing: a backdrop that only keeps taps off what lies beneath.
  SceneObject& backdrop = Box(menu, "Backdrop", 0, 0, 720, 250);
  backdrop.Add<UiButton>();
  engine_.GetScene().Activate(backdrop);
  // At 520 x 200 it is smaller than the 720 x 250 backdrop, so the first focus can land here only
  // if unbound buttons are passed over.
  MakeButton(menu, "Strip", 100, 600, 620, 800).keepsSideArrows = true;
  // Lies right of the strip at the same height, where the right arrow would go if the strip did
  // not keep it.
  MakeButton(menu, "Beside", 640, 650, 700, 750);
  MakeButton(menu, "Below", 260, 300, 460, 400);
  // The key is held for one frame and let go for another, so that the next call counts as a new
  // press even for the same key.
  const auto press = [&](Key key) {
    engine_.GetInput().SetKey(key, true);
    Frame();
    engine_.GetInput().SetKey(key, false);
    Frame();
    return ui_->FocusedButton() ? ui_->FocusedButton()->Object().Name() : "(none)";
  };
  // The first arrow brings the focus up without also moving it.
  EXPECT_EQ(press(Key::Right), "Strip") << "the first arrow shows the focus on the largest bound button";
  EXPECT_EQ(press(Key::Right), "Strip");
  EXPECT_EQ(press(Key::Left), "Strip");
  EXPECT_EQ(press(Key::Down), "Below");
  EXPECT_EQ(press(Key::Up), "Strip");
  EXPECT_EQ(press(Key::Down), "Below");
  EXPECT_EQ(press(Key::Right), "Beside") << "a button without the mark passes the side arrows on";
}

TEST_F(UiTest, ArrowsMoveAVisibleFocusOverReachableButtonsAndEnterPressesIt) {
  // Canvas y grows upwards: Play is the big button in the middle, a row of two below it, a
  // popup over the right-hand one, and a panel's button waiting above the screen.
  SceneObject& menu = MakeCanvas();
  MakeButton(menu, "Play", 160, 600, 560, 800);
  // Larger than the middle button but wholly above the 1280 px canvas, so the choice of the
  // largest must leave out what is off screen.
  MakeButton(menu, "Away", 160, 1400, 560, 1700);
  MakeButton(menu, "Shop", 100, 300, 300, 400);
  MakeButton(menu, "Settings", 420, 300, 620, 400);
  SceneObject& popups = MakeCanvas({720, 1280}, 5);
  SceneObject& popup = MakeButton(popups, "Popup", 400, 280, 640, 420).Object();
  // Hidden during the steps below, so that the button it covers can be reached first.
  popup.SetActive(false);
  const auto press = [&](Key key) {
    engine_.GetInput().SetKey(key, true);
    Frame();
    engine_.GetInput().SetKey(key, false);
    Frame();
  };
  const auto focused = [&] { return ui_->FocusedButton() ? ui_->FocusedButton()->Object().Name() : "(none)"; };
  Frame();
  EXPECT_EQ(focused(), "(none)") << "a pointer player never sees it";

  struct Step {
    Key key;
    std::string focus;
  };
  // The focus starts hidden, so the first key only shows it. A key with nothing reachable in its
  // direction leaves the focus where it is; it does not wrap round.
  const Step steps[] = {{Key::Left, "Play"},     {Key::Down, "Shop"},  {Key::Right, "Settings"},
                        {Key::Right, "Settings"}, {Key::Up, "Play"},   {Key::Up, "Play"},  // never off screen
                        {Key::Down, "Shop"}};
  for (const Step& s : steps) {
    press(s.key);
    EXPECT_EQ(focused(), s.focus) << "after key " << static_cast<int>(s.key);
  }
  // The steps ended on the lower left button, which is bound to the shared counter like the
  // others.
  press(Key::Enter);
  EXPECT_EQ(counter_->hits, 1) << "Enter presses the focused button";
  press(Key::Space);
  EXPECT_EQ(counter_->hits, 2) << "and so does Space";

  popup.SetActive(true);
  // The same key from the same button led to the lower right one before; now the popup covers that
  // one completely.
  press(Key::Right);
  EXPECT_EQ(focused(), "Popup") << "the button under the popup cannot take the focus";
  popup.SetActive(false);
  // The frame lets the UI notice that the focused button is gone. The focus goes to the largest
  // button, not to the nearest or the one it came from.
  Frame();
  EXPECT_EQ(focused(), "Play") << "a focus whose button went away moves to the main one";

  // The point lies on no button, so the pointer press alone is what hides the focus.
  ClickAt(10, 10);
  EXPECT_EQ(focused(), "(none)") << "a pointer press hides the focus";
}

// A prompt that comes up over the focus takes it on the button marked to be focused first, the
// smaller one here, and a focus shown by the game is pressed by Enter as the player's own.
TEST_F(UiTest, TheFocusLandsOnAMarkedButtonFirst) {
  SceneObject& menu = MakeCanvas();
  UiButton& play = MakeButton(menu, "Play", 160, 600, 560, 800);
  SceneObject& prompts = MakeCanvas({720, 1280}, 5);
  SceneObject& prompt = MakeButton(prompts, "Dim", 0, 0, 720, 1280).Object();
  // Without a binding the full-screen button still covers what lies beneath but is no candidate
  // for the focus, which leaves the two buttons inside it.
  prompt.Get<UiButton>()->onClick.clear();
  MakeButton(prompt, "Quit", 160, 500, 560, 700);
  // At 320 x 100 against 400 x 200 it would lose on size, so only the mark can bring the focus
  // here.
  MakeButton(prompt, "Stay", 200, 300, 520, 400).focusFirst = true;
  prompt.SetActive(false);
  Frame();
  // No arrow has been pressed, so this call alone has to make the focus one that Enter acts on.
  ui_->Focus(play);
  engine_.GetInput().SetKey(Key::Enter, true);
  Frame();
  engine_.GetInput().SetKey(Key::Enter, false);
  EXPECT_EQ(counter_->hits, 1);
  // The prompt now covers the focused button, so the next frame has to find the focus a new place
  // with no key pressed.
  prompt.SetActive(true);
  Frame();
  ASSERT_NE(ui_->FocusedButton(), nullptr);
  EXPECT_EQ(ui_->FocusedButton()->Object().Name(), "Stay");
}

TEST_F(UiTest, SceneBindingsCallByNameWithArguments) {
  // An empty string means that the scene loaded; otherwise the failed check prints the error text.
  ASSERT_EQ(engine_.LoadSceneFile("scenes/buttons.json"), "");
  SceneObject* play = engine_.GetScene().FindByPath("Canvas/Panel/Play");
  ASSERT_NE(play, nullptr);
  UiButton* button = play->Get<UiButton>();
  ASSERT_NE(button, nullptr);
  // Checked as a hard stop because the entries are indexed next. One press runs all three: a hit
  // on one object, then a number and a string for another.
  ASSERT_EQ(button->onClick.size(), 3u);
  EXPECT_EQ(button->onClick[1].Describe(), "Shop:UiTestCounter.Add(7)");
  EXPECT_TRUE(button->Press());
  // The objects come from the scene file, so this counter is not the fixture's own.
  auto* game = engine_.GetScene().FindByName("Game")->Get<UiTestCounter>();
  auto* shop = engine_.GetScene().FindByName("Shop")->Get<UiTestCounter>();
  auto* other = engine_.GetScene().FindByName("Shop")->Get<UiTestOther>();
  EXPECT_EQ(game->hits, 1);
  EXPECT_EQ(shop->added, 7);
  EXPECT_EQ(other->added, 0) << "a call to one class reaches only that class";
  // The curly apostrophe shows that text beyond ASCII passes from the file to the call unchanged.
  EXPECT_EQ(shop->said, "It’s on");
  // A tap on it as a user would: canvas (360, 840) from the top is the button's middle.
  SDL_Event e{};
  // No release is sent, yet the count goes up: a button acts on the press itself.
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 360;
  e.button.y = 840;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_EQ(game->hits, 2);
  EXPECT_EQ(ui_->ActiveButtons().size(), 1u);
}

}  // namespace
}  // namespace fc
