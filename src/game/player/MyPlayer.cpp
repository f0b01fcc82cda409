/*
 * Runs the climber from hanging on the menu to death and revival. GameStart launches the body and
 * opens control; Update then scores the height, ends the run below the view and turns presses or
 * an active power-up into velocity, while the contact handlers bounce, collect or start Die.
 * Direction, isDead and RunState::Enable are the state these paths share, and the timed parts run
 * as sequences beside Update. Turbo, shield and jet all pass through RunPowerUp, which also
 * switches the collision layer and the kill areas.
 */
#include "game/player/MyPlayer.h"

#include <cmath>

#include "game/core/CharacterCatalogue.h"
#include "game/core/RunState.h"
#include "game/core/SettingsKeys.h"
#include "game/world/MapGenerator.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Messaging.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"

namespace fc {
namespace {
constexpr float kSpin = 320;
constexpr float kTurboSpin = 650;
// How far below the bottom of the view the character may fall before the run ends. Over a
// character's height, so that the dead zone under the camera, where it can, is what kills.
constexpr float kBelowViewMargin = 1.5f;
constexpr float kBlinkSeconds = 0.1f;
constexpr float kSettleAfterSeconds = 6;
}  // namespace

MyPlayer::MyPlayer() = default;
MyPlayer::~MyPlayer() = default;

bool MyPlayer::isDead = false;
int MyPlayer::Direction = 0;

void MyPlayer::RegisterStatics() {
  StaticValues::Instance().Register("MyPlayer.isDead", &isDead);
  StaticValues::Instance().Register("MyPlayer.Direction", &Direction);
}

void MyPlayer::Fields(FieldVisitor& v) {
  v("Velocity", Velocity);
  v("DirectionVelocity", DirectionVelocity);
  v("DirectionForce", DirectionForce);
  v("Map", Map);
  v("GameManager", GameManager);
  v("FxManager", FxManager);
  v("KillTriggerBig", KillTriggerBig);
  v("KillTriggerSmal", KillTriggerSmal);
  v("ShieldEffect", ShieldEffect);
  v("_Camera", _Camera);
  v("PowerTrail", PowerTrail);
  v("Magnet", Magnet);
  v("TapSnd", TapSnd);
  v("BunceSnd", BunceSnd);
  v("FirstFartSnd", FirstFartSnd);
  v("DieSnd", DieSnd);
}

const MessageTable& MyPlayer::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("SetMagnet", &MyPlayer::SetMagnet)
                                        .On("CharacterSelect", &MyPlayer::CharacterSelect)
                                        .On("TurboStart", &MyPlayer::TurboStart)
                                        .On("ShieldStart", &MyPlayer::ShieldStart)
                                        .On("JetStart", &MyPlayer::JetStart)
                                        .On("Die", &MyPlayer::Die);
  return table;
}

void MyPlayer::Start() {
  // The statics outlive the component, so what the last run left in them has to be cleared here.
  Direction = 0;
  isDead = false;
  Body = Object().Get<Rigidbody2D>();
  audioS = Object().Get<AudioSource>();
  animator = Object().Get<Animator>();
  AudioManager.Set(GetScene().FindByTag("Audio"));
  if (Body) {
    // The body's own gravity is kept for GameStart and Revive to put back; with none, the
    // character hangs still until the launch.
    GravityS = Body->GravityScale();
    Body->SetGravityScale(0);
  }
  Vec3 rotation = Object().Local().rotation;
  rotation.y = 180;
  Object().SetLocalRotation(rotation);
  DataManager = GameDataManager(GetEngine());
  // Both calls read saved data, so they come after DataManager is set; CharacterSelect also needs
  // the animator found above.
  CharacterSelect();
  SetMagnet();
}

int MyPlayer::SelectedCharacter() const { return DataManager.GetData(keys::kPlayerSelect); }

void MyPlayer::CharacterSelect() {
  const Character& character = CharacterCatalogue::Of(GetEngine()).At(SelectedCharacter());
  if (animator && !character.animations.empty()) animator->SetController(character.animations);
  PlayState("Hanging");
}

void MyPlayer::SetMagnet() {
  SceneObject* area = Magnet.Get();
  // Without magnet stock the area is left as it is. An upgrade level with no scale of its own
  // keeps the area's present size.
  if (!area || DataManager.GetData(keys::kMagnetNumber) <= 0) return;
  area->SetActive(true);
  if (const std::optional<float> scale =
          PowerUpTuning::Of(GetEngine()).MagnetScale(DataManager.GetData(keys::kMagnetUpgrade)))
    area->SetLocalScale({*scale, *scale, *scale});
}

Sequence MyPlayer::GameStart() {
  co_await Wait(0.2f);
  // Direction comes first because SetVelocityX below multiplies by it; at 0 the launch would go
  // straight up.
  Direction = 1;
  RunState::Enable = true;
  if (Body) {
    Body->SetGravityScale(GravityS);
    SetVelocityY(Velocity * 2.5f);
    SetVelocityX(DirectionVelocity * Direction * 1.15f);
    Body->SetAngularVelocity(-kSpin);
  }
  // Height counts from 10 units above the launch point, so h in Update starts near -3.3 and the
  // score stays 0 until that line is passed.
  FirsPos = Object().Position().y + 10;
  PlayState("Flapp");
  PlaySound(FirstFartSnd, 0.3f);
  co_await Wait(0.5f);
  // Control comes half a second after the launch, so until then Update neither flaps, scores nor
  // checks the view.
  PlayerDisable = false;
}

void MyPlayer::Update() {
  // This has to run before the return below, since it works only while RunState::Enable is false.
  SettleWhenLeftAlone();
  if (PlayerDisable || isDead || !RunState::Enable) return;
  const Vec3 position = Object().Position();
  // A shield keeps the dead zone off, so falling out of the view has to end the run by itself.
  if (BelowTheView(position)) {
    StartSequence(Die(2));
    return;
  }

  const float h = (position.y - FirsPos) / 3.0f;
  // The score follows the highest point: falling from h = 12.9 to 8 leaves it at 12.
  if (h > RunState::Score) RunState::Score = static_cast<int>(h);

  const int floor = static_cast<int>(std::floor(h));
  // At h = 10.2 with FloorTextNumber at 10, the threshold moves to 20, so the rest of floor 10
  // sends nothing more. The effect goes about ten floors up, at 3 units a floor, and its z carries
  // the number to show, here 20.2.
  if (floor % 10 == 0 && h >= FloorTextNumber) {
    FloorTextNumber += 10;
    SendFx("FloorText", {0, position.y + 30.5f, h + 10});
    if (RunState::Score != 0 && RunState::Score % 100 == 0)
      if (MapGenerator* map = Map.Get()) map->StartSequence(map->SkyChange());
  }

  if (!Body) return;
  // Turbo sets both axes every frame, so a wall bounce lasts only through the Direction it sets.
  // Jet sets the climb alone and leaves sideways speed to the bounces. Taps are ignored in both,
  // while a shield still leaves the character to flap.
  if (Turbo) {
    Body->SetVelocity({DirectionVelocity * Direction * 4, Velocity * 1.5f});
  } else if (Jet) {
    SetVelocityY(Velocity * 2);
  } else if (GetEngine().GetInput().PrimaryDown() && !RunState::InMenu && !PressTakenByButton()) {
    Flap();
  }
}

bool MyPlayer::PressTakenByButton() const {
  const UiSystem* ui = GetEngine().GetService<UiSystem>();
  return ui && ui->PressConsumed();
}

bool MyPlayer::BelowTheView(Vec3 position) const {
  const SceneObject* cameraObject = _Camera.Get();
  const Camera* camera = cameraObject ? cameraObject->Get<Camera>() : nullptr;
  // With the camera at 20 and a view size of 5.3, the run ends below 20 - 5.3 - 1.5 = 13.2. With
  // no camera it never ends this way.
  return camera && position.y < cameraObject->Position().y - camera->viewSize - kBelowViewMargin;
}

void MyPlayer::Flap() {
  // Speed is set, not added, so a tap lifts the character equally however fast it was falling.
  SetVelocityY(Velocity);
  SetVelocityX(DirectionVelocity * Direction);
  PlayState("Flapp");
  PlaySound(TapSnd, 0.3f);
  DataManager.AddData(keys::kTap, 1);
}

bool MyPlayer::TouchedItself(const Contact& contact) const {
  // The magnet and the kill areas ride on the character's body, so their contacts reach it too;
  // only its own solid shape collects, bounces and dies.
  return contact.ownShape && &contact.ownShape->Object() == &Object();
}

void MyPlayer::OnTriggerEnter(const Contact& contact) {
  if (isDead || !contact.other || !TouchedItself(contact)) return;
  SceneObject& other = *contact.other;
  const std::string& tag = other.Tag();
  if (tag == "DeadZone" && !InReviveGrace()) {
    // Hazards inside blocks fire once; the one that rides under the camera stays armed.
    if (other.Name() != "DeadZone" && contact.otherShape) contact.otherShape->SetEnabled(false);
    StartSequence(Die(2));
  }
  if (tag == "Pass") {
    // Switched off first, so falling back through the same gate does not generate more map.
    if (contact.otherShape) contact.otherShape->SetEnabled(false);
    if (MapGenerator* map = Map.Get()) map->Generate();
  }
  if (tag == "Burgar") CollectBurger(other, 2, 4, 1);
  if (tag == "BurgarBig") CollectBurger(other, 6, 12, 3);
  if (tag == "Jet") {
    // When another power-up is active, JetStart returns without effect, but the pickup is still
    // used up.
    StartSequence(JetStart());
    SendFx("StartPowerup", other.Position() + Vec3{0, 0, 0.1f});
    if (SceneObject* audio = AudioManager.Get()) SendMessage(*audio, "GetBurgar");
    GetScene().Remove(other);
  }
}

void MyPlayer::CollectBurger(SceneObject& burger, int burgers, int burgersPremium, int earned) {
  SendFx("GetBurgarFx", burger.Position() + Vec3{0, 0, 0.5f});
  if (SceneObject* audio = AudioManager.Get()) SendMessage(*audio, "GetBurgar");
  // The character doubles only the credit: a small burger gives 2 or 4 but adds 1 to the earned
  // count either way.
  const int credit =
      CharacterCatalogue::Of(GetEngine()).At(SelectedCharacter()).doubleBurgers ? burgersPremium : burgers;
  // The credit goes both to the saved balance and to this run's own count.
  DataManager.GiveBurgar(credit);
  RunState::Burgers += credit;
  GetScene().Remove(burger);
  DataManager.AddData(keys::kEarnBurger, earned);
}

void MyPlayer::OnCollisionEnter(const Contact& contact) {
  if (isDead || !contact.other || !TouchedItself(contact)) return;
  const std::string& tag = contact.other->Tag();
  if (tag == "Obstacle") {
    if (!InReviveGrace()) StartSequence(Die(1));
  } else if (tag == "LeftWall") {
    WallBounce(1, -1);
  } else if (tag == "RightWall") {
    WallBounce(-1, 1);
  }
  if (tag == "Box") BoxBounce();
}

void MyPlayer::WallBounce(int heading, int spinSign) {
  // Direction has to change with the speed, because the next flap or turbo frame takes its heading
  // from it. With the default force of 3, the left wall gives 3.9 to the right and 3.3 up.
  Direction = heading;
  SetVelocityX(DirectionForce * heading * 1.3f);
  SetVelocityY(DirectionForce * 1.1f);
  if (Turbo) {
    if (Body) Body->SetAngularVelocity(kTurboSpin * spinSign);
    // At the left wall the effect sits to the character's left, at the right wall to its right.
    SendFx("StartPowerup", Object().Position() + Vec3{heading == 1 ? -0.5f : 0.5f, 0, 0.1f});
  } else if (Body) {
    Body->SetAngularVelocity(kSpin * spinSign);
  }
  PlayState("Turn");
  PlaySound(BunceSnd, 0.5f);
}

void MyPlayer::BoxBounce() {
  // The box throws the character toward the centre line: at x = -2 it heads right, and at exactly
  // 0 it heads left.
  const int heading = Object().Position().x < 0 ? 1 : -1;
  Direction = heading;
  SetVelocityX(DirectionForce * heading * 1.3f);
  SetVelocityY(DirectionForce * 2);
  if (Body) Body->SetAngularVelocity(heading == 1 ? -kSpin : kSpin);
  PlayState("Turn");
  PlaySound(BunceSnd, 0.5f);
}

Sequence MyPlayer::Die(int) {
  // Set before the wait, so further contacts and Update stop at once instead of starting a second
  // death.
  isDead = true;
  Direction = 0;
  PlayState("Die");
  PlaySound(DieSnd, 0.7f);
  if (Body) {
    // The body is frozen where it died; Revive reverses both settings before it sets any speed.
    Body->SetType(Rigidbody2D::BodyType::Kinematic);
    Body->SetSimulated(false);
  }
  if (RunController* controller = GameManager.Get()) controller->GameOver();
  Shield = false;
  SetTriggers(false, false);
  ShowShield(false);
  ShowTrail(false);
  Object().SetLayer(kNormalLayer);
  co_await Wait(0.45f);
  SendFx("BubbleManDie", Object().Position());
}

Sequence MyPlayer::Revive() {
  co_await Wait(0.9f);
  // The large area is on for the 0.2 seconds before control returns and goes off again below, once
  // the body is moving.
  if (Collider2D* big = KillTriggerBig.Get()) big->SetEnabled(true);
  co_await Wait(0.2f);
  Direction = 1;
  isDead = false;
  PlayState("Flapp");
  if (Body) {
    Body->SetType(Rigidbody2D::BodyType::Dynamic);
    Body->SetSimulated(true);
    SetVelocityY(Velocity);
    SetVelocityX(DirectionVelocity * Direction);
    Body->SetAngularVelocity(-kSpin);
    Body->SetGravityScale(GravityS);
  }
  PlaySound(TapSnd, 0.3f);
  if (Collider2D* big = KillTriggerBig.Get()) big->SetEnabled(false);
  if (SceneObject* camera = _Camera.Get()) {
    const Vec3 p = Object().Position();
    // A character more than 3 units under the camera is lifted to the centre line: with the camera
    // at 20 and the character at 16, it resumes at 19.5.
    if (camera->Position().y - p.y > 3) Object().SetPosition({0, p.y + 3.5f, p.z});
  }
  // The grace time must be set, and isDead cleared, before ReviveBlink starts, or its loop would
  // end at once.
  reviveGraceEnds_ = Time().time + kReviveGraceSeconds;
  StartSequence(ReviveBlink());
}

bool MyPlayer::InReviveGrace() const { return Time().time < reviveGraceEnds_; }

Sequence MyPlayer::ReviveBlink() {
  SpriteRenderer* sprite = Object().Get<SpriteRenderer>();
  if (!sprite) co_return;
  for (bool dim = true; InReviveGrace() && !isDead; dim = !dim) {
    sprite->color.a = dim ? 0.35f : 1.0f;
    co_await Wait(kBlinkSeconds);
  }
  // The loop can stop on a dim beat or at a new death, so full opacity is restored in either case.
  sprite->color.a = 1;
}

// The definitions are function statics because RunPowerUp keeps a reference to one across its
// waits; a temporary would be gone when the sequence resumes.
const MyPlayer::PowerUpDefinition& MyPlayer::Definition(PowerUp powerUp) {
  static const PowerUpDefinition kTurbo{
      PowerUp::Turbo, &MyPlayer::Turbo, keys::kTurboNumber, keys::kTurboUpgrade, true, true, false, false};
  static const PowerUpDefinition kShield{
      PowerUp::Shield, &MyPlayer::Shield, keys::kShieldNumber, keys::kShieldUpgrade, true, false, true, false};
  static const PowerUpDefinition kJet{PowerUp::Jet, &MyPlayer::Jet, {}, {}, false, true, false, true};
  switch (powerUp) {
    case PowerUp::Turbo:
      return kTurbo;
    case PowerUp::Shield:
      return kShield;
    case PowerUp::Jet:
      return kJet;
  }
  return kTurbo;
}

Sequence MyPlayer::TurboStart() { return RunPowerUp(Definition(PowerUp::Turbo)); }
Sequence MyPlayer::ShieldStart() { return RunPowerUp(Definition(PowerUp::Shield)); }
Sequence MyPlayer::JetStart() { return RunPowerUp(Definition(PowerUp::Jet)); }

// One timed run in three stages: active, then a warning, then clearing the way. The flag in
// `active` drops before the clearing stage, so normal movement returns and a new power-up may
// start while the powered layer is still on.
Sequence MyPlayer::RunPowerUp(const PowerUpDefinition& definition) {
  // A dead character uses nothing: a turbo tapped just after a death would be spent on a run
  // that may never go on.
  if (isDead || Turbo || Shield || Jet) co_return;
  this->*definition.active = true;
  // If a turbo is run 1 and a shield starts while it clears, the shield is run 2; the turbo then
  // wakes, finds 1 != 2 and leaves everything alone.
  const int run = ++powerUpRuns_;
  if (definition.announced) SendFx("StartPowerup", Object().Position() + Vec3{0, 0, 0.1f});
  if (!definition.stockKey.empty()) {
    const int stock = DataManager.GetData(definition.stockKey);
    // Stock is never taken below zero, and the controller hears of it only after the new amount is
    // stored.
    if (stock >= 1) {
      DataManager.SetData(definition.stockKey, stock - 1);
      if (RunController* controller = GameManager.Get()) controller->StockUsed();
    }
  }
  ShowPowerUp(&definition);
  // Started while the last one clears the way, it takes that one's large area off with it.
  SetTriggers(false, true);
  Object().SetLayer(kPoweredLayer);

  const PowerUpTiming& timing = PowerUpTuning::Of(GetEngine()).Timing(definition.kind);
  const int level = definition.upgradeKey.empty() ? 0 : DataManager.GetData(definition.upgradeKey);
  // With no duration for this level, the run goes straight to its warning. The warning time is
  // added to the duration, not taken from it.
  if (const std::optional<float> seconds = timing.Seconds(level)) co_await Wait(*seconds);
  if (timing.warningSeconds > 0) {
    if (SpriteRenderer* visual = ShieldEffect.Get(); visual && definition.shieldVisual) visual->color = {1, 0, 0, 1};
    co_await Wait(timing.warningSeconds);
  }
  // A death in the meantime has already taken the shield away, and its protection with it.
  if (this->*definition.active) {
    this->*definition.active = false;
    if (Collider2D* big = KillTriggerBig.Get()) big->SetEnabled(true);
  }
  co_await Wait(timing.clearingSeconds);
  // A power-up may start while this one clears the way; then the layer, the kill areas and the
  // look are the newer one's.
  if (run != powerUpRuns_) co_return;
  SetTriggers(false, false);
  Object().SetLayer(kNormalLayer);
  ShowPowerUp(nullptr);
}

// Null means nothing is running and turns all three looks off.
void MyPlayer::ShowPowerUp(const PowerUpDefinition* running) {
  ShowTrail(running && running->trail);
  ShowShield(running && running->shieldVisual);
  SetCameraPulse(running && running->cameraPulse);
}

void MyPlayer::SetVelocityX(float x) {
  if (Body) Body->SetVelocity({x, Body->Velocity().y});
}

void MyPlayer::SetVelocityY(float y) {
  if (Body) Body->SetVelocity({Body->Velocity().x, y});
}

void MyPlayer::SetTriggers(bool big, bool small) {
  if (Collider2D* b = KillTriggerBig.Get()) b->SetEnabled(big);
  if (Collider2D* s = KillTriggerSmal.Get()) s->SetEnabled(small);
}

void MyPlayer::ShowTrail(bool show) {
  SceneObject* trail = PowerTrail.Get();
  if (!trail) return;
  // Moved before it is switched on, so the trail begins at the character and not where it was last
  // left.
  if (show) trail->SetPosition(Object().Position());
  trail->SetActive(show);
}

void MyPlayer::ShowShield(bool show) {
  SpriteRenderer* visual = ShieldEffect.Get();
  if (!visual) return;
  // The last shield's warning may have left it red, so each showing starts from white.
  if (show) visual->color = {1, 1, 1, 1};
  visual->Object().SetActive(show);
}

void MyPlayer::SetCameraPulse(bool on) {
  // The camera is told only of changes, so repeated calls send nothing.
  if (on == cameraPulse_) return;
  cameraPulse_ = on;
  if (SceneObject* camera = _Camera.Get()) SendMessage(*camera, on ? "JetOn" : "JetOff");
}

void MyPlayer::PlayState(const char* state) {
  if (!animator) return;
  // SettleWhenLeftAlone may have switched the animator off, so it is woken here and the idle clock
  // starts again.
  animator->SetEnabled(true);
  leftAloneFor_ = 0;
  animator->Play(state);
}

// The character breathes on the menu. Left alone a while, it settles at the end of a breath: the
// picture then stands still and an idle window draws next to nothing. Any press wakes it.
void MyPlayer::SettleWhenLeftAlone() {
  if (!animator || RunState::Enable) return;
  if (GetEngine().GetInput().AnythingPressed()) {
    leftAloneFor_ = 0;
    animator->SetEnabled(true);
    return;
  }
  leftAloneFor_ += Time().unscaledDeltaTime;
  const float breath = animator->NormalizedTime();
  // A breath ends where the loop position falls, say from 0.97 to 0.02. Waiting for that wrap
  // stops the picture at the loop's start, not halfway through.
  if (leftAloneFor_ > kSettleAfterSeconds && breath < lastBreath_) animator->SetEnabled(false);
  lastBreath_ = breath;
}

void MyPlayer::PlaySound(const AssetPath& clip, float volume) {
  if (audioS && !clip.path.empty()) audioS->PlayOneShot(clip, volume);
}

void MyPlayer::SendFx(const char* message, Vec3 point) {
  // The meaning of `point` depends on the message: most pass a place, while FloorText uses z for a
  // number.
  if (SceneObject* fx = FxManager.Get()) SendMessage(*fx, message, point);
}

}  // namespace fc
