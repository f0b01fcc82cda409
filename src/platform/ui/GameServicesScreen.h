#pragma once
// Draws what the game-services stand-in shows: the "achievement unlocked" toast (picture and
// name, at the top, for a few seconds; it takes no taps), the achievements view (every
// achievement, locked or unlocked, with its progress) and the leaderboard view (the best scores
// posted on this device, with their dates). A view covers the whole screen and takes every tap
// until its close button is pressed.
//
// The UI is built once, in code, under one canvas kept across scene loads, drawn above the game's
// canvases and below the ads. Its timing runs on unscaled time: the game may be paused behind it.
//
// Objects, for tests and automation (paths from the scene root):
//   GameServices/Toast                 the toast; Toast/Picture, Toast/Name
//   GameServices/Achievements          the view; Achievements/Card/Face/Row<N>/{Picture,Name,State}
//   GameServices/Leaderboard           the view; Leaderboard/Card/Face/Row<N>/{Score,Date}, .../Empty
//   Leaderboard/Card/Face/World         the world's board, when the game has one (the rows posted
//                                      here shrink to kRowsBesideWorld above it):
//                                      World/Row<N>/{Rank,Name,Score}, World/Mine/{Rank,Score}
//   GameServices/<view>/Close          closes the view
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Service.h"
#include "platform/services/GameServices.h"
#include "platform/ui/ScreenLook.h"

namespace fc {

class Engine;
class SceneObject;

class GameServicesScreen : public Service, public GameServicesPresenter {
 public:
  static constexpr int kSortingOrder = 190;
  static constexpr const char* kRootName = "GameServices";
  static constexpr float kToastSeconds = 3;
  static constexpr int kRows = 12;
  static constexpr size_t kRowsBesideWorld = 5;
  static constexpr size_t kWorldRows = 5;

  GameServicesScreen(Engine& engine, GameServices& services, ScreenLook look);

  void Present(GameServicesView& view) override;
  void LateUpdate(Engine& engine) override;
  void Shutdown(Engine& engine) override;

 private:
  void Build();
  SceneObject& BuildView(SceneObject& root, const char* name, const std::string& title);
  void FillAchievements();
  void FillLeaderboard(const std::string& leaderboardId);
  void BuildWorld(SceneObject& board);
  void FillWorld();
  void ShowNextToast();
  void UpdateRoot();
  SceneObject* Part(ObjectHandle handle) const;

  Engine& engine_;
  GameServices* services_;  // null once shut down
  ScreenLook look_;
  ObjectHandle root_, toast_, achievements_, leaderboard_;
  std::vector<ObjectHandle> achievementRows_, leaderboardRows_, worldRows_;
  ObjectHandle world_, worldMine_;
  ObjectHandle emptyLine_;
  std::deque<AchievementInfo> toasts_;
  double toastEnds_ = -1;  // unscaled time; < 0 while no toast shows
};

}  // namespace fc
