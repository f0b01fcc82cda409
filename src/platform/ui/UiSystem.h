#pragma once
// Lays out, draws and hit-tests the UI canvases. Added after the Renderer, so that its Draw
// comes after the world's and its BeginFrame sees the input the window gathered.
//
// Taps: when the primary action went down at a pointer this tick, the topmost interactable
// active button whose rectangle holds the point is pressed; a press that hit no button goes to
// the world tap handler (physics' tap dispatch) at the world point. Input itself is left as it
// is, PrimaryDown() included: game code that must not react to a press a button took asks
// PressConsumed().
//
// Keyboard and gamepad: an arrow (or the d-pad) shows a focus on the buttons a tap could reach
// and moves it to the nearest one that way; Enter, Space (or A) press the focused button, and that
// press is consumed like a tap's. The focus stays on screen until a pointer press hides it; when
// its button goes away it lands on the new screen's first focus (a button marked focusFirst, else
// the largest).
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace fc {

class Canvas;
class Engine;
class Input;
class Renderer;
class SceneObject;
class UiButton;

class UiSystem : public Service {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  // The topmost interactable active button at a reference canvas point (y down), or null.
  UiButton* ButtonAt(Vec2 canvasPoint);
  // The button the keyboard or gamepad focus is on; null while the focus is hidden.
  UiButton* FocusedButton();
  // Shows the focus on `button`, as if the player had moved it there.
  void Focus(const UiButton& button);
  // Hides the focus until the player moves it again, as a pointer press does.
  void HideFocus() { focusShown_ = false; }
  // This frame's press landed on a button.
  bool PressConsumed() const { return consumed_; }
  // Every active button, in drawing order.
  std::vector<UiButton*> ActiveButtons();
  // The buttons a tap could reach, in drawing order: the centre is on screen, nothing covers it,
  // and it is bound to something (a button bound to nothing only keeps taps off what lies under a
  // panel). What the keyboard focus moves among, and what a player sees they can press.
  struct Reachable {
    UiButton* button;
    PixelRect rect;  // target pixels, y down
    Vec2 at;         // its centre as a reference canvas point, where a tap presses it
  };
  std::vector<Reachable> ReachableButtons();
  // Where a UI object is drawn, in target pixels (y down); false when it is not on an active
  // canvas or is inactive.
  bool RectOf(const SceneObject& object, PixelRect& rect);
  // Where a UI object's text lies once laid out in its rectangle, in target pixels (y down);
  // nullopt when it has no text drawn or is not shown.
  std::optional<UiText::Box> TextBoxOf(const SceneObject& object);
  // The middle of a UI object as a reference canvas point (y down), where a tap presses it;
  // nullopt when it is not shown.
  std::optional<Vec2> CanvasCentreOf(const SceneObject& object);

  using WorldTap = std::function<void(Engine&, Vec2 worldPoint)>;
  void SetWorldTap(WorldTap tap) { worldTap_ = std::move(tap); }

  void BeginFrame(Engine& engine) override;
  void Draw(Engine& engine) override;

 private:
  struct Placed {
    SceneObject* object;
    PixelRect rect;
    float pixelScale;
    Vec2 scale;
    std::optional<PixelRect> clip;  // the window of the masks above it, in target pixels
  };
  // Every active object under every active canvas, canvases in drawing order, parents before
  // their children.
  const std::vector<Placed>& Layout();
  UiButton* TopmostAt(const std::vector<Placed>& placed, Vec2 targetPoint) const;
  void Tap(Engine& engine, Vec2 canvasPoint);
  // Moves the focus on an arrow press and presses it on Enter; keeps it on a reachable button.
  void FollowKeys(const Input& input);
  void DrawFocus(Renderer& renderer, const PixelRect& rect) const;

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  std::vector<Placed> placed_;
  WorldTap worldTap_;
  bool consumed_ = false;
  bool focusShown_ = false;
  ObjectHandle focus_;  // the focused button's object
};

}  // namespace fc
