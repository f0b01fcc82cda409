/*
 * Turns the active canvases into one flat list of rectangles in target pixels, parents before
 * children, and answers drawing, hit tests and keyboard focus from it. Layout() rebuilds that list
 * in placed_ on each call and returns a reference to it, so a later call rewrites what an earlier
 * caller still holds. Draw goes through the list forwards and TopmostAt backwards, which makes the
 * thing drawn last the first to be hit. BeginFrame clears consumed_ and then handles either a
 * pointer press or the keys, so PressConsumed() speaks for the current frame once it has run.
 */
#include "platform/ui/UiSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiMask.h"
#include "platform/ui/UiText.h"

namespace fc {
namespace {
// Canvas pixels to canvas pixels: per axis, out = scale * in + offset.
struct BoxMap {
  Vec2 scale{1, 1}, offset;
  Vec2 Apply(Vec2 p) const { return {scale.x * p.x + offset.x, scale.y * p.y + offset.y}; }
};

// Fits a canvas into the render target and flips y from up to down.
struct CanvasFit {
  float pixelScale = 1;  // target pixels per canvas pixel
  Vec2 origin;           // target pixels of the canvas's bottom-left corner from the target's
  float targetHeight = 0;
  // The corners may come in either order, since a negative scale swaps them. The box's upper edge
  // becomes the rectangle's y: with a target 1000 high, pixelScale 1 and no origin, y 100 to 300
  // gives y = 700, h = 200.
  PixelRect ToTarget(Vec2 a, Vec2 b) const {
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {origin.x + x0 * pixelScale, targetHeight - (origin.y + y1 * pixelScale), (x1 - x0) * pixelScale,
            (y1 - y0) * pixelScale};
  }
};

// Without `a` there is no window yet and `b` is taken whole. Boxes that do not meet give a box of
// no size, not a negative one: x 0 to 100 against 150 to 200 gives x0 = 150 and x1 raised from 100
// to 150.
std::optional<UiBox> Overlap(const std::optional<UiBox>& a, const UiBox& b) {
  if (!a) return b;
  UiBox o{std::max(a->x0, b.x0), std::max(a->y0, b.y0), std::min(a->x1, b.x1), std::min(a->y1, b.y1)};
  o.x1 = std::max(o.x1, o.x0);
  o.y1 = std::max(o.y1, o.y0);
  return o;
}

// The left and top edges belong to the rectangle, the right and bottom do not, so neighbours that
// touch never both hold a point and an empty rectangle holds none.
bool Inside(const PixelRect& r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// The first button marked to take the focus first, else the largest.
size_t FirstFocusOf(const std::vector<UiButton*>& buttons, const std::vector<PixelRect>& rects) {
  // The index returned serves both lists, so they must be filled in step, as FollowKeys does.
  const auto marked = std::ranges::find_if(buttons, [](const UiButton* b) { return b->focusFirst; });
  return marked != buttons.end() ? static_cast<size_t>(marked - buttons.begin()) : FirstFocus(rects);
}

// `clip` is the window the masks above give, in canvas pixels after scaling; none when no mask is above.
template <class F>
void Walk(SceneObject& object, const UiBox& parentBox, const BoxMap& parentMap, bool isRoot,
          const std::optional<UiBox>& clip, F&& visit) {
  UiBox box = parentBox;
  Vec2 pivot{0.5f, 0.5f};
  // The root fills its canvas: its own UiRect and local position are ignored, but its scale still
  // applies below.
  if (!isRoot)
    if (const UiRect* r = object.Get<UiRect>()) {
      box = r->Place(parentBox);
      pivot = r->pivot;
    }
  if (!isRoot) {
    // The local position nudges a UI object in canvas pixels, so that animation clips can slide panels.
    const Vec3& nudge = object.Local().position;
    // Moved before the pivot point is taken, so the object scales about where it now stands. The
    // parent's scale stretches the nudge too.
    box = {box.x0 + nudge.x, box.y0 + nudge.y, box.x1 + nudge.x, box.y1 + nudge.y};
  }
  const Vec3& s = object.Local().scale;
  const Vec2 p{box.x0 + box.Width() * pivot.x, box.y0 + box.Height() * pivot.y};
  BoxMap map;
  map.scale = {parentMap.scale.x * s.x, parentMap.scale.y * s.y};
  // Scaling about p is p + s * (in - p), which is s * in + p * (1 - s), and the parent's map is
  // then applied to that. With p = 200, s = 0.5 and an untouched parent the offset is 100: 200
  // stays at 200, and 100 goes to 150.
  map.offset = {parentMap.scale.x * p.x * (1 - s.x) + parentMap.offset.x,
                parentMap.scale.y * p.y * (1 - s.y) + parentMap.offset.y};
  const Vec2 a = map.Apply({box.x0, box.y0}), b = map.Apply({box.x1, box.y1});
  // Visited before its children, so that they are drawn over it and hit before it. It gets the
  // clip from above: a mask does not cut its own object.
  visit(object, a, b, map.scale, clip);
  std::optional<UiBox> inner = clip;
  if (const UiMask* mask = object.Get<UiMask>(); mask && mask->Enabled())
    inner = Overlap(clip, UiBox{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
  // Children are anchored in the unscaled box and the scale travels separately in the map. Passing
  // a scaled box here would scale them twice. An inactive child takes its whole subtree out of the
  // layout.
  for (SceneObject* child : object.Children())
    if (child->ActiveSelf()) Walk(*child, box, map, false, inner, visit);
}
void SetClip(Renderer& renderer, const std::optional<PixelRect>& clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer.Sdl(), nullptr);
    return;
  }
  // Rounded outwards so that pixels partly inside the window are kept: x = 10.4 with w = 20.2
  // covers pixels 10 up to 31.
  const int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
  const int x1 = static_cast<int>(std::ceil(clip->x + clip->w)), y1 = static_cast<int>(std::ceil(clip->y + clip->h));
  // SDL reads an empty rectangle as no clip at all; a window shut to nothing shows nothing.
  const SDL_Rect r{x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
  const SDL_Rect nothing{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer.Sdl(), x1 > x0 && y1 > y0 ? &r : &nothing);
}

}  // namespace

// Adding a canvas again changes nothing. The pointer is not owned and Layout() follows it, so a
// canvas must be removed before it is destroyed.
void UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

const std::vector<UiSystem::Placed>& UiSystem::Layout() {
  placed_.clear();
  const Renderer* renderer = engine_.GetService<Renderer>();
  // Without a renderer the reference size stands in, so layout and ButtonAt still work.
  const float tw = renderer ? static_cast<float>(renderer->TargetWidth()) : Renderer::kReferenceWidth;
  const float th = renderer ? static_cast<float>(renderer->TargetHeight()) : Renderer::kReferenceHeight;
  // A sorted copy, so canvases_ keeps the order of adding. The stable sort lets that order decide
  // between equal sortingOrder values, the later one on top.
  std::vector<Canvas*> order = canvases_;
  std::stable_sort(order.begin(), order.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : order) {
    if (!canvas->IsActive()) continue;
    // At least 1, as the next lines divide by it.
    const Vec2 ref{std::max(canvas->referenceResolution.x, 1.0f), std::max(canvas->referenceResolution.y, 1.0f)};
    CanvasFit fit;
    // The smaller ratio, so that the whole canvas fits, with the spare room split evenly. A 1080 x
    // 1920 canvas on a 1920 x 1080 target gets 0.5625 and is 607.5 wide, with 656.25 free on
    // either side.
    fit.pixelScale = std::min(tw / ref.x, th / ref.y);
    fit.origin = {(tw - ref.x * fit.pixelScale) * 0.5f, (th - ref.y * fit.pixelScale) * 0.5f};
    fit.targetHeight = th;
    Walk(canvas->Object(), UiBox{0, 0, ref.x, ref.y}, BoxMap{}, true, std::nullopt,
         [&](SceneObject& o, Vec2 a, Vec2 b, Vec2 scale, const std::optional<UiBox>& clip) {
           std::optional<PixelRect> window;
           if (clip) window = fit.ToTarget({clip->x0, clip->y0}, {clip->x1, clip->y1});
           placed_.push_back({&o, fit.ToTarget(a, b), fit.pixelScale, scale, window});
         });
  }
  return placed_;
}

UiButton* UiSystem::ButtonAt(Vec2 canvasPoint) {
  const Renderer* renderer = engine_.GetService<Renderer>();
  const float kx = renderer ? static_cast<float>(renderer->TargetWidth()) / Renderer::kReferenceWidth : 1.0f;
  const float ky = renderer ? static_cast<float>(renderer->TargetHeight()) / Renderer::kReferenceHeight : 1.0f;
  return TopmostAt(Layout(), {canvasPoint.x * kx, canvasPoint.y * ky});
}

// Takes the list instead of calling Layout(), so ReachableButtons can call it while going through
// the same list. Buttons that take no presses are passed over and let the press through to what
// lies beneath, as do images and texts.
UiButton* UiSystem::TopmostAt(const std::vector<Placed>& placed, Vec2 p) const {
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    UiButton* button = it->object->Get<UiButton>();
    if (!button || !button->IsActive() || !button->TakesPresses()) continue;
    if (it->clip && !Inside(*it->clip, p)) continue;
    if (Inside(it->rect, p)) return button;
  }
  return nullptr;
}

std::vector<UiSystem::Reachable> UiSystem::ReachableButtons() {
  // A panel waiting off screen keeps its buttons, and nothing must press them.
  const auto& placed = Layout();
  const Renderer* renderer = engine_.GetService<Renderer>();
  // Without a renderer the screen is empty and holds no point, so no button counts as reachable.
  const PixelRect screen{0, 0, renderer ? static_cast<float>(renderer->TargetWidth()) : 0.0f,
                         renderer ? static_cast<float>(renderer->TargetHeight()) : 0.0f};
  const float kx = renderer ? Renderer::kReferenceWidth / screen.w : 1.0f;
  const float ky = renderer ? Renderer::kReferenceHeight / screen.h : 1.0f;
  std::vector<Reachable> out;
  for (const Placed& p : placed) {
    UiButton* b = p.object->Get<UiButton>();
    const Vec2 centre{p.rect.x + p.rect.w * 0.5f, p.rect.y + p.rect.h * 0.5f};
    // The centre alone decides: a button half covered still counts while its middle is free. One
    // that takes no presses drops out here too, since TopmostAt never returns it.
    if (!b || !Inside(screen, centre) || TopmostAt(placed, centre) != b) continue;
    // A button bound to nothing only keeps taps off what lies beneath a panel: it is no control.
    if (!b->IsBound() && !b->keepsSideArrows) continue;
    out.push_back({b, p.rect, {centre.x * kx, centre.y * ky}});
  }
  return out;
}

std::vector<UiButton*> UiSystem::ActiveButtons() {
  std::vector<UiButton*> out;
  for (const Placed& p : Layout())
    if (UiButton* b = p.object->Get<UiButton>(); b && b->IsActive()) out.push_back(b);
  return out;
}

// The rectangle is the full one, even where a mask cuts it. On false, `rect` is left as it was.
bool UiSystem::RectOf(const SceneObject& object, PixelRect& rect) {
  for (const Placed& p : Layout())
    if (p.object == &object) {
      rect = p.rect;
      return true;
    }
  return false;
}

std::optional<UiText::Box> UiSystem::TextBoxOf(const SceneObject& object) {
  Renderer* renderer = engine_.GetService<Renderer>();
  UiText* text = object.Get<UiText>();
  if (!renderer || !renderer->Ready() || !text) return std::nullopt;
  for (const Placed& p : Layout())
    if (p.object == &object) return text->GlyphBox(*renderer, p.rect, p.pixelScale, p.scale);
  return std::nullopt;
}

// Reverses the conversion in ButtonAt, so the point can be handed straight back to it.
std::optional<Vec2> UiSystem::CanvasCentreOf(const SceneObject& object) {
  PixelRect rect;
  if (!RectOf(object, rect)) return std::nullopt;
  const Renderer* renderer = engine_.GetService<Renderer>();
  const float kx = renderer ? Renderer::kReferenceWidth / static_cast<float>(renderer->TargetWidth()) : 1.0f;
  const float ky = renderer ? Renderer::kReferenceHeight / static_cast<float>(renderer->TargetHeight()) : 1.0f;
  return Vec2{(rect.x + rect.w * 0.5f) * kx, (rect.y + rect.h * 0.5f) * ky};
}

UiButton* UiSystem::FocusedButton() {
  if (!focusShown_) return nullptr;
  SceneObject* object = engine_.GetScene().Get(focus_);
  return object ? object->Get<UiButton>() : nullptr;
}

// Does not check that the button can be reached. If it cannot, the next FollowKeys moves the focus
// to a first choice, provided some button is reachable.
void UiSystem::Focus(const UiButton& button) {
  focus_ = button.Object().Handle();
  focusShown_ = true;
}

void UiSystem::BeginFrame(Engine& engine) {
  consumed_ = false;
  const Input& input = engine.GetInput();
  if (input.PrimaryDown() && input.HasPointer()) {
    // Hidden before the tap, so that a button whose reaction calls Focus() keeps the focus it set.
    focusShown_ = false;
    Tap(engine, input.PointerPosition());
    return;
  }
  FollowKeys(input);
}

void UiSystem::FollowKeys(const Input& input) {
  const std::pair<Key, Vec2> arrows[] = {{Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, -1}}, {Key::Down, {0, 1}}};
  const auto arrow = std::ranges::find_if(arrows, [&](const auto& a) { return input.KeyDown(a.first); });
  const bool moved = arrow != std::end(arrows);
  // With the focus hidden, Enter and Space do nothing here; it takes an arrow to bring it up.
  if (!moved && !focusShown_) return;
  std::vector<UiButton*> buttons;
  std::vector<PixelRect> rects;
  size_t current = SIZE_MAX;
  for (const Reachable& r : ReachableButtons()) {
    if (r.button->Object().Handle() == focus_) current = buttons.size();
    buttons.push_back(r.button);
    rects.push_back(r.rect);
  }
  // The focus is kept as it is, so it can resume once buttons are reachable again.
  if (buttons.empty()) return;
  const bool sideways = moved && arrow->second.y == 0;
  // An arrow that brings up a hidden focus does not also move it, and the start is the first
  // choice even if the old button is still there.
  if (current == SIZE_MAX || !focusShown_)
    current = FirstFocusOf(buttons, rects);
  else if (moved && !(sideways && buttons[current]->keepsSideArrows))
    current = NextFocus(rects, current, arrow->second);
  focusShown_ = true;
  focus_ = buttons[current]->Object().Handle();
  // Comes after the move, so an arrow and Enter in the same tick press the new button. consumed_
  // is set before Press() so that the reactions it calls already see it.
  if (input.KeyDown(Key::Enter) || input.KeyDown(Key::Space)) {
    consumed_ = true;
    buttons[current]->Press();
  }
}

void UiSystem::Tap(Engine& engine, Vec2 canvasPoint) {
  if (UiButton* button = ButtonAt(canvasPoint)) {
    consumed_ = true;
    button->Press();
    return;
  }
  if (!worldTap_) return;
  const Renderer* renderer = engine.GetService<Renderer>();
  // Without an active camera there is no world point to give, and the tap is dropped. A world tap
  // leaves consumed_ false.
  if (renderer && renderer->ActiveCamera()) worldTap_(engine, renderer->CanvasToWorld(canvasPoint));
}

void UiSystem::Draw(Engine& engine) {
  Renderer* renderer = engine.GetService<Renderer>();
  if (!renderer || !renderer->Ready()) return;
  std::optional<PixelRect> clipped;
  for (const Placed& p : Layout()) {
    // The clip is set again only when the window changes from one object to the next.
    if (p.clip.has_value() != clipped.has_value() ||
        (p.clip && (p.clip->x != clipped->x || p.clip->y != clipped->y || p.clip->w != clipped->w || p.clip->h != clipped->h))) {
      clipped = p.clip;
      SetClip(*renderer, clipped);
    }
    if (auto* image = p.object->Get<UiImage>(); image && image->IsActive()) image->DrawUi(*renderer, p.rect, p.scale);
    if (auto* text = p.object->Get<UiText>(); text && text->IsActive())
      text->DrawUi(*renderer, p.rect, p.pixelScale, p.scale);
    // Drawn right after its object and within its clip, so the object's children are drawn over
    // the frame.
    if (focusShown_ && p.object->Handle() == focus_) DrawFocus(*renderer, p.rect);
  }
  // The clip stays set in the SDL renderer, so it is lifted here or it would cut whatever is drawn
  // next.
  if (clipped) SetClip(*renderer, std::nullopt);
}

void UiSystem::DrawFocus(Renderer& renderer, const PixelRect& r) const {
  // A light frame inside a dark one reads on the bright sky and on the dark panels alike.
  const float scale = static_cast<float>(renderer.TargetHeight()) / Renderer::kReferenceHeight;
  // `margin` is how far out a frame starts, `width` its thickness inwards. At scale 1 the dark one
  // covers 10 to 2 pixels outside the rectangle and the light one 7 to 3, leaving 3 dark pixels
  // outside it and 1 inside.
  const struct {
    float margin, width;
    Color color;
  } frames[] = {{10, 8, {0.08f, 0.07f, 0.16f, 0.85f}}, {7, 4, {1, 1, 1, 1}}};
  for (const auto& f : frames) {
    const float m = f.margin * scale, t = f.width * scale;
    const float x0 = r.x - m, y0 = r.y - m, x1 = r.x + r.w + m, y1 = r.y + r.h + m;
    renderer.FillRect({x0, y0, x1 - x0, t}, f.color);
    renderer.FillRect({x0, y1 - t, x1 - x0, t}, f.color);
    // The sides stop short of the top and bottom bars: overlapping corners of the translucent
    // frame would come out darker.
    renderer.FillRect({x0, y0 + t, t, y1 - y0 - 2 * t}, f.color);
    renderer.FillRect({x1 - t, y0 + t, t, y1 - y0 - 2 * t}, f.color);
  }
}

}  // namespace fc
