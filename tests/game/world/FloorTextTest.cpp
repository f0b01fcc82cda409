// Floor labels: what they read, how the effect spawner numbers them, and what reaching one sets
// off (the floor sound, and on a hundredth floor its effect a tenth of a second later, once).
#include <gtest/gtest.h>

#include "game/world/FloorText.h"
#include "game/world/FxManager.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TextLabel.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

// Notes when the floor sound and the floor effect are asked for.
class ArrivalRecorder final : public Component {
 public:
  FC_COMPONENT(ArrivalRecorder)
  std::vector<double> reachFloor;
  std::vector<std::pair<double, Vec3>> floorFx;

  const MessageTable& Messages() const override {
    static const MessageTable t = MessageTable(&Component::Messages())
                                      .On("ReachFloor", &ArrivalRecorder::ReachFloor)
                                      .On("FloorFx", &ArrivalRecorder::FloorFx);
    return t;
  }

 private:
  void ReachFloor() { reachFloor.push_back(Time().time); }
  void FloorFx(Vec3 p) { floorFx.emplace_back(Time().time, p); }
};

constexpr Color kTemplateColor{1, 1, 1, 0.3f};

class FloorTextTest : public GameFixture {
 protected:
  FloorTextTest() { engine_->Components().Register<TextLabel>(); }

  // A label as the scene's template has it: text, a trigger across the shaft, the component.
  FloorText& MakeLabel(Vec3 at) {
    SceneObject& o = Create("FloorLabel", at);
    o.Add<TextLabel>().color = kTemplateColor;
    auto& area = o.Add<BoxCollider2D>();
    area.SetSize({4.8f, 0.4f});
    area.SetTrigger(true);
    return o.Add<FloorText>();
  }
  static TextLabel& LabelOf(FloorText& f) { return *f.Object().Get<TextLabel>(); }

  // The character as a body that the test carries through the label, and the objects that hear it.
  void MakeWorld() {
    InstallPhysics();
    player_ = &Create("Player", {0, -3, 0}, MyPlayer::kNormalLayer);
    player_->SetTag("Player");
    player_->Add<Rigidbody2D>().SetGravityScale(0);
    player_->Add<CircleCollider2D>().SetRadius(0.35f);
    for (const char* tag : {"Audio", "FxManager"}) {
      SceneObject& o = Create(tag);
      o.SetTag(tag);
      (tag == std::string("Audio") ? audio_ : fx_) = &o.Add<ArrivalRecorder>();
    }
  }
  void CarryPlayerTo(float y) {
    player_->SetPosition({0, y, 0});
    Frames(2);
  }

  SceneObject* player_ = nullptr;
  ArrivalRecorder* audio_ = nullptr;
  ArrivalRecorder* fx_ = nullptr;
};

TEST_F(FloorTextTest, GetTextWritesTheFloorAndMarksOnlyHundredthFloors) {
  struct Case {
    int floor;
    const char* text;
    bool hundredth;
  };
  for (const Case& c : {Case{0, "Floor 0", false}, Case{20, "Floor 20", false}, Case{100, "Floor 100", true},
                        Case{110, "Floor 110", false}, Case{200, "Floor 200", true}, Case{-100, "Floor -100", true}}) {
    Boot();
    engine_->Components().Register<TextLabel>();
    FloorText& f = MakeLabel({});
    f.GetText(c.floor);
    const TextLabel& label = LabelOf(f);
    EXPECT_EQ(label.text, c.text);
    EXPECT_EQ(f.MarksHundredth(), c.hundredth) << c.floor;
    const Color expected = c.hundredth ? Color{1, 1, 0, 0.35f} : kTemplateColor;
    EXPECT_EQ(label.color, expected) << c.floor;
  }
}

TEST_F(FloorTextTest, TheSpawnerPlacesTheLabelInFrontAndTellsItTheFloorFromTheDepth) {
  engine_->Components().Register<BoxCollider2D>();
  FxManager& fx = Create("FxManager").Add<FxManager>();
  fx.FloorTextObject = {"templates/floor_label.json"};
  fx.FloorText({0.5f, 42.5f, 100.9f});
  SceneObject* label = GetScene().FindByName("FloorLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Position(), (Vec3{0.5f, 42.5f, FxManager::kFrontDepth}));
  EXPECT_EQ(label->Get<TextLabel>()->text, "Floor 100");
  EXPECT_TRUE(label->Get<FloorText>()->MarksHundredth());
}

TEST_F(FloorTextTest, ReachingALabelLightsItAndPlaysTheFloorSoundOnce) {
  MakeWorld();
  FloorText& f = MakeLabel({0, 0, 5});
  f.GetText(30);
  Frames(1);
  CarryPlayerTo(0);
  EXPECT_FLOAT_EQ(LabelOf(f).color.a, FloorText::kReachedAlpha);
  EXPECT_FLOAT_EQ(LabelOf(f).color.r, kTemplateColor.r);
  ASSERT_EQ(audio_->reachFloor.size(), 1u);
  // Out and back in again: the label has had its moment.
  CarryPlayerTo(-3);
  CarryPlayerTo(0);
  Seconds(0.5f);
  EXPECT_EQ(audio_->reachFloor.size(), 1u);
  EXPECT_TRUE(fx_->floorFx.empty()) << "an ordinary floor has no effect";
}

TEST_F(FloorTextTest, AHundredthFloorSetsOffItsEffectATenthOfASecondAfterTheSound) {
  MakeWorld();
  FloorText& f = MakeLabel({1, 0, 5});
  f.GetText(100);
  Frames(1);
  CarryPlayerTo(0);
  ASSERT_EQ(audio_->reachFloor.size(), 1u);
  Seconds(0.5f);
  ASSERT_EQ(fx_->floorFx.size(), 1u);
  EXPECT_NEAR(fx_->floorFx[0].first - audio_->reachFloor[0], FloorText::kFloorFxDelay, kDt / 2);
  EXPECT_EQ(fx_->floorFx[0].second, (Vec3{1, 0, 5}));
}

TEST_F(FloorTextTest, OnlyTheCharacterLightsALabel) {
  MakeWorld();
  player_->SetTag("Untagged");
  FloorText& f = MakeLabel({0, 0, 5});
  Frames(1);
  CarryPlayerTo(0);
  EXPECT_TRUE(audio_->reachFloor.empty());
  EXPECT_FLOAT_EQ(LabelOf(f).color.a, kTemplateColor.a);
  EXPECT_TRUE(f.Object().Get<BoxCollider2D>()->Enabled()) << "the label still waits for the character";
}

}  // namespace
}  // namespace fc::gametest
