#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "game/core/GameDataManager.h"
#include "game/core/RunState.h"
#include "game/core/SettingsKeys.h"
#include "game/player/MyPlayer.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"

namespace fc {
namespace {
// A player waits for a panel to settle before pressing on it.
constexpr int kMenuPauseTicks = 30;
// The game-over panel slides in over about a second after a death.
constexpr int kReviveAfterTicks = 75;
// Close to a hazard at the moment of death: that hazard is what killed.
constexpr float kKilledWithin = 0.6f;
constexpr uint64_t kTicksPerLook = 2;
constexpr float kPatientSeconds = 3;

constexpr std::string_view kPlay = "Canvas/MainMenu/Play";
constexpr std::string_view kResume = "Canvas/PauseMenu/Card/Resume";
constexpr std::string_view kBurgerRevive = "Canvas/GameOverMenu/ReviveView/BurgerRevive";
constexpr std::string_view kRestart = "Canvas/GameOverMenu/FinalView/Card/Restart";
constexpr std::string_view kShield = "Canvas/PlayMenu/Shield";
constexpr std::string_view kTurbo = "Canvas/PlayMenu/Turbo";
// Whatever a panel that opens by itself (the rating prompt, a notice) offers to close it.
constexpr std::string_view kPanelClosers[] = {
    "Canvas/SettingMenu/Card/PopUpTab/Ok",    "Canvas/SettingMenu/Card/RateUsFirstTab/Later",
    "Canvas/SettingMenu/Card/RateUsTab/Later", "Canvas/SettingMenu/Card/Close",
    "Canvas/StoreMenu/Card/Close",            "Canvas/BurgerShopMenu/Card/Close"};

const MyPlayer* Character(Engine& engine) {
  return dynamic_cast<const MyPlayer*>(engine.GetScene().FindComponent("MyPlayer"));
}

bool Powered(const MyPlayer* character) {
  return character && (character->IsTurbo() || character->IsJet() || character->IsShield());
}

bool HasPowerUpStock(Engine& engine) {
  const GameDataManager data(engine);
  return data.GetData(keys::kShieldNumber) > 0 || data.GetData(keys::kTurboNumber) > 0;
}
}  // namespace

nlohmann::json RunReport::ToJson() const {
  return {{"run", run},
          {"score", floor},
          {"burgers", burgers},
          {"deaths", causes.size()},
          {"causes", causes},
          {"deathFloors", deathFloors},
          {"time", std::round(seconds * 100) / 100},
          {"stall", std::round(longestStall * 100) / 100}};
}

void AutoPlayer::LateUpdate(Engine& engine) {
  ++ticksSinceTap_;
  ++ticksSinceMenuTap_;
  // A player's eye takes in the screen some thirty times a second, not at every tick.
  if (engine.Time().frameCount % kTicksPerLook != 0) return;
  const BotView view = eyes_.Look(engine);
  if (phase_ != Phase::Menus) {
    const int wallet = GameDataManager(engine).GetBurgar();
    if (wallet > lastWallet_) current_.burgers += wallet - lastWallet_;
    lastWallet_ = wallet;
  }
  if (TapButton(engine, kResume)) return;  // a pause the bot did not ask for
  switch (phase_) {
    case Phase::Menus:
      // The run begins with the Play the bot pressed, not with the last run's scene still fading.
      if (playPressed_ && RunState::Enable && !MyPlayer::isDead) {
        playPressed_ = false;
        phase_ = Phase::Flying;
        break;
      }
      OnMenus(engine);
      break;
    case Phase::Flying:
      if (MyPlayer::isDead) {
        current_.causes.push_back(CauseOfDeath(view));
        current_.deathFloors.push_back(RunState::Score);
        phase_ = Phase::Down;
        ticksDown_ = 0;
        revivePressed_ = false;
        break;
      }
      Fly(engine, view);
      break;
    case Phase::Down:
      ++ticksDown_;
      AfterDeath(engine);
      break;
  }
  tappedLastLook_ = ticksSinceTap_ < static_cast<int>(kTicksPerLook);
  last_ = view;
}

void AutoPlayer::Fly(Engine& engine, const BotView& view) {
  if (!view.characterSeen) return;
  const double now = engine.Time().time;
  if (view.position.y > bestHeight_) {
    bestHeight_ = view.position.y;
    bestHeightAt_ = now;
  }
  current_.longestStall = std::max(current_.longestStall, now - bestHeightAt_);
  Learn(view);
  const MyPlayer* character = Character(engine);
  BotView seen = view;
  // Turbo, jet and shield carry the character through what kills; the bot only climbs.
  if (Powered(character))
    std::erase_if(seen.shapes, [](const SeenShape& s) { return s.kind == SeenShape::Kind::Deadly; });
  // Just after a tap the thumb cannot tap again yet; with no power-up in stock either, no plan
  // could change what the bot does next.
  const bool canTap = ticksSinceTap_ + 1 >= FlightPlanner::kMinTicksBetweenTaps;
  if (!canTap && !Powered(character) && !HasPowerUpStock(engine)) return;
  const float fallLine = view.cameraY - view.viewHalfHeight;
  // Hovering under a gap forever is no climb: the longer it waits, the closer it dares to pass.
  const float stalled = static_cast<float>(now - bestHeightAt_);
  const float caution = std::clamp(1 - (stalled - kPatientSeconds) / kPatientSeconds, 0.0f, 1.0f);
  const FlightPlan plan = planner_.Plan(seen, rules_, ticksSinceTap_, fallLine, caution);
  lastDanger_ = plan.danger ? plan.danger->name : "";
  if (!plan.survives && !Powered(character)) UsePowerUp(engine);
  else if (plan.tapNow) Tap(engine);
}

void AutoPlayer::Learn(const BotView& view) {
  if (!last_.characterSeen) return;
  constexpr float kTick = 1.0f / 60.0f;
  constexpr float kLook = kTicksPerLook * kTick;
  const Vec2 before = last_.velocity, now = view.velocity;
  const float freeFall = before.y + rules_.gravity * kLook;
  const bool turned = (before.x < 0) != (now.x < 0) && std::abs(now.x) > 0.5f;
  if (tappedLastLook_ && now.y > freeFall + 1 && !turned) {
    // The tap landed in the tick after the last look; the ticks since have pulled it down.
    rules_.flapUp = now.y - rules_.gravity * (kLook - kTick);
    rules_.flapSide = std::abs(now.x);
  } else if (turned && now.y > freeFall + 1) {
    const bool atWall = view.position.x - view.radius < view.wallLeft + 0.2f ||
                        view.position.x + view.radius > view.wallRight - 0.2f;
    if (atWall) {
      rules_.wallUp = now.y - rules_.gravity * kTick * 0.5f;
      rules_.wallSide = std::abs(now.x);
    }
  } else if (!tappedLastLook_ && !turned) {
    const float gravity = (now.y - before.y) / kLook;
    // Flights the game sets every tick (turbo, jet) show no fall at all; they teach nothing.
    if (gravity < -5 && gravity > -100) rules_.gravity = gravity;
  }
}

void AutoPlayer::UsePowerUp(Engine& engine) {
  const GameDataManager data(engine);
  if (data.GetData(keys::kShieldNumber) > 0 && TapButton(engine, kShield)) return;
  if (data.GetData(keys::kTurboNumber) > 0 && TapButton(engine, kTurbo)) return;
  if (ticksSinceTap_ >= FlightPlanner::kMinTicksBetweenTaps) Tap(engine);
}

std::string AutoPlayer::CauseOfDeath(const BotView& view) const {
  // What the character touched as it died; else the hazard the last plan ran into; else the fall.
  const SeenShape* nearest = nullptr;
  float nearestGap = kKilledWithin;
  for (const SeenShape& s : last_.shapes) {
    if (s.kind != SeenShape::Kind::Deadly || !s.strikes.StrikingNow()) continue;
    const float gap = s.GapTo(view.position, view.radius);
    if (gap < nearestGap) {
      nearestGap = gap;
      nearest = &s;
    }
  }
  if (nearest) return nearest->name;
  if (view.position.y < view.cameraY - view.viewHalfHeight) return "fell out of view";
  return lastDanger_.empty() ? "unknown" : lastDanger_;
}

void AutoPlayer::AfterDeath(Engine& engine) {
  if (!MyPlayer::isDead && !RunState::InGameOver) {
    phase_ = Phase::Flying;
    bestHeightAt_ = engine.Time().time;  // time spent down is no stall
    return;
  }
  if (ticksDown_ < kReviveAfterTicks) return;
  // One press per death: the button stays up while its panel slides away.
  const GameDataManager data(engine);
  if (!revivePressed_ && data.GetBurgar() >= RunState::ReviveNumber && TapButton(engine, kBurgerRevive)) {
    revivePressed_ = true;
    return;
  }
  if (TapButton(engine, kRestart)) FinishRun(engine);
}

void AutoPlayer::FinishRun(Engine& engine) {
  current_.run = ++played_;
  current_.floor = RunState::Score;
  current_.seconds = engine.Time().time - runStart_;
  if (report_) report_(current_);
  phase_ = Phase::Menus;
  if (runs_ > 0 && played_ >= runs_) engine.RequestQuit();
}

void AutoPlayer::OnMenus(Engine& engine) {
  for (const std::string_view closer : kPanelClosers)
    if (TapButton(engine, closer)) return;
  if (!playPressed_ && TapButton(engine, kPlay)) {
    playPressed_ = true;
    current_ = RunReport{};
    runStart_ = engine.Time().time;
    bestHeight_ = -1e9f;
    bestHeightAt_ = runStart_;
    lastWallet_ = GameDataManager(engine).GetBurgar();
  }
}

bool AutoPlayer::TapButton(Engine& engine, std::string_view path) {
  if (ticksSinceMenuTap_ < kMenuPauseTicks) return false;
  UiSystem* ui = engine.GetService<UiSystem>();
  const SceneObject* object = engine.GetScene().FindByPath(path);
  if (!ui || !object || !object->ActiveInHierarchy()) return false;
  const std::optional<Vec2> at = ui->CanvasCentreOf(*object);
  if (!at || !ui->ButtonAt(*at) || &ui->ButtonAt(*at)->Object() != object) return false;
  engine.GetInput().QueueTap(0, *at);
  ticksSinceMenuTap_ = 0;
  ticksSinceTap_ = 0;
  return true;
}

void AutoPlayer::Tap(Engine& engine) {
  engine.GetInput().QueueTap();
  ticksSinceTap_ = 0;
}

}  // namespace fc
