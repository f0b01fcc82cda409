// The window's side of the loop: frames that would show nothing new are skipped, and the
// window's focus reaches the services and the game, and its placement is kept between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WindowPlacement.h"
#include "platform/ui/Graphics.h"

namespace fc {

// Keeps one entry for each call, so a test can compare how often the component was told as well as
// what it was told.
class FocusProbe : public Component {
 public:
  FC_COMPONENT(FocusProbe)
  std::vector<bool> seen;
  void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
};

namespace {

// An engine with no sound device and a headless renderer, driven by hand one RunFrame at a time.
// The engine owns both services; audio_ and renderer_ are plain pointers into it and are good for
// as long as engine_ lives.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() : engine_(Settings()) {
    SetLogQuiet(true);
    audio_ = &engine_.AddService(std::make_unique<AudioSystem>(engine_, SoundDevice::None));
    RendererSettings settings = RendererSettings::Headless();
    // Turned on over the headless defaults, because the still-picture test depends on the
    // skipping.
    settings.skipStillFrames = true;
    renderer_ = &AddGraphics(engine_, settings);
    SceneObject& cam = engine_.GetScene().Create("Camera");
    cam.Add<Camera>().viewSize = 6.4f;
    engine_.GetScene().Activate(cam);
  }
  // Static because it runs in the initialiser of engine_, before any member of the fixture has
  // been built.
  static EngineSettings Settings() {
    EngineSettings s;
    s.assetsDir = FLAPCLIMB_TEST_ASSETS "/render";
    s.fixedFrameTime = true;
    return s;
  }
  // Hands the event straight to the renderer, without SDL's queue, so it has taken effect when the
  // call returns. The braces zero the fields that are not set here.
  void WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    renderer_->HandleEvent(e);
  }
  // The red of the middle pixel, as the window would show it.
  float MiddleRed() { return renderer_->ReadPixels().At(360, 640).r; }

  Engine engine_;
  AudioSystem* audio_;
  Renderer* renderer_;
};

// Each RunFrame is one step of a sequence, so the order matters: a first drawing, a second that
// matches it, then a rehearsal that compares without drawing. A change met during a rehearsal
// therefore needs one more frame to reach the pixels.
TEST_F(WindowTest, AStillPictureIsNeitherDrawnNorPresentedAndAChangeIsShownOneFrameLater) {
  SceneObject& o = engine_.GetScene().Create("red");
  auto& sprite = o.Add<SpriteRenderer>();
  sprite.sprite.path = "sprites/red.svg";
  engine_.GetScene().Activate(o);
  engine_.RunFrame(0);
  EXPECT_FALSE(renderer_->PictureStill()) << "the first picture is shown";
  engine_.RunFrame(0);
  EXPECT_TRUE(renderer_->PictureStill()) << "drawn again, the same";
  engine_.RunFrame(0);
  EXPECT_TRUE(renderer_->PictureStill()) << "rehearsed, the same";
  EXPECT_GT(MiddleRed(), 0.9f);

  // Black turns the red sprite dark, so the middle pixel has to fall from above 0.9 to below 0.1
  // once the change is really drawn.
  sprite.color = {0, 0, 0, 1};
  engine_.RunFrame(0);
  EXPECT_FALSE(renderer_->PictureStill()) << "the rehearsal saw the change";
  EXPECT_GT(MiddleRed(), 0.9f) << "and drew nothing";
  engine_.RunFrame(0);
  EXPECT_FALSE(renderer_->PictureStill());
  EXPECT_LT(MiddleRed(), 0.1f) << "the next frame shows it";

  // Lets the picture settle again. The exposure check below would prove nothing if this frame were
  // still showing the colour change.
  engine_.RunFrame(0);
  ASSERT_TRUE(renderer_->PictureStill());
  // Nothing in the scene changes here, so the event alone must be what ends the stillness.
  WindowEvent(SDL_WINDOWEVENT_EXPOSED);
  engine_.RunFrame(0);
  EXPECT_FALSE(renderer_->PictureStill()) << "a window that lost its picture is drawn again";
}

// Focus and minimising are two separate conditions, and the engine counts as focused when both are
// right. The steps run on one window, each starting from the state the last one left.
TEST_F(WindowTest, TheWindowHasThePlayerWhenFocusedAndNotMinimised) {
  SceneObject& o = engine_.GetScene().Create("probe");
  auto& probe = o.Add<FocusProbe>();
  engine_.GetScene().Activate(o);
  struct Step {
    SDL_WindowEventID event;
    bool focused;
  };
  // The fourth step is the telling one: focus comes back while the window is still minimised, so
  // the result stays false until the restore in the fifth.
  const Step steps[] = {{SDL_WINDOWEVENT_FOCUS_LOST, false}, {SDL_WINDOWEVENT_FOCUS_GAINED, true},
                        {SDL_WINDOWEVENT_MINIMIZED, false},  {SDL_WINDOWEVENT_FOCUS_GAINED, false},
                        {SDL_WINDOWEVENT_RESTORED, true}};
  for (const Step& s : steps) {
    WindowEvent(s.event);
    EXPECT_EQ(engine_.Focused(), s.focused) << "after window event " << s.event;
    EXPECT_EQ(audio_->Muted(), !s.focused) << "after window event " << s.event;
  }
  // Five events give four entries. The focus gained while minimised leaves the answer at false, so
  // the component hears nothing of it.
  EXPECT_EQ(probe.seen, (std::vector<bool>{false, true, false, true})) << "told of changes only";
}

TEST(WindowPlacementTest, AKeptPlacementComesBackAndAnOddOneGivesTheFirstWindow) {
  SetLogQuiet(true);
  // The process id in the name keeps test runs going on at the same time out of each other's file.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("flapclimb-window-" + std::to_string(getpid()) + ".json")).string();
  ASSERT_TRUE(SaveWindowPlacement(file, {40, 60, 500, 900, true}));
  const auto kept = LoadWindowPlacement(file);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->x, 40);
  EXPECT_EQ(kept->y, 60);
  EXPECT_EQ(kept->width, 500);
  EXPECT_EQ(kept->height, 900);
  EXPECT_TRUE(kept->fullscreen);
  // The stream is a temporary that closes at the end of its statement, so the text is in the file
  // before the load opens it.
  auto readBack = [&](const char* text) {
    std::ofstream(file, std::ios::trunc) << text;
    return LoadWindowPlacement(file);
  };
  // In turn: no text at all, JSON that is not an object, a width of the wrong kind, and a size of
  // 3 x 4 that is well formed but refused.
  for (const char* odd : {"", "[1, 2]", "{\"x\": 1, \"y\": 2, \"width\": \"wide\", \"height\": 900}",
                          "{\"x\": 1, \"y\": 2, \"width\": 3, \"height\": 4}"})
    EXPECT_FALSE(readBack(odd).has_value()) << odd;
  const auto oddFlag = readBack("{\"x\": 1, \"y\": 2, \"width\": 500, \"height\": 900, \"fullscreen\": 7}");
  ASSERT_TRUE(oddFlag.has_value());
  EXPECT_FALSE(oddFlag->fullscreen) << "an odd flag reads as windowed";
  std::filesystem::remove(file);
  EXPECT_FALSE(LoadWindowPlacement(file).has_value()) << "no file yet";
}

// A window manager puts the frame (1 px of border, a 20 px title) where the window is asked to
// open, and reports the content inside it.
TEST(WindowPlacementTest, AWindowInAFrameOpensWhereItWasLeftAtEveryStart) {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("flapclimb-framed-" + std::to_string(getpid()) + ".json")).string();
  ASSERT_TRUE(SaveWindowPlacement(file, {300, 200, 450, 800, false}));
  // Three rounds, because an error in the correction adds up. Left uncorrected, 300,200 would be
  // 301,220 after the first start and 303,260 after the third.
  for (int start = 1; start <= 3; ++start) {
    WindowPlacement shown = *LoadWindowPlacement(file);
    shown.x += 1;
    shown.y += 20;
    ASSERT_TRUE(SaveWindowPlacement(file, FramePlacement(shown, 1, 20)));
    const auto kept = LoadWindowPlacement(file);
    EXPECT_EQ(kept->x, 300) << "start " << start;
    EXPECT_EQ(kept->y, 200) << "start " << start;
  }
  std::filesystem::remove(file);
}

TEST(WindowPlacementTest, ThePlacementAnEarlierVersionKeptIsReadOnceFromItsOldPlace) {
  SetLogQuiet(true);
  const auto dir = std::filesystem::temp_directory_path() / ("flapclimb-state-" + std::to_string(getpid()));
  const std::string file = (dir / "state/window.json").string(), former = (dir / "data/window.json").string();
  // Neither folder exists yet, so saving has to create the missing parents as well as the file.
  ASSERT_TRUE(SaveWindowPlacement(former, {40, 60, 500, 900, false}));
  const auto moved = LoadWindowPlacement(file, former);
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->x, 40);
  EXPECT_FALSE(std::filesystem::exists(former)) << "read once";

  // With a file in both places the x values tell them apart: 70 from the new one, 40 from the
  // former.
  ASSERT_TRUE(SaveWindowPlacement(file, {70, 80, 500, 900, false}));
  ASSERT_TRUE(SaveWindowPlacement(former, {40, 60, 500, 900, false}));
  EXPECT_EQ(LoadWindowPlacement(file, former)->x, 70) << "the new place wins once it exists";
  std::filesystem::remove_all(dir);

  // The values are copied into strings because setenv may invalidate what getenv returned. The
  // state pointer is later tested for null only, to tell an unset variable from an empty one.
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::string savedState = state ? state : "";
  setenv("HOME", "/home/p", 1);
  setenv("XDG_STATE_HOME", "/var/st", 1);
  EXPECT_EQ(DefaultPlacementFile("fc"), "/var/st/fc/window.json");
  setenv("XDG_STATE_HOME", "relative", 1);
  EXPECT_EQ(DefaultPlacementFile("fc"), "/home/p/.local/state/fc/window.json") << "a relative one is ignored";
  setenv("HOME", savedHome.c_str(), 1);
  if (state) setenv("XDG_STATE_HOME", savedState.c_str(), 1); else unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace fc
