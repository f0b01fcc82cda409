/*
 * Decides from the engine's unscaled clock whether an interstitial may appear. The caller asks
 * Allows first and reports back through Shown, while FocusChanged records when the window has the
 * player again.
 */
#include "game/online/AdPacing.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/services/Config.h"

namespace fc {

AdPacingRules AdPacingRules::FromConfig(const Engine& engine) {
  AdPacingRules rules;
  if (const Config* config = engine.GetService<Config>()) {
    rules.freeRuns = config->GetInt("ads.interstitial.freeRuns", rules.freeRuns);
    rules.minSecondsBetween = config->GetFloat("ads.interstitial.minSecondsBetween", rules.minSecondsBetween);
    rules.focusGraceSeconds = config->GetFloat("ads.interstitial.focusGraceSeconds", rules.focusGraceSeconds);
  }
  return rules;
}

AdPacing& AdPacing::Of(Engine& engine) {
  if (AdPacing* pacing = engine.GetService<AdPacing>()) return *pacing;
  return engine.AddService(std::make_unique<AdPacing>(AdPacingRules::FromConfig(engine)));
}

bool AdPacing::Allows(const Engine& engine, int runsStarted) const {
  const double now = engine.Time().unscaledTime;
  // With freeRuns at 3, a count of 3 is still refused and 4 is the first to pass.
  if (runsStarted <= rules_.freeRuns || !focused_) return false;
  // With the default of 180, an ad shown at second 100 blocks the next until second 280.
  if (lastShown_ >= 0 && now - lastShown_ < rules_.minSecondsBetween) return false;
  return focusRegained_ < 0 || now - focusRegained_ >= rules_.focusGraceSeconds;
}

void AdPacing::Shown(const Engine& engine) { lastShown_ = engine.Time().unscaledTime; }

void AdPacing::FocusChanged(Engine& engine, bool focused) {
  focused_ = focused;
  if (focused) focusRegained_ = engine.Time().unscaledTime;
}

}  // namespace fc
