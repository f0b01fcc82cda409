/*
 * Builds one hidden tree of UI objects, holding two full-screen views and a toast, and from then
 * on only fills those objects in and switches them on or off. The constructor builds the tree and
 * then registers as the presenter; Present refreshes the open view and queues new toasts, and
 * LateUpdate ends a toast on time and starts the next. Objects are held as handles and looked up
 * again at use, so one that has gone is skipped. The toast's end time and the service's open view
 * together decide whether the root is active.
 */
#include "platform/ui/GameServicesScreen.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace fc {
namespace {
// The step from one row's top to the next; rows are 62 tall, which leaves a gap of 6.
constexpr float kRowHeight = 68;
constexpr float kCardWidth = 660;
// Has to hold twelve rows: the last one ends 140 + 11 * 68 + 62 = 950 below the top of the card's
// face.
constexpr float kCardHeight = 990;
// Below the toast, which comes down from the top edge.
constexpr Vec2 kCardCentre{0, -80};

// The text or image of a part of `o`, when both are there.
void SetText(SceneObject& o, std::string_view part, std::string text) {
  if (SceneObject* child = o.FindChild(part))
    if (UiText* t = child->Get<UiText>()) t->SetText(std::move(text));
}
UiImage* ImageOf(SceneObject& o, std::string_view part) {
  SceneObject* child = o.FindChild(part);
  return child ? child->Get<UiImage>() : nullptr;
}
// In thousands, as the achievements' descriptions write them: 10,000.
std::string Grouped(int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  // Goes from right to left, so an insertion never shifts the places still to come: 1234567 gets a
  // comma at 4, then at 1, and becomes 1,234,567.
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return n < 0 ? "-" + digits : digits;
}

}  // namespace

GameServicesScreen::GameServicesScreen(Engine& engine, GameServices& services, ScreenLook look)
    : engine_(engine), services_(&services), look_(std::move(look)) {
  // Comes before SetPresenter, so that Present finds its objects in place whenever the service
  // calls it.
  Build();
  services_->SetPresenter(this);
}

SceneObject* GameServicesScreen::Part(ObjectHandle handle) const {
  SceneObject* o = engine_.GetScene().Get(handle);
  // An object marked as removed can still be found in the scene until the frame ends, so it is
  // treated like one already gone.
  return o && !o->IsRemoved() ? o : nullptr;
}

void GameServicesScreen::Build() {
  Scene& scene = engine_.GetScene();
  SceneObject& root = scene.Create(kRootName);
  // Inactive until UpdateRoot finds a toast or an open view to show.
  root.SetActive(false);
  scene.KeepAcrossLoads(root);
  root.Add<Canvas>().sortingOrder = kSortingOrder;
  root_ = root.Handle();

  const GameServicesLook& words = look_.gameServices;
  SceneObject& achievements = BuildView(root, "Achievements", words.achievementsTitle);
  achievements_ = achievements.Handle();
  // Used without a null check because BuildView has just made the card; renaming "Card" there
  // means changing this path and the leaderboard's too.
  SceneObject& list = *achievements.FindChild("Card/Face");
  for (int i = 0; i < kRows; ++i) {
    // Hung from the top centre of the face: Row1 starts 140 down, Row2 208, Row12 888.
    SceneObject& row = Child(list, fmt::format("Row{}", i + 1), At({0.5f, 1}, {0, -140 - i * kRowHeight}, {600, 62}));
    Image(row, look_.panel, Rgb(0xffffff, 0.35f));
    Image(Child(row, "Picture", At({0, 0.5f}, {10, 0}, {56, 56})), "", Color{}, true);
    Text(Child(row, "Name", At({0, 0.5f}, {80, 12}, {380, 34})), "", 28, look_.ink, true, "left");
    Text(Child(row, "Description", At({0, 0.5f}, {80, -16}, {380, 28})), "", 20, Rgb(0x2b1d2e, 0.7f), false, "left");
    Text(Child(row, "State", At({1, 0.5f}, {-14, 0}, {150, 40})), "", 24, look_.ink, true, "right");
    achievementRows_.push_back(row.Handle());
  }

  SceneObject& leaderboard = BuildView(root, "Leaderboard", words.leaderboardTitle);
  leaderboard_ = leaderboard.Handle();
  SceneObject& board = *leaderboard.FindChild("Card/Face");
  for (size_t i = 0; i < GameServices::kLeaderboardSize; ++i) {
    SceneObject& row =
        Child(board, fmt::format("Row{}", i + 1), At({0.5f, 1}, {0, -140 - static_cast<float>(i) * kRowHeight}, {600, 62}));
    Image(row, look_.panel, Rgb(0xffffff, 0.35f));
    // Written once here, since a row's place is its rank; FillLeaderboard leaves it alone.
    Text(Child(row, "Rank", At({0, 0.5f}, {14, 0}, {60, 40})), fmt::format("{}.", i + 1), 28, look_.ink, true, "left");
    Text(Child(row, "Score", At({0, 0.5f}, {80, 0}, {220, 40})), "", 30, look_.ink, true, "left");
    Text(Child(row, "Date", At({1, 0.5f}, {-14, 0}, {300, 34})), "", 22, Rgb(0x2b1d2e, 0.75f), false, "right");
    leaderboardRows_.push_back(row.Handle());
  }
  SceneObject& empty = Child(board, "Empty", At({0.5f, 1}, {0, -260}, {600, 120}));
  Text(empty, words.emptyBoard, 32, look_.ink);
  emptyLine_ = empty.Handle();
  // Placed on the leaderboard's own card, so it hides together with that view.
  BuildWorld(board);

  // Last: the toast shows above an open view.
  SceneObject& toast = Child(root, "Toast", At({0.5f, 1}, {0, -40}, {620, 130}));
  toast.SetActive(false);
  toast_ = toast.Handle();
  // The ink panel shows 6 wide around the lighter face laid over it, which makes the toast's edge.
  Image(toast, look_.panel, look_.ink);
  SceneObject& face = Child(toast, "Face", Inset(6));
  Image(face, look_.panel, look_.face);
  Image(Child(toast, "Picture", At({0, 0.5f}, {18, 0}, {100, 100})), "", Color{}, true);
  Text(Child(toast, "Caption", At({0, 0.5f}, {136, 24}, {460, 34})), words.toastCaption, 24, Rgb(0xf7913d), true, "left");
  Text(Child(toast, "Name", At({0, 0.5f}, {136, -16}, {460, 50})), "", 36, look_.ink, true, "left");
}

SceneObject& GameServicesScreen::BuildView(SceneObject& root, const char* name, const std::string& title) {
  SceneObject& view = Child(root, name);
  view.SetActive(false);
  // Added before the card and the close button, so that it lies beneath them and the close button
  // still gets its taps.
  Blocker(view);
  Image(Child(view, "Dim"), "", Rgb(0x2b1d2e, 0.7f));
  SceneObject& face = Panel(view, "Card", At({0.5f, 0.5f}, kCardCentre, {kCardWidth, kCardHeight}), look_.panel, look_.ink,
                            look_.face, 8);
  Text(Child(face, "Title", At({0.5f, 1}, {0, -60}, {560, 80})), title, 52, look_.ink);
  // Centred 24 in from the card's top right corner, so half its 100 width reaches 26 past the
  // edges. The offset is (330 - 24, 495 - 24) from the card's centre.
  SceneObject& close = Child(view, "Close", At({0.5f, 0.5f}, kCardCentre + Vec2{kCardWidth / 2 - 24, kCardHeight / 2 - 24}, {100, 100}));
  Image(close, look_.close, look_.close.empty() ? look_.accent : Color{});
  // The button's object can outlive Shutdown, which sets services_ to null, hence the test at each
  // press.
  close.Add<UiButton>().AddListener([this] {
    if (services_) services_->CloseView();
  });
  return view;
}

void GameServicesScreen::FillAchievements() {
  const std::vector<AchievementState>& all = services_->Achievements();
  for (size_t i = 0; i < achievementRows_.size(); ++i) {
    SceneObject* row = Part(achievementRows_[i]);
    if (!row) continue;
    // Row i shows achievement i. Rows are reused at each opening, so the spare ones are switched
    // off and the others rewritten in full.
    row->SetActive(i < all.size());
    if (i >= all.size()) continue;
    const AchievementState& a = all[i];
    if (UiImage* image = ImageOf(*row, "Picture")) {
      image->SetSprite(a.info.picture);
      // A locked achievement shows its picture as a dark outline.
      image->color = a.unlocked ? Color{} : Rgb(0x2b1d2e, 0.35f);
    }
    SetText(*row, "Name", a.info.name);
    SetText(*row, "Description", a.info.description);
    // Unlocked comes before progress. Otherwise 3 of 10 steps of 1000 reads "3,000 / 10,000"; the
    // factors are widened to 64 bits before they are multiplied.
    std::string state = look_.gameServices.locked;
    if (a.unlocked)
      state = look_.gameServices.unlocked;
    else if (a.info.steps > 1)  // one step is all or nothing: "0 / 1" would read as no progress at all
      state = fmt::format("{} / {}", Grouped(int64_t{a.progress} * a.info.stepSize),
                          Grouped(int64_t{a.info.steps} * a.info.stepSize));
    SetText(*row, "State", state);
    // Set in both cases, so a row that was green goes back to ink if its achievement is locked
    // again.
    if (SceneObject* s = row->FindChild("State")) s->Get<UiText>()->color = a.unlocked ? Rgb(0x1f9e8f) : look_.ink;
  }
}

// Below the rows posted on this device, which leave it room by showing fewer.
void GameServicesScreen::BuildWorld(SceneObject& board) {
  // Gives -490, which is 16 below the end of the fifth row (140 + 4 * 68 + 62 = 474).
  constexpr float kTop = -140 - kRowsBesideWorld * kRowHeight - 10;
  constexpr float kWorldRowHeight = 50;
  SceneObject& world = Child(board, "World", At({0.5f, 1}, {0, kTop}, {600, 500}));
  world_ = world.Handle();
  Text(Child(world, "Title", At({0.5f, 1}, {0, -30}, {560, 50})), look_.gameServices.worldTitle, 38, look_.ink);
  for (size_t i = 0; i < kWorldRows; ++i) {
    SceneObject& row = Child(world, fmt::format("Row{}", i + 1),
                             At({0.5f, 1}, {0, -86 - static_cast<float>(i) * kWorldRowHeight}, {600, 46}));
    Image(row, look_.panel, Rgb(0xffffff, 0.35f));
    Text(Child(row, "Rank", At({0, 0.5f}, {14, 0}, {70, 36})), "", 24, look_.ink, true, "left");
    Text(Child(row, "Name", At({0, 0.5f}, {90, 0}, {300, 36})), "", 24, look_.ink, false, "left");
    Text(Child(row, "Score", At({1, 0.5f}, {-14, 0}, {200, 36})), "", 24, look_.ink, true, "right");
    worldRows_.push_back(row.Handle());
  }
  // Starts 346 down, 14 below the end of the fifth world row.
  SceneObject& mine = Child(world, "Mine", At({0.5f, 1}, {0, -86 - kWorldRows * kWorldRowHeight - 10}, {600, 46}));
  Image(mine, look_.panel, Rgb(0xf7913d, 0.35f));
  // Wider than the rank of a world row because FillWorld puts caption, rank and name into this one
  // text.
  Text(Child(mine, "Rank", At({0, 0.5f}, {14, 0}, {380, 36})), "", 24, look_.ink, true, "left");
  Text(Child(mine, "Score", At({1, 0.5f}, {-14, 0}, {200, 36})), "", 24, look_.ink, true, "right");
  worldMine_ = mine.Handle();
}

void GameServicesScreen::FillWorld() {
  const std::optional<WorldBoard>& world = services_->GetWorldBoard();
  // Done before the early return, so that a block shown earlier disappears when there is no world
  // board now.
  if (SceneObject* o = Part(world_)) o->SetActive(world.has_value());
  if (!world) return;
  const std::string& caption = look_.gameServices.scoreCaption;
  const auto score = [&](int64_t s) { return caption.empty() ? std::to_string(s) : fmt::format("{} {}", caption, s); };
  for (size_t i = 0; i < worldRows_.size(); ++i) {
    SceneObject* row = Part(worldRows_[i]);
    if (!row) continue;
    row->SetActive(i < world->top.size());
    if (i >= world->top.size()) continue;
    SetText(*row, "Rank", fmt::format("{}.", world->top[i].rank));
    SetText(*row, "Name", world->top[i].name);
    SetText(*row, "Score", score(world->top[i].score));
  }
  if (SceneObject* mine = Part(worldMine_)) {
    // The player's own line shows only when the board has an entry for it.
    mine->SetActive(world->mine.has_value());
    if (world->mine) {
      SetText(*mine, "Rank",
              fmt::format("{} #{}  {}", look_.gameServices.worldMine, world->mine->rank, world->mine->name));
      SetText(*mine, "Score", score(world->mine->score));
    }
  }
}

void GameServicesScreen::FillLeaderboard(const std::string& leaderboardId) {
  const std::vector<LeaderboardEntry>& board = services_->Leaderboard(leaderboardId);
  // With eight posted scores, five show beside a world board and all eight without one. The loop
  // below reads the board only under this limit.
  const size_t shown = services_->GetWorldBoard() ? std::min(board.size(), kRowsBesideWorld) : board.size();
  FillWorld();
  for (size_t i = 0; i < leaderboardRows_.size(); ++i) {
    SceneObject* row = Part(leaderboardRows_[i]);
    if (!row) continue;
    row->SetActive(i < shown);
    if (i >= shown) continue;
    const std::string& caption = look_.gameServices.scoreCaption;
    SetText(*row, "Score", caption.empty() ? std::to_string(board[i].score) : fmt::format("{} {}", caption, board[i].score));
    SetText(*row, "Date", board[i].date);
  }
  // Asks about the scores posted here, not the world's. The line ends 380 down, above the world
  // block at 490, so both can show together.
  if (SceneObject* empty = Part(emptyLine_)) empty->SetActive(board.empty());
}

void GameServicesScreen::Present(GameServicesView& view) {
  if (!Part(root_)) {
    // Objects going away is expected during shutdown, so only a loss at another time is logged.
    if (!engine_.ShuttingDown())
      LogOnce(LogLevel::Warning, "game services: the screen's objects are gone; nothing is drawn any more");
    return;
  }
  using Open = GameServicesView::Open;
  // Taken out of the caller's view, because a toast left there would be queued again by the next
  // call.
  while (!view.toasts.empty()) {
    toasts_.push_back(std::move(view.toasts.front()));
    view.toasts.pop_front();
  }
  if (view.open == Open::Achievements) FillAchievements();
  if (view.open == Open::Leaderboard) FillLeaderboard(view.leaderboardId);
  if (SceneObject* o = Part(achievements_)) o->SetActive(view.open == Open::Achievements);
  if (SceneObject* o = Part(leaderboard_)) o->SetActive(view.open == Open::Leaderboard);
  // A toast already on screen keeps its time; LateUpdate brings on those waiting behind it.
  if (toastEnds_ < 0) ShowNextToast();
  UpdateRoot();
}

void GameServicesScreen::ShowNextToast() {
  SceneObject* toast = Part(toast_);
  if (!toast) return;
  if (toasts_.empty()) {
    toast->SetActive(false);
    toastEnds_ = -1;
    return;
  }
  // Moved into a local before pop_front, which destroys the queue's element.
  const AchievementInfo info = std::move(toasts_.front());
  toasts_.pop_front();
  if (UiImage* image = ImageOf(*toast, "Picture")) image->SetSprite(info.picture);
  SetText(*toast, "Name", info.name);
  toast->SetActive(true);
  // Counted from when this toast appears, so each queued one gets its full three seconds.
  toastEnds_ = engine_.Time().unscaledTime + kToastSeconds;
}

void GameServicesScreen::UpdateRoot() {
  SceneObject* root = Part(root_);
  if (!root || !services_) return;
  // Depends on toastEnds_, so callers run this after ShowNextToast.
  root->SetActive(toastEnds_ >= 0 || services_->View().open != GameServicesView::Open::None);
}

void GameServicesScreen::LateUpdate(Engine& engine) {
  if (!services_ || toastEnds_ < 0 || engine.Time().unscaledTime < toastEnds_) return;
  // Cleared first because ShowNextToast returns early if the toast's object is gone; an old end
  // time would then keep the root active.
  toastEnds_ = -1;
  ShowNextToast();
  UpdateRoot();
}

void GameServicesScreen::Shutdown(Engine&) {
  // Withdrawn before the pointer is dropped: the Fill methods use services_ unchecked and are
  // reached only through Present. A second call does nothing.
  if (services_) services_->SetPresenter(nullptr);
  services_ = nullptr;
}

}  // namespace fc
