// Animation players: clips, easing, sets of states, and the Animator stepped in small scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Easing.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Messaging.h"
#include "platform/core/Visual.h"

namespace fc {
namespace {

// A drawer stand-in: remembers its colour and every sprite it was given.
class TestVisual : public Component, public AnimatedVisual {
 public:
  FC_COMPONENT(TestVisual)
  Color color;
  // One entry per SetVisualSprite call, repeats included, so a test can tell a sprite given once
  // from one given again every frame.
  std::vector<std::string> sprites;
  Color VisualColor() const override { return color; }
  void SetVisualColor(Color c) override { color = c; }
  void SetVisualSprite(const std::string& path) override { sprites.push_back(path); }
};

// Both the fixed step and the length of a test frame. The first frame after Play shows time 0, so
// n frames leave a clip at (n - 1) * 0.1 s: six frames mean t = 0.5.
constexpr float kFrame = 0.1f;

// Gives each test its own engine with the animation service and a scene to build in. Animators and
// objects belong to that scene, so a reference to one is good only while the engine lives and the
// object has not been removed.
class AnimTest : public ::testing::Test {
 protected:
  AnimTest() {
    // Quiet mode still lets warnings and errors through: tests below run with it and look for
    // those lines on stderr.
    SetLogQuiet(true);
    EngineSettings s;
    s.assetsDir = FLAPCLIMB_TEST_ASSETS;
    s.fixedDeltaTime = kFrame;
    s.fixedFrameTime = true;
    engine = std::make_unique<Engine>(s);
    engine->AddService(std::make_unique<AnimationService>(*engine));
    // The scene-data test builds its players from a JSON file, which needs the component type
    // registered. Objects made in code go through Add, which works for TestVisual without any
    // registration.
    engine->Components().Register<Animator>();
  }
  // Each frame lasts kFrame. The frame in which a state is played shows its time 0.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
  }
  // The controller path and playOnStart are set after Add but before a frame has run, so the
  // default state starts in the first Frames call. With playOnStart false the player stays without
  // a state until Play.
  Animator& MakeAnimator(const std::string& name, const std::string& controller, bool playOnStart = true) {
    SceneObject& o = engine->GetScene().Create(name);
    Animator& a = o.Add<Animator>();
    a.controller.path = controller;
    a.playOnStart = playOnStart;
    return a;
  }
  // The channel that "Come" in hero.json moves, from 0 to 10 over one second. x is therefore ten
  // times the clip time, and tests read the time from the position.
  static float X(const Animator& a) { return a.Object().Local().position.x; }
  // Warnings are logged once per process; a fresh object name keeps a repeated test's line new.
  static std::string FreshName(const std::string& name) {
    static int serial = 0;
    return name + std::to_string(++serial);
  }

  std::unique_ptr<Engine> engine;
};

TEST(AnimEasing, CurvesAtKnownTimes) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The quadratic rows can be worked by hand: EaseIn 0.5 * 0.5 = 0.25, EaseOut 1 - 0.5 * 0.5 =
  // 0.75, EaseInOut 2 * 0.25 * 0.25 = 0.125 in the first half and 1 - 2 * 0.25 * 0.25 = 0.875 in
  // the second. BackOut and ElasticOut may pass 1 on the way. Times outside 0 to 1 are held at the
  // ends: -0.5 gives 0 and 1.5 gives 1.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},   {Ease::Step, 0.99f, 0.0f},        {Ease::Step, 1.0f, 1.0f},
      {Ease::EaseIn, 0.5f, 0.25f},    {Ease::EaseOut, 0.5f, 0.75f},     {Ease::EaseInOut, 0.25f, 0.125f},
      {Ease::EaseInOut, 0.5f, 0.5f},  {Ease::EaseInOut, 0.75f, 0.875f}, {Ease::BackOut, 0.5f, 1.0877f},
      {Ease::BackOut, 0.8f, 1.0465f}, {Ease::ElasticOut, 0.1f, 1.25f},  {Ease::ElasticOut, 0.3f, 0.875f},
      {Ease::ElasticOut, 0.0f, 0.0f}, {Ease::BackOut, 1.0f, 1.0f},      {Ease::EaseIn, -0.5f, 0.0f},
      {Ease::EaseOut, 1.5f, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-3f) << "ease " << int(c.ease) << " at " << c.t;

  // Names in clip files are matched by case, and the two overshooting curves have short names. An
  // unknown name gives nullopt rather than falling back to Linear.
  EXPECT_EQ(ParseEase("easeInOut"), Ease::EaseInOut);
  EXPECT_EQ(ParseEase("back"), Ease::BackOut);
  EXPECT_EQ(ParseEase("elastic"), Ease::ElasticOut);
  EXPECT_EQ(ParseEase("EaseIn"), std::nullopt);
}

TEST_F(AnimTest, PlayStartsTheStateFromItsBeginningEvenWhenItIsPlaying) {
  Animator& a = MakeAnimator("Hero", "anim/hero.json");
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "Idle");

  a.Play("Come");
  Frames(6);  // t = 0.5
  EXPECT_NEAR(X(a), 5.0f, 1e-4f);
  EXPECT_NEAR(a.NormalizedTime(), 0.5f, 1e-4f);

  a.Play("Come");
  // Play resets the time at once, before a frame has run. The next frame then writes x = 0, and
  // three more bring the clip to 0.3 s and x = 3, not on from the earlier 0.5 s.
  EXPECT_EQ(a.NormalizedTime(), 0.0f);
  Frames(1);
  EXPECT_NEAR(X(a), 0.0f, 1e-4f);
  Frames(3);
  EXPECT_NEAR(X(a), 3.0f, 1e-4f);
  EXPECT_TRUE(a.IsPlaying());
}

TEST_F(AnimTest, LoopingWrapsAroundWhileAOneShotHoldsItsLastFrame) {
  Animator& looping = MakeAnimator("Looping", "anim/hero.json");  // default Idle loops over 1 s
  Animator& once = MakeAnimator("Once", "anim/hero.json", false);
  once.Play("Come");
  Frames(16);  // t = 1.5
  // Both started at time 0 in the first frame, so 16 frames bring them to 1.5 s. Idle wraps to 0.5
  // and x = 5; Come is held at its end and x = 10.
  EXPECT_NEAR(X(looping), 5.0f, 1e-3f);
  EXPECT_TRUE(looping.IsPlaying());
  EXPECT_NEAR(X(once), 10.0f, 1e-4f);
  // A finished one-shot keeps its state name and a time of exactly 1. IsPlaying is what tells the
  // end, not an empty CurrentState.
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_EQ(once.NormalizedTime(), 1.0f);
  EXPECT_EQ(once.CurrentState(), "Come");
  Frames(5);
  EXPECT_NEAR(X(once), 10.0f, 1e-4f);
}

TEST_F(AnimTest, TransformTracksWriteOnlyTheirChannels) {
  Animator& a = MakeAnimator("Body", "anim/look_set.json", false);
  SceneObject& body = a.Object();
  // The start values show which channels the clip writes: x and y are replaced, while the depth of
  // 7 must survive.
  body.SetLocalPosition({9, 9, 7});
  SceneObject& arm = engine->GetScene().Create("Arm");
  arm.SetParent(&body);
  SceneObject& hand = engine->GetScene().Create("Hand");
  hand.SetParent(&arm);
  // Hand is two levels below the animated object, so its track has to be found through Arm. The x
  // of 5 would be lost if a track for y wrote the whole scale.
  hand.SetLocalScale({5, 1, 1});

  a.Play("Pose");
  Frames(5);  // t = 0.4
  EXPECT_EQ(body.Local().rotation.y, 0.0f) << "a step key jumps only at its own time";
  Frames(2);  // t = 0.6
  const Placement& p = body.Local();
  EXPECT_NEAR(p.position.x, 1.2f, 1e-4f);
  EXPECT_NEAR(p.position.y, 2.4f, 1e-4f);
  EXPECT_EQ(p.position.z, 7.0f) << "a two-number position keeps the depth";
  EXPECT_NEAR(p.rotation.z, 54.0f, 1e-3f);
  EXPECT_EQ(p.rotation.y, 180.0f);
  EXPECT_NEAR(p.scale.x, 2.2f, 1e-4f);
  EXPECT_NEAR(p.scale.y, 2.2f, 1e-4f);
  EXPECT_EQ(p.scale.z, 1.0f);
  EXPECT_EQ(hand.Local().scale.x, 5.0f);
  // easeIn squares the progress: at t = 0.6 it is 0.6 * 0.6 = 0.36, taken off the starting scale
  // of 1.
  EXPECT_NEAR(hand.Local().scale.y, 1.0f - 0.36f, 1e-4f) << "easeIn into the last key";
}

TEST_F(AnimTest, KeyEasingShapesTheWayIntoTheKey) {
  Animator& a = MakeAnimator("Panel", "anim/hero.json", false);
  a.Play("Pop");  // scale 0 to 1 over 0.5 s with backOut
  Frames(3);      // t = 0.2, progress 0.4
  // BackOut is already about 1.03 at 0.4. The check against the plain 0.4 on the next line fails
  // for a straight blend even if ApplyEase were to change along with the player.
  EXPECT_NEAR(a.Object().Local().scale.x, ApplyEase(Ease::BackOut, 0.4f), 1e-4f);
  EXPECT_GT(a.Object().Local().scale.x, 0.4f);
  Frames(2);  // t = 0.4, progress 0.8: past the target on the way
  EXPECT_GT(a.Object().Local().scale.x, 1.0f);
  Frames(5);
  // The time is now past the 0.5 s end, so the key's own value is expected exactly, with no
  // overshoot left over.
  EXPECT_EQ(a.Object().Local().scale.x, 1.0f);
}

TEST_F(AnimTest, VisualTracksStepSpritesAndBlendColourThroughAnimatedVisual) {
  Animator& a = MakeAnimator("Hero", "anim/look_set.json", false);
  Scene& scene = engine->GetScene();
  SceneObject& body = scene.Create("Body");
  body.SetParent(&a.Object());
  TestVisual& bodyVisual = body.Add<TestVisual>();
  bodyVisual.color = {1, 1, 1, 0.25f};
  SceneObject& shadow = scene.Create("Shadow");
  shadow.SetParent(&a.Object());
  TestVisual& shadowVisual = shadow.Add<TestVisual>();
  shadowVisual.color = {0.5f, 0.5f, 0.5f, 1};
  SceneObject& wing = scene.Create("Wing");
  wing.SetParent(&a.Object());
  // Starts switched off, so that the track's first key has something to change. It also shows that
  // an inactive child is still found as a target.
  wing.SetActive(false);

  a.Play("Look");
  Frames(1);  // t = 0
  EXPECT_TRUE(wing.ActiveSelf());
  Frames(5);  // t = 0.5
  EXPECT_EQ(bodyVisual.sprites, (std::vector<std::string>{"sprites/a.svg", "sprites/b.svg", "sprites/c.svg"}))
      << "each frame is given once, when its key comes";
  EXPECT_NEAR(bodyVisual.color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(bodyVisual.color.g, 0.25f, 1e-4f);
  EXPECT_EQ(bodyVisual.color.b, 0.0f);
  EXPECT_EQ(bodyVisual.color.a, 0.25f) << "an rgb colour leaves alpha alone";
  EXPECT_EQ(shadowVisual.color.r, 0.5f) << "an alpha track leaves rgb alone";
  EXPECT_NEAR(shadowVisual.color.a, 0.5f, 1e-4f);
  EXPECT_FALSE(wing.ActiveSelf());

  // By now the sprite is the last one and the wing is off, so a restart has to put both back to
  // their first keys, not merely reset the time.
  a.Play("Look");
  Frames(1);
  EXPECT_EQ(bodyVisual.sprites.back(), "sprites/a.svg") << "playing again starts from the first frame";
  EXPECT_TRUE(wing.ActiveSelf());
}

TEST_F(AnimTest, RemovedTargetIsSkippedWithoutCrashing) {
  Animator& a = MakeAnimator("Hero", "anim/look_set.json", false);
  Scene& scene = engine->GetScene();
  SceneObject& body = scene.Create("Body");
  body.SetParent(&a.Object());
  body.Add<TestVisual>();
  SceneObject& shadow = scene.Create("Shadow");
  shadow.SetParent(&a.Object());
  TestVisual& shadowVisual = shadow.Add<TestVisual>();
  a.Play("Look");  // "Wing" is missing: logged, its track skipped
  Frames(2);
  scene.Remove(body);
  Frames(1);  // the removal happens at the end of this frame
  // A new object may take the removed one's slot; the old binding must not reach it.
  TestVisual& newcomer = scene.Create("Newcomer").Add<TestVisual>();
  newcomer.color = {0.3f, 0.3f, 0.3f, 0.3f};
  // Counting from Play, 2 + 1 + 3 frames put the clip at 0.5 s, where the shadow's alpha has
  // fallen from 1 to 0.5. The removed body's sprite and colour tracks must have written nothing to
  // the newcomer meanwhile.
  Frames(3);
  EXPECT_TRUE(newcomer.sprites.empty());
  EXPECT_EQ(newcomer.color, (Color{0.3f, 0.3f, 0.3f, 0.3f}));
  EXPECT_NEAR(shadowVisual.color.a, 1.0f - 0.5f, 1e-4f) << "the other tracks go on";
}

TEST_F(AnimTest, SetControllerReplacesTheWholeSetAndStartsItsDefault) {
  Animator& a = MakeAnimator(FreshName("Hero"), "anim/hero.json");
  Frames(3);
  EXPECT_EQ(a.CurrentState(), "Idle");

  a.SetController("anim/rider.json");
  // The new set's default state is current as soon as SetController returns, without waiting for a
  // frame.
  EXPECT_EQ(a.CurrentState(), "Fly");
  EXPECT_EQ(a.controller.path, "anim/rider.json");
  Frames(3);  // t = 0.2
  EXPECT_NEAR(a.Object().Local().position.y, 1.0f, 1e-4f);
  // x is whatever the old Idle last wrote. The rider's Fly moves y, so x must now stand still; an
  // old track left running would change it.
  const float x = X(a);
  Frames(2);
  EXPECT_EQ(X(a), x) << "the old set's tracks stopped";

  // Capturing starts just before the call, so the text holds the lines of this Play. The fresh
  // object name matters here: a warning already logged for this name in the process would not come
  // again.
  testing::internal::CaptureStderr();
  a.Play("Come");  // only in the old set
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("no state \"Come\" in anim/rider.json"), std::string::npos) << log;
  EXPECT_EQ(a.CurrentState(), "Fly");

  a.Play("Land");
  Frames(1);
  EXPECT_EQ(a.Object().Local().position.y, -1.0f);

  a.SetController("anim/hero.json");  // back again: from the cache
  EXPECT_EQ(a.CurrentState(), "Idle");
}

TEST_F(AnimTest, UnknownStateLogsOnceAndKeepsTheCurrentState) {
  const std::string name = FreshName("Hero");
  Animator& a = MakeAnimator(name, "anim/hero.json", false);
  a.Play("Come");
  Frames(4);  // t = 0.3
  testing::internal::CaptureStderr();
  a.Play("Comme");
  a.Play("Comme");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find(fmt::format("\"{}\": no state \"Comme\" in anim/hero.json", name)), std::string::npos) << log;
  // Equal first and last positions mean one occurrence. This relies on the check above having
  // found the name, since two failed searches would also compare equal.
  EXPECT_EQ(log.find("Comme"), log.rfind("Comme")) << "logged once: " << log;
  EXPECT_EQ(a.CurrentState(), "Come");
  Frames(1);
  EXPECT_NEAR(X(a), 4.0f, 1e-4f) << "Come goes on where it was";
}

TEST_F(AnimTest, BrokenClipFilesLogTheFileAndTheProblem) {
  struct Case {
    std::string file;
    std::string problem;
  };
  const Case cases[] = {
      {"anim/broken_syntax.json", "parse error at line 2"},
      {"anim/broken_property.json", "tracks[0].property: unknown property \"wobble\""},
      {"anim/broken_order.json", "tracks[0].keys[1].time: 0.2 comes before the previous key's 0.5"},
      {"anim/broken_value.json", "tracks[0].keys[0].value: expected an array of 2 to 3 numbers"},
      {"anim/broken_ease.json", "tracks[0].ease: unknown easing \"wobbly\""},
      {"anim/broken_channels.json", "tracks[0].keys[1].value: has 4 channel(s) where the first key has 3"},
      {"anim/broken_member.json", "tracks[0].keys[0]: unknown member \"tme\""},
      {"anim/no_such_clip.json", "missing file"},
  };
  // The library is asked directly, with no Animator, so the log holds the loader's own lines and
  // nothing from a player.
  AnimationLibrary& library = engine->GetService<AnimationService>()->Library();
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(library.Clip(c.file), nullptr) << c.file;
    // The second request must give null again without a second line: the failure is remembered,
    // which keeps a broken clip from filling the log.
    EXPECT_EQ(library.Clip(c.file), nullptr) << c.file;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.starts_with(fmt::format("error: animation clip {} not loaded: ", c.file))) << log;
    EXPECT_NE(log.find(c.problem), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "once per file: " << log;
  }
}

TEST_F(AnimTest, BrokenStatesPlayNothingAndABrokenSetHasNoStates) {
  // The capture spans the whole test because the problems may surface at loading, at the first
  // frame or at Play. The lines are then looked for in no particular order.
  testing::internal::CaptureStderr();
  Animator& a = MakeAnimator("Hero", "anim/damaged.json");
  Animator& b = MakeAnimator("Other", "anim/broken_set.json");
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "") << "its default is not among its states";
  a.Play("Come");
  Frames(3);
  // A state whose clip failed to load still becomes the current one, but it does not play and
  // writes nothing. x stays at the 2 that Come reached after three frames, t = 0.2.
  a.Play("Broken");
  b.Play("Idle");
  Frames(3);
  EXPECT_EQ(a.CurrentState(), "Broken");
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_NEAR(X(a), 2.0f, 1e-4f) << "the object stays where Come left it";
  a.Play("BrokenInline");
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "BrokenInline");
  EXPECT_EQ(b.CurrentState(), "");
  EXPECT_FALSE(b.IsPlaying());

  const std::string log = testing::internal::GetCapturedStderr();
  for (const char* line : {
           "animation clip anim/broken_property.json not loaded: tracks[0].property: unknown property \"wobble\"",
           "animation set anim/damaged.json: state \"BrokenInline\" not loaded: tracks[0]: needs a \"keys\" array",
           "animation set anim/damaged.json: the default state \"Missing\" is not among its states",
           "animation set anim/broken_set.json not loaded: a set is an object with a \"states\" object",
       })
    EXPECT_NE(log.find(line), std::string::npos) << line << "\nin:\n" << log;
}

TEST_F(AnimTest, TimeScaleZeroFreezesGameTimePlayersButNotUnscaledOnes) {
  Animator& game = MakeAnimator("Game", "anim/hero.json", false);
  Animator& menu = MakeAnimator("Menu", "anim/hero.json", false);
  menu.unscaledTime = true;
  game.Play("Come");
  menu.Play("Come");
  Frames(3);  // t = 0.2
  engine->SetTimeScale(0);
  Frames(4);
  EXPECT_NEAR(X(game), 2.0f, 1e-4f);
  EXPECT_NEAR(X(menu), 6.0f, 1e-4f);
  // Restarting while time stands still: the first frame shows x = 0 and the second adds nothing.
  // At half speed the two later frames add 0.05 s each, hence x = 1.
  game.Play("Come");
  Frames(2);
  EXPECT_EQ(X(game), 0.0f) << "a state played while paused shows its first frame and waits";
  engine->SetTimeScale(0.5f);
  Frames(2);
  EXPECT_NEAR(X(game), 1.0f, 1e-4f);
  // The menu player ignores both time scales: 0.2 + 0.4 + 0.2 + 0.2 = 1.0 s, the end of Come.
  EXPECT_NEAR(X(menu), 10.0f, 1e-4f);
}

TEST_F(AnimTest, StatesPlayByMessageAndPlayersLoadFromSceneData) {
  ASSERT_EQ(engine->LoadSceneFile("anim/scene.json"), "");
  Scene& scene = engine->GetScene();
  Animator* hero = scene.FindByName("Hero")->Get<Animator>();
  Animator* menu = scene.FindByName("Menu")->Get<Animator>();
  ASSERT_TRUE(hero && menu);
  EXPECT_TRUE(menu->unscaledTime);
  Frames(1);
  EXPECT_EQ(hero->CurrentState(), "Idle");
  EXPECT_EQ(menu->CurrentState(), "") << "playOnStart false waits to be told";

  // The result is the number of receivers that handled the message. A 0 would mean that the
  // Animator does not answer to "Play".
  EXPECT_EQ(SendMessage(menu->Object(), "Play", std::string("Come")), 1);
  Frames(3);
  EXPECT_EQ(menu->CurrentState(), "Come");
  EXPECT_NEAR(X(*menu), 2.0f, 1e-4f);
  EXPECT_EQ(SendMessage(hero->Object(), "SetController", std::string("anim/rider.json")), 1);
  EXPECT_EQ(hero->CurrentState(), "Fly");
}

TEST_F(AnimTest, ClonedPlayerStartsItsOwnDefault) {
  Animator& a = MakeAnimator("Hero", "anim/hero.json", false);
  a.Play("Come");
  Frames(3);
  // The source is in the middle of Come when it is copied. The copy must begin with the set's
  // default and not inherit the running state, and playOnStart has to be set before its first
  // frame.
  SceneObject* copy = engine->GetScene().Clone(a.Object(), {0, 0, 0});
  ASSERT_NE(copy, nullptr);
  Animator* b = copy->Get<Animator>();
  ASSERT_NE(b, nullptr);
  b->playOnStart = true;
  Frames(1);
  EXPECT_EQ(b->CurrentState(), "Idle");
  EXPECT_EQ(a.CurrentState(), "Come");
}

TEST(AnimInstall, AutomationReadsThePlayerState) {
  SetLogQuiet(true);
  EngineSettings s;
  s.assetsDir = FLAPCLIMB_TEST_ASSETS;
  s.fixedDeltaTime = kFrame;
  s.fixedFrameTime = true;
  Engine engine(s);
  Automation automation;
  // Uses the install function instead of the fixture's hand-made setup, so this also covers the
  // service, the component type and the "animator" command being put in place together.
  InstallAnimation(engine, Options{}, automation);
  ASSERT_EQ(engine.LoadSceneFile("anim/scene.json"), "");
  for (int i = 0; i < 6; ++i) engine.RunFrame(kFrame);  // t = 0.5 into the looping Idle

  using nlohmann::json;
  json r = automation.Answer(engine, R"({"cmd":"animator","object":"Hero"})");
  EXPECT_EQ(r["ok"], true) << r;
  EXPECT_EQ(r["controller"], "anim/hero.json");
  EXPECT_EQ(r["state"], "Idle");
  EXPECT_EQ(r["playing"], true);
  EXPECT_NEAR(r["normalizedTime"].get<float>(), 0.5f, 1e-3f);

  r = automation.Answer(engine, R"({"cmd":"animator","object":"Nobody"})");
  // The whole reply is compared, so a failure carries the error alone and no player fields beside
  // it.
  EXPECT_EQ(r, json({{"ok", false}, {"error", "no object named \"Nobody\""}}));
}

}  // namespace
}  // namespace fc
