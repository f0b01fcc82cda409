#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>

#include "game/core/GameDataManager.h"
#include "game/core/RunState.h"
#include "game/core/SettingsKeys.h"
#include "game/core/Startup.h"
#include "game/player/MyPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"

namespace fc {
namespace {
// A player waits for a panel to settle before pressing on it: the button to press stays where it
// is for this many looks, and the last press was this many ticks ago.
constexpr int kSettleLooks = 8;
constexpr int kMenuPauseTicks = 30;
// A button that moved more than this (canvas pixels) since the last look is still sliding in.
constexpr float kSettledPixels = 2;
// Close to a hazard at the moment of death: that hazard is what killed.
constexpr float kKilledWithin = 0.6f;
constexpr uint64_t kTicksPerLook = 2;
constexpr float kPatientSeconds = 3;
// A plan whose best future survives holds for up to two looks while its first tap is two looks
// away or more: the world it foresaw has moved as foreseen.
constexpr int kTrustTapTicks = 2 * kTicksPerLook;
constexpr int kTrustPlanTicks = 2 * kTicksPerLook;
// In a flight nothing but the play menu is on top until a pause or an ad: a glance at the panels
// every half second is enough.
constexpr int kLooksPerScreenInFlight = 15;
// A panel the bot does not know, once it has stayed on top this long (and not a screen passing
// by), gets its close button or the back key, as a player would try; the back key once in this long.
constexpr double kUnknownSeconds = 3;
constexpr double kBackEverySeconds = 2;
// A press that changed nothing is tried again after this long.
constexpr double kRepressSeconds = 3;
// Now and then a player presses the back key on the main menu and meets the exit prompt.
constexpr int kBackOnMenuEveryRuns = 7;

constexpr std::string_view kPlay = "Canvas/MainMenu/Play";
constexpr std::string_view kBurgerRevive = "Canvas/GameOverMenu/ReviveView/BurgerRevive";
constexpr std::string_view kVideoRevive = "Canvas/GameOverMenu/ReviveView/VideoRevive";
constexpr std::string_view kRestart = "Canvas/GameOverMenu/FinalView/Card/Restart";
constexpr std::string_view kShield = "Canvas/PlayMenu/Shield";
constexpr std::string_view kTurbo = "Canvas/PlayMenu/Turbo";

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
  nlohmann::json line = {{"run", run},
                         {"score", floor},
                         {"burgers", burgers},
                         {"deaths", causes.size()},
                         {"causes", causes},
                         {"deathFloors", deathFloors},
                         {"time", std::round(seconds * 100) / 100},
                         {"stall", std::round(longestStall * 100) / 100}};
  if (stuck) {
    line["stuck"] = true;
    line["phase"] = phase;
    line["top"] = onTop;
    line["screenshot"] = screenshot;
  }
  return line;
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
  FollowRun(engine, view);
  if (phase_ != Phase::Flying || !flyingOnTop_ || ++looksSinceScreen_ >= kLooksPerScreenInFlight) ReadScreen(engine);
  if (phase_ == Phase::Flying && flyingOnTop_) Fly(engine, view);
  else AnswerScreen(engine);
  Watch(engine);
  tappedLastLook_ = ticksSinceTap_ < static_cast<int>(kTicksPerLook);
  last_ = view;
}

void AutoPlayer::FollowRun(Engine& engine, const BotView& view) {
  switch (phase_) {
    case Phase::Menus:
      // The run begins with the Play the bot pressed, not with the last run's scene still fading.
      if (playPressed_ && RunState::Enable && !MyPlayer::isDead) {
        playPressed_ = false;
        phase_ = Phase::Flying;
        Progressed(engine);
      }
      break;
    case Phase::Flying:
      if (MyPlayer::isDead) {
        current_.causes.push_back(CauseOfDeath(view));
        current_.deathFloors.push_back(RunState::Score);
        phase_ = Phase::Down;
        revivePressed_ = false;
        Progressed(engine);
      }
      break;
    case Phase::Down:
      if (!MyPlayer::isDead && !RunState::InGameOver) {
        phase_ = Phase::Flying;
        bestHeightAt_ = engine.Time().time;  // time spent down is no stall
        Progressed(engine);
      }
      break;
  }
}

void AutoPlayer::ReadScreen(Engine& engine) {
  looksSinceScreen_ = 0;
  std::vector<OnScreen> now;
  if (UiSystem* ui = engine.GetService<UiSystem>())
    for (const UiSystem::Reachable& r : ui->ReachableButtons()) now.push_back({r.button->Object().Path(), r.at});
  std::vector<std::string> paths;
  for (const OnScreen& o : now) paths.push_back(o.path);
  if (paths != onTopPaths_) Progressed(engine);
  onTop_ = std::move(now);
  onTopPaths_ = std::move(paths);
  const PanelChoice choice = ChoosePanelAnswer(PanelAnswers(), onTopPaths_, {});
  flyingOnTop_ = choice.row && choice.row->answer == Answer::Fly;
}

void AutoPlayer::AnswerScreen(Engine& engine) {
  const Situation situation{played_ + 1,
                            !revivePressed_ && GameDataManager(engine).GetBurgar() >= RunState::ReviveNumber,
                            !revivePressed_ && !videoWatched_};
  const PanelChoice choice = ChoosePanelAnswer(PanelAnswers(), onTopPaths_, situation);
  const double now = engine.Time().unscaledTime;
  const bool unknown = !choice.row && !onTopPaths_.empty();
  if (!unknown) unknownSince_ = now;
  std::string press;
  if (choice.row && choice.row->answer == Answer::Press) {
    press = choice.path;
  } else if (unknown && now - unknownSince_ >= kUnknownSeconds) {
    const auto closer = std::ranges::find_if(onTopPaths_, [](const std::string& p) { return ClosesAPanel(p); });
    if (closer != onTopPaths_.end()) press = *closer;
    else PressBack(engine);
  }
  const auto shown = std::ranges::find_if(onTop_, [&](const OnScreen& o) { return o.path == press; });
  if (press.empty() || shown == onTop_.end()) {
    settling_.clear();
    return;
  }
  const bool still = press == settling_ && std::abs(shown->at.x - settlingAt_.x) <= kSettledPixels &&
                     std::abs(shown->at.y - settlingAt_.y) <= kSettledPixels;
  settledLooks_ = still ? settledLooks_ + 1 : 0;
  settling_ = press;
  settlingAt_ = shown->at;
  if (settledLooks_ < kSettleLooks || ticksSinceMenuTap_ < kMenuPauseTicks) return;
  // One press a panel: a button stays up while what it started plays out (a restart's fade).
  if (press == pressed_ && now - pressedAt_ < kRepressSeconds) return;
  if (press == kPlay && situation.run % kBackOnMenuEveryRuns == 0 && !backOnMenu_) {
    backOnMenu_ = true;
    PressBack(engine);
    return;
  }
  Press(engine, *shown);
}

void AutoPlayer::Press(Engine& engine, const OnScreen& button) {
  engine.GetInput().QueueTap(0, button.at);
  ticksSinceMenuTap_ = 0;
  ticksSinceTap_ = 0;
  settling_.clear();
  pressed_ = button.path;
  pressedAt_ = engine.Time().unscaledTime;
  if (button.path == kPlay) StartRun(engine);
  else if (button.path == kRestart) FinishRun(engine);
  else if (button.path == kBurgerRevive) revivePressed_ = true;
  else if (button.path == kVideoRevive) revivePressed_ = videoWatched_ = true;
}

void AutoPlayer::PressBack(Engine& engine) {
  const double now = engine.Time().unscaledTime;
  if (now - lastBack_ < kBackEverySeconds) return;
  lastBack_ = now;
  Input& input = engine.GetInput();
  const uint64_t tick = engine.Time().frameCount + 1;
  input.QueueEvent(tick, InputEvent::KeyPress(Key::Escape, true));
  input.QueueEvent(tick + 1, InputEvent::KeyPress(Key::Escape, false));
  ticksSinceMenuTap_ = 0;
}

void AutoPlayer::Fly(Engine& engine, const BotView& view) {
  if (!view.characterSeen) return;
  const double now = engine.Time().time;
  if (view.position.y > bestHeight_) {
    bestHeight_ = view.position.y;
    bestHeightAt_ = now;
    Progressed(engine);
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
  const uint64_t tick = engine.Time().frameCount;
  const int age = static_cast<int>(tick - plannedAt_);
  if (age <= kTrustPlanTicks && planSurvives_ && plannedTap_ - age >= kTrustTapTicks) return;
  const float fallLine = view.cameraY - view.viewHalfHeight;
  // Hovering under a gap forever is no climb: the longer it waits, the closer it dares to pass.
  const float stalled = static_cast<float>(now - bestHeightAt_);
  const float caution = std::clamp(1 - (stalled - kPatientSeconds) / kPatientSeconds, 0.0f, 1.0f);
  const FlightPlan plan = planner_.Plan(seen, rules_, ticksSinceTap_, fallLine, caution);
  plannedAt_ = tick;
  planSurvives_ = plan.survives;
  plannedTap_ = plan.firstTap;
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

void AutoPlayer::StartRun(Engine& engine) {
  playPressed_ = true;
  backOnMenu_ = false;
  videoWatched_ = false;
  current_ = RunReport{};
  runStart_ = engine.Time().time;
  bestHeight_ = -1e9f;
  bestHeightAt_ = runStart_;
  lastWallet_ = GameDataManager(engine).GetBurgar();
}

void AutoPlayer::FinishRun(Engine& engine) {
  current_.run = ++played_;
  current_.floor = RunState::Score;
  current_.seconds = engine.Time().time - runStart_;
  if (report_) report_(current_);
  current_ = RunReport{};
  runStart_ = engine.Time().time;
  phase_ = Phase::Menus;
  playPressed_ = false;
  if (runs_ > 0 && played_ >= runs_) engine.RequestQuit();
}

void AutoPlayer::Progressed(Engine& engine) { lastProgress_ = engine.Time().unscaledTime; }

void AutoPlayer::Watch(Engine& engine) {
  if (engine.Time().unscaledTime - lastProgress_ < kStuckSeconds) return;
  constexpr const char* kPhases[] = {"menus", "flying", "down"};
  ++stuck_;
  current_.stuck = true;
  current_.phase = kPhases[static_cast<int>(phase_)];
  current_.onTop = onTopPaths_;
  current_.screenshot = SaveScreenshot(engine);
  FinishRun(engine);
  // The next run starts from a fresh game scene, at the game's pace.
  engine.SetTimeScale(1);
  engine.LoadScene(Startup::kGameScene);
  onTop_.clear();
  onTopPaths_.clear();
  flyingOnTop_ = false;
  Progressed(engine);
}

std::string AutoPlayer::SaveScreenshot(Engine& engine) const {
  Renderer* renderer = engine.GetService<Renderer>();
  if (!renderer || !renderer->Ready()) return "";
  const std::string file = (std::filesystem::temp_directory_path() /
                            fmt::format("flapclimb-stuck-seed{}-run{}.png", engine.Settings().seed, played_ + 1))
                               .string();
  if (!engine.Settings().drawEveryFrame) engine.DrawNow();
  return renderer->SaveScreenshot(file) ? file : "";
}

bool AutoPlayer::TapButton(Engine& engine, std::string_view path) {
  UiSystem* ui = engine.GetService<UiSystem>();
  const SceneObject* object = engine.GetScene().FindByPath(path);
  if (!ui || !object || !object->ActiveInHierarchy()) return false;
  const std::optional<Vec2> at = ui->CanvasCentreOf(*object);
  if (!at || !ui->ButtonAt(*at) || &ui->ButtonAt(*at)->Object() != object) return false;
  engine.GetInput().QueueTap(0, *at);
  ticksSinceTap_ = 0;
  return true;
}

void AutoPlayer::Tap(Engine& engine) {
  engine.GetInput().QueueTap();
  ticksSinceTap_ = 0;
}

}  // namespace fc
