#pragma once
// A world for creature tests: the character's stand-in (an object tagged "Player" that the test
// moves), and the sound player and effect spawner replaced by recorders that note what the
// creatures ask of them, and when.
#include <string>
#include <vector>

#include "game/audio/AudioManager.h"
#include "game/world/FxManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Colliders.h"
#include "support/GameFixture.h"

namespace fc::gametest {

class AudioRecorder final : public AudioManager {
 public:
  struct Call {
    std::string what;
    float height;
    double time;
  };
  std::vector<Call> calls;

  void OnActivate() override {}
  void DogBark(float dist) override { Note("DogBark", dist); }
  void Bird(float dist) override { Note("Bird", dist); }
  void BoxSmash() override { Note("BoxSmash", 0); }
  std::vector<double> TimesOf(std::string_view what) const {
    std::vector<double> out;
    for (const Call& c : calls)
      if (c.what == what) out.push_back(c.time);
    return out;
  }

 private:
  void Note(const char* what, float height) { calls.push_back({what, height, Time().time}); }
};

class FxSpawnRecorder final : public FxManager {
 public:
  std::vector<Vec3> birdDeaths;
  void BirdDieFx(Vec3 pos) override { birdDeaths.push_back(pos); }
};

class CreatureFixture : public GameFixture {
 protected:
  CreatureFixture() { Build(); }

  // A fresh world (see GameFixture::Boot) with the stand-ins in it.
  void Build() {
    Boot();
    InstallAnimation();
    player_ = &Create("Player");
    player_->SetTag("Player");
    SceneObject& audio = Create("Audio");
    audio.SetTag("Audio");
    audio_ = &audio.Add<AudioRecorder>();
    SceneObject& fx = Create("FxManager");
    fx.SetTag("FxManager");
    fx_ = &fx.Add<FxSpawnRecorder>();
    killArea_ = &Create("KillTriggerBig");
    killArea_->SetTag("KillTrigger");
  }

  // An object at `at` with an animation player whose every creature state does nothing.
  SceneObject& Animated(const std::string& name, Vec3 at) {
    SceneObject& o = Create(name, at);
    o.Add<Animator>().controller = {"anim/creature.json"};
    return o;
  }
  // The part of a creature that kills the character on touch, as the blocks give it one.
  Collider2D& HurtPart(SceneObject& creature) {
    SceneObject& hurt = Create("Hurt", creature.Position());
    hurt.SetTag("DeadZone");
    hurt.SetParent(&creature);
    BoxCollider2D& shape = hurt.Add<BoxCollider2D>();
    shape.SetTrigger(true);
    return shape;
  }
  static std::string StateOf(const SceneObject& o) { return o.Get<Animator>()->CurrentState(); }

  // What the creature hears when one of the character's kill areas begins to touch `shape`.
  Contact KillContact(Component* shape) const { return {nullptr, killArea_, shape, {}, {}}; }

  SceneObject* player_ = nullptr;
  AudioRecorder* audio_ = nullptr;
  FxSpawnRecorder* fx_ = nullptr;
  SceneObject* killArea_ = nullptr;
};

}  // namespace fc::gametest
