#include "game/bot/PanelAnswers.h"

#include <algorithm>

namespace fc {
namespace {
bool OddRun(const Situation& s) { return s.run % 2 == 1; }
bool CanPayRevive(const Situation& s) { return s.canPayRevive; }
bool VideoReviveLeft(const Situation& s) { return s.videoReviveLeft; }

// Above everything else the house ads, then the game-services views, then the game's own panels
// from the one that opens over others to the screens under them. Never pressed: a paid spin, a
// purchase, a rating or a link (they spend or leave the game), a video's skip (it forfeits what the
// video gives).
constexpr PanelRow kRows[] = {
    {"HouseAds/Video/", Answer::Wait},
    {"HouseAds/Interstitial/Play", Answer::Press, OddRun},  // "keep climbing" on odd runs,
    {"HouseAds/Interstitial/Close", Answer::Press},         // the close button on even ones
    {"GameServices/Achievements/Close", Answer::Press},
    {"GameServices/Leaderboard/Close", Answer::Press},
    {"Canvas/PauseMenu/Card/Resume", Answer::Press},
    {"Canvas/SettingMenu/Card/ExitTab/Stay", Answer::Press},  // the exit prompt a back key opens
    {"Canvas/SettingMenu/Card/RateUsFirstTab/Later", Answer::Press},
    {"Canvas/SettingMenu/Card/RateUsTab/Later", Answer::Press},
    {"Canvas/SettingMenu/Card/PopUpTab/Ok", Answer::Press},
    {"Canvas/SettingMenu/Card/Close", Answer::Press},
    {"Canvas/GiftShopMenu/Card/FreeSpin", Answer::Press},  // a free gift is taken
    {"Canvas/GiftShopMenu/Card/Back", Answer::Press},
    {"Canvas/BurgerShopMenu/Card/Close", Answer::Press},
    {"Canvas/StoreMenu/Card/Close", Answer::Press},
    {"Canvas/GameOverMenu/ReviveView/BurgerRevive", Answer::Press, CanPayRevive},
    {"Canvas/GameOverMenu/ReviveView/VideoRevive", Answer::Press, VideoReviveLeft},
    {"Canvas/GameOverMenu/ReviveView/", Answer::Wait},  // the ring runs out
    {"Canvas/GameOverMenu/FinalView/FreeGift", Answer::Press},
    {"Canvas/GameOverMenu/FinalView/Card/Restart", Answer::Press},
    {"Canvas/PlayMenu/", Answer::Fly},
    {"Canvas/MainMenu/Play", Answer::Press},
};
}  // namespace

std::span<const PanelRow> PanelAnswers() { return kRows; }

PanelChoice ChoosePanelAnswer(std::span<const PanelRow> rows, const std::vector<std::string>& onTop,
                              const Situation& situation) {
  for (const PanelRow& row : rows) {
    if (row.when && !row.when(situation)) continue;
    const auto shown = std::ranges::find_if(onTop, [&](const std::string& path) { return path.starts_with(row.button); });
    if (shown != onTop.end()) return {&row, *shown};
  }
  return {};
}

bool ClosesAPanel(std::string_view path) {
  const std::string_view name = path.substr(path.rfind('/') + 1);
  return name == "Close" || name == "Back";
}

}  // namespace fc
