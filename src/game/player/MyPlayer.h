#pragma once
// The climbing character: hangs at the start, is launched by the play press, flaps on each tap,
// bounces off walls and boxes, collects burgers, dies on hazards and can be revived.
#include <string_view>

#include "game/core/GameDataManager.h"
#include "game/core/RunController.h"
#include "game/player/PowerUpTuning.h"
#include "game/world/MapGenerator.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace fc {

class Animator;
class AudioSource;
class Rigidbody2D;

class MyPlayer : public Component {
 public:
  FC_COMPONENT(MyPlayer)
  MyPlayer();
  ~MyPlayer() override;

  static bool isDead;
  static int Direction;  // 1 right, -1 left, 0 none
  static void RegisterStatics();

  float Velocity = 7;
  float DirectionVelocity = 3;
  float DirectionForce = 3;
  ComponentRef<MapGenerator> Map;
  ComponentRef<RunController> GameManager;  // the run controller, told of the death and of stock used
  ObjectRef FxManager;
  ComponentRef<Collider2D> KillTriggerBig;
  ComponentRef<Collider2D> KillTriggerSmal;
  ComponentRef<SpriteRenderer> ShieldEffect;
  ObjectRef _Camera;
  ObjectRef PowerTrail;
  ObjectRef Magnet;
  AssetPath TapSnd;
  AssetPath BunceSnd;
  AssetPath FirstFartSnd;
  AssetPath DieSnd;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;

  void Start() override;
  virtual void SetMagnet();
  virtual void CharacterSelect();
  virtual Sequence GameStart();
  void Update() override;
  virtual Sequence TurboStart();
  virtual Sequence JetStart();
  virtual Sequence ShieldStart();
  void OnTriggerEnter(const Contact& contact) override;
  void OnCollisionEnter(const Contact& contact) override;
  virtual Sequence Revive();
  virtual Sequence Die(int type);

  bool IsTurbo() const { return Turbo; }
  bool IsShield() const { return Shield; }
  bool IsJet() const { return Jet; }
  // Hazards spare a revived character for a moment, so that a paid revive is not lost on the
  // hazard it died on.
  bool InReviveGrace() const;

  static constexpr int kNormalLayer = 8;
  static constexpr int kPoweredLayer = 12;
  static constexpr float kReviveGraceSeconds = 1.5f;

 private:
  // What sets one timed power-up apart; the rest of turbo, shield and jet is one shared run.
  struct PowerUpDefinition {
    PowerUp kind;
    bool MyPlayer::*active;       // the flag the movement and the exclusive rule read
    std::string_view stockKey;    // empty: it uses no stock
    std::string_view upgradeKey;  // empty: it has no upgrades, so level 0
    bool announced;               // a "StartPowerup" effect where it starts
    bool trail;
    bool shieldVisual;
    bool cameraPulse;
  };
  static const PowerUpDefinition& Definition(PowerUp powerUp);
  Sequence RunPowerUp(const PowerUpDefinition& definition);
  void ShowPowerUp(const PowerUpDefinition* running);

  bool TouchedItself(const Contact& contact) const;
  void Flap();
  // The press of this frame pressed a button (pause, shield, turbo): it is that button's alone.
  bool PressTakenByButton() const;
  bool BelowTheView(Vec3 position) const;
  Sequence ReviveBlink();
  void WallBounce(int heading, int spinSign);
  void BoxBounce();
  void CollectBurger(SceneObject& burger, int burgers, int burgersPremium, int earned);
  void SetVelocityX(float x);
  void SetVelocityY(float y);
  void PlayState(const char* state);
  void SettleWhenLeftAlone();
  void PlaySound(const AssetPath& clip, float volume);
  void SendFx(const char* message, Vec3 point);
  void SetTriggers(bool big, bool small);
  void ShowTrail(bool show);
  void ShowShield(bool show);
  void SetCameraPulse(bool on);
  int SelectedCharacter() const;

  float GravityS = 1;
  bool PlayerDisable = true;
  Animator* animator = nullptr;
  float leftAloneFor_ = 0;  // seconds on the menu since the player last pressed anything
  float lastBreath_ = 0;    // how far into its loop the menu animation was last frame
  float FirsPos = 0;
  Rigidbody2D* Body = nullptr;
  AudioSource* audioS = nullptr;
  ObjectRef AudioManager;  // the shared sound player, the object tagged "Audio"
  int FloorTextNumber = 0;
  bool Turbo = false;
  bool Shield = false;
  bool Jet = false;
  int powerUpRuns_ = 0;  // started so far; a run that is no longer the last leaves the look to the newer one
  bool cameraPulse_ = false;
  double reviveGraceEnds_ = 0;
  GameDataManager DataManager;
};

}  // namespace fc
