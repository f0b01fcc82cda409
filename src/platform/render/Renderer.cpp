#include "platform/render/Renderer.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PictureLimits.h"
#include "platform/render/RenderPath.h"

namespace fc {
namespace {
constexpr int kDiscSize = 64;

SDL_Color ToSdl(Color c) {
  // Clamped first, because converting a float outside 0..255 to a byte is undefined; the added
  // half rounds, so 0.5 becomes 128.
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Answers false and leaves `key` untouched for a key the game has no use for. Android's back
// button counts as Escape.
bool KeyOf(SDL_Keycode code, Key& key) {
  switch (code) {
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = Key::Escape; return true;
    case SDLK_SPACE: key = Key::Space; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Enter; return true;
    case SDLK_F3: key = Key::F3; return true;
    default: return false;
  }
}

// The A button is missing here because HandleEvent sends it on as two things at once, a primary
// press and Enter.
bool PadKeyOf(Uint8 button, Key& key) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: key = Key::Left; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: key = Key::Right; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: key = Key::Up; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key = Key::Down; return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: key = Key::Escape; return true;
    default: return false;
  }
}
}  // namespace

Color Pixels::At(int x, int y) const {
  // Outside the picture is transparent black, which also makes an empty Pixels readable at any
  // coordinate.
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Renderer::Renderer(Engine& engine, RendererSettings settings)
    : engine_(engine), settings_(std::move(settings)),
      rasters_(settings_.rasterCacheDir), materials_(engine.Settings().assetsDir) {
  fps_.shown = settings_.fpsOverlay;
  if (settings_.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // Touches are handled as touches; SDL's synthetic mouse events for them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const Uint32 systems = SDL_INIT_VIDEO | (settings_.headless ? 0 : SDL_INIT_GAMECONTROLLER);
  if (SDL_InitSubSystem(systems) != 0) {
    LogError("no window: SDL video did not start: {}", SDL_GetError());
    return;
  }
  videoStarted_ = true;
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!settings_.headless && (driver == "offscreen" || driver == "dummy")) {
    LogError("no display to open a window on (SDL fell back to its \"{}\" video driver); set DISPLAY, "
             "or run with --headless", driver);
    return;
  }
  OpenWindow();
  if (!window_) {
    LogError("no window: {}", SDL_GetError());
    return;
  }
  if (settings_.headless) {
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  } else {
    sdl_ = WindowRenderer();
  }
  if (!sdl_) {
    LogError("no renderer: {}", SDL_GetError());
    return;
  }
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  textures_ = std::make_unique<TextureCache>(sdl_, engine.Settings().assetsDir, rasters_);
  texts_ = std::make_unique<TextCache>(sdl_, engine.Settings().assetsDir);
  UpdateLayout();
  EnsureTarget();
}

Renderer::~Renderer() { Release(); }

SDL_Renderer* Renderer::WindowRenderer() {
  const RenderPath path = ChooseRenderPath();
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (path.software) {
    UsePlainFramebuffer();
    LogInfo("renderer: SDL's software renderer on the window's own framebuffer ({})", path.why);
  } else if (!driver || std::string_view(driver) != "software") {
    // The player's display settings decide, not the game's own switch (the boot scene turns it
    // off): a window that waits for the display keeps an idle game asleep.
    const Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (settings_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* accelerated = SDL_CreateRenderer(window_, -1, flags);
    SDL_RendererInfo info;
    if (!accelerated) {
      LogWarning("no accelerated renderer ({}); drawing in software", SDL_GetError());
    } else if (const std::string software = SoftwareOpenGl(accelerated); !software.empty()) {
      SDL_DestroyRenderer(accelerated);
      UsePlainFramebuffer();
      LogInfo("renderer: SDL's software renderer on the window's own framebuffer (OpenGL here is drawn in software "
              "by {})", software);
    } else {
      LogInfo("renderer: SDL's {} renderer ({})", SDL_GetRendererInfo(accelerated, &info) == 0 ? info.name : "?",
              path.why);
      return accelerated;
    }
  } else {
    LogInfo("renderer: SDL's software renderer (SDL_RENDER_DRIVER asks for it)");
  }
  // Without vsync: SDL would stand in for it with waits of whole milliseconds (62.5 frames a
  // second), where the frame pacer spaces frames exactly.
  return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

void Renderer::OpenWindow() {
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings_.headless) {
    window_ = SDL_CreateWindow(settings_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kReferenceWidth,
                               kReferenceHeight, flags | SDL_WINDOW_HIDDEN);
    return;
  }
  placement_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings_.windowWidth, settings_.windowHeight, false};
  if (const auto kept = LoadWindowPlacement(settings_.placementFile, settings_.formerPlacementFile)) {
    // The kept place counts only while a display still shows the window's middle.
    const SDL_Point middle{kept->x + kept->width / 2, kept->y + kept->height / 2};
    bool shown = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect bounds;
      if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) shown = true;
    }
    placement_ = *kept;
    if (!shown) placement_.x = placement_.y = SDL_WINDOWPOS_CENTERED;
  }
  window_ = SDL_CreateWindow(settings_.windowTitle.c_str(), placement_.x, placement_.y, placement_.width, placement_.height, flags);
  if (!window_) return;
  if (placement_.fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (settings_.windowIcon.empty()) return;
  const std::string iconFile = engine_.AssetFile(settings_.windowIcon);
  SDL_Surface* icon = iconFile.ends_with(".svg") ? rasters_.Rasterise(iconFile, 0, 0) : LoadPicture(iconFile);
  if (icon) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  } else {
    LogWarning("the window has no icon: {}: {}", iconFile, IMG_GetError());
  }
}

bool Renderer::Fullscreen() const {
  // The desktop fullscreen flag contains the bit of plain fullscreen, so the whole mask is
  // compared; a test for non-zero would accept either kind.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Renderer::ToggleFullscreen() {
  if (!window_ || settings_.headless) return;
  if (SDL_SetWindowFullscreen(window_, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    LogWarning("the window cannot change to or from fullscreen: {}", SDL_GetError());
}

void Renderer::Release() {
  texts_.reset();
  textures_.reset();
  if (disc_) DestroyTexture(*disc_);
  disc_.reset();
  if (target_) SDL_DestroyTexture(target_);
  target_ = nullptr;
  for (auto* pad : controllers_) SDL_GameControllerClose(pad);
  controllers_.clear();
  if (window_ && !settings_.headless && !settings_.placementFile.empty()) {
    placement_.fullscreen = Fullscreen();
    if (!placement_.fullscreen) SDL_GetWindowBordersSize(window_, &frameTop_, &frameLeft_, nullptr, nullptr);
    SaveWindowPlacement(settings_.placementFile, FramePlacement(placement_, frameLeft_, frameTop_));
  }
  if (sdl_) SDL_DestroyRenderer(sdl_);
  sdl_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | (settings_.headless ? 0 : SDL_INIT_GAMECONTROLLER));
  videoStarted_ = false;
}

// Fits the reference shape into the window at the largest scale that shows all of it. A drawable
// twice the reference width and three times its height gets scale 2, and the spare height is split
// into bars above and below. Sizes are raised to at least 1 so that the ratios never divide by
// zero.
void Renderer::UpdateLayout() {
  int ww = kReferenceWidth, wh = kReferenceHeight;
  SDL_GetWindowSize(window_, &ww, &wh);
  ww = std::max(ww, 1);
  wh = std::max(wh, 1);
  int dw = ww, dh = wh;
  if (!settings_.headless) SDL_GetRendererOutputSize(sdl_, &dw, &dh);
  dw = std::max(dw, 1);
  dh = std::max(dh, 1);
  // Events come in window units but drawing is in pixels: on a high-density display a window 400
  // wide may have 800 pixels, a factor of 2 that WindowToCanvas applies.
  windowToDrawable_ = {static_cast<float>(dw) / ww, static_cast<float>(dh) / wh};
  const float scale = std::min(static_cast<float>(dw) / kReferenceWidth, static_cast<float>(dh) / kReferenceHeight);
  const int vw = std::max(1, static_cast<int>(std::lround(kReferenceWidth * scale)));
  const int vh = std::max(1, static_cast<int>(std::lround(kReferenceHeight * scale)));
  viewport_ = {(dw - vw) / 2, (dh - vh) / 2, vw, vh};
  // The software renderer reads back and keeps the window's own pixels, so a view that fills
  // the window is drawn there, without a screenful of target between. An accelerated window's
  // picture is gone once presented, and a screenshot still has to read it.
  intoWindow_ = !settings_.headless && software_ && vw == dw && vh == dh;
  // Headless, the target size is left alone: screenshots do not depend on the hidden window.
  if (!settings_.headless) {
    // Art is rasterised at the size it is drawn: at a new target size the old rasters are never
    // drawn again, and a window dragged through many sizes would keep one set for each.
    if (textures_ && (vw != targetW_ || vh != targetH_)) textures_->Clear();
    targetW_ = vw;
    targetH_ = vh;
  }
}

// Makes target_ match the layout, keeping it when its size is already right. A null target_ is a
// valid outcome, either because the view goes straight into the window or because SDL could not
// make the texture; setting a null render target then draws to the window.
void Renderer::EnsureTarget() {
  if (intoWindow_) {
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    return;
  }
  if (target_) {
    int w = 0, h = 0;
    SDL_QueryTexture(target_, nullptr, nullptr, &w, &h);
    if (w == targetW_ && h == targetH_) return;
    SDL_DestroyTexture(target_);
  }
  target_ = SDL_CreateTexture(sdl_, kFramePixelFormat, SDL_TEXTUREACCESS_TARGET, targetW_, targetH_);
  if (!target_) LogOnce(LogLevel::Error, fmt::format("no target texture, drawing to the window: {}", SDL_GetError()));
}

// Undoes the window scale, then the bars, then the viewport's scale. With a bar of 100 pixels on
// the left and a viewport 600 wide, drawable x 400 is 300 into the view, half the reference width.
// A point on a bar comes out beyond the canvas and is not clamped.
Vec2 Renderer::WindowToCanvas(Vec2 p) const {
  const float dx = p.x * windowToDrawable_.x - viewport_.x, dy = p.y * windowToDrawable_.y - viewport_.y;
  return {dx * kReferenceWidth / viewport_.w, dy * kReferenceHeight / viewport_.h};
}

View Renderer::CurrentView() const {
  const float w = static_cast<float>(targetW_), h = static_cast<float>(targetH_);
  // The camera's viewSize is half the world height in view: 6.4 on a target 1280 pixels high gives
  // 1280 / 12.8, or 100 pixels per unit. The lower limit keeps a zero viewSize from dividing by
  // zero.
  if (Camera* cam = ActiveCamera())
    return View(FastWorld(cam->Object()).origin.XY(), h / (2.0f * std::max(cam->viewSize, 1e-3f)), w, h);
  return View({0, 0}, h / kReferenceHeight * 100.0f, w, h);
}

// The canvas has the reference size whatever the target's, so the point is first scaled to target
// pixels, which is what the view converts from.
Vec2 Renderer::CanvasToWorld(Vec2 canvasPoint) const {
  const View view = CurrentView();
  return view.ToWorld({canvasPoint.x * view.width / kReferenceWidth, canvasPoint.y * view.height / kReferenceHeight});
}

const Texture* Renderer::Disc() {
  // Since disc_ is set before its pixels are made, a failed attempt is not repeated on each call;
  // it answers null until Release or a device reset drops disc_.
  if (disc_ || !sdl_) return disc_ && disc_->sdl ? disc_.get() : nullptr;
  disc_ = std::make_unique<Texture>();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kDiscSize, kDiscSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < kDiscSize; ++y)
    for (int x = 0; x < kDiscSize; ++x) {
      // Measured at pixel centres, so the disc is symmetric: x 0 gives -0.984 and x 63 gives
      // 0.984.
      const float dx = (x + 0.5f) / kDiscSize * 2 - 1, dy = (y + 0.5f) / kDiscSize * 2 - 1;
      const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      // Solid out to two thirds of the radius, then a straight fall to 0 at the rim: at radius
      // 0.8, t is 0.2 and alpha 0.6.
      const float alpha = std::min(1.0f, t * 3.0f);  // solid middle, soft rim
      auto* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      // White, so that a tint gives exactly its own colour.
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(alpha * 255);
    }
  disc_->sdl = UploadTexture(sdl_, s);
  SDL_FreeSurface(s);
  disc_->width = disc_->height = kDiscSize;
  disc_->naturalWidth = disc_->naturalHeight = kDiscSize;
  return disc_->sdl ? disc_.get() : nullptr;
}

void Renderer::DrawQuad(const Texture& texture, Vec2 center, Vec2 xAxis, Vec2 upAxis, Color tint, const SDL_Rect* src) {
  texture.lastUsed = frame_;
  if (!texture.sdl || tint.a <= 0) return;
  const float w = Length(xAxis), h = Length(upAxis);
  if (w < 1e-3f || h < 1e-3f) return;
  const SDL_Rect whole{0, 0, -1, -1};
  picture_.Add(texture.sdl);
  for (const Vec2 v : {center, xAxis, upAxis}) picture_.Add(v);
  picture_.Add(tint);
  picture_.Add(src ? *src : whole);
  if (picture_.Rehearsing()) return;
  const Vec2 down = upAxis * -1.0f;
  const SDL_Color c = ToSdl(tint);
  if (std::abs(xAxis.x * down.x + xAxis.y * down.y) > 1e-3f * w * h) {
    // Skewed by a rotated parent with an uneven scale: only triangles can draw it.
    const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
    const SDL_FRect uv = src ? SDL_FRect{src->x / tw, src->y / th, src->w / tw, src->h / th} : SDL_FRect{0, 0, 1, 1};
    const Vec2 half = xAxis * 0.5f, up = upAxis * 0.5f;
    const Vec2 corners[4] = {center - half + up, center + half + up, center + half - up, center - half - up};
    const SDL_FPoint tex[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, c, tex[i]};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(texture.sdl, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.sdl, 255);
    SDL_SetTextureBlendMode(texture.sdl, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl_, texture.sdl, v, 4, indices, 6);
    return;
  }
  double angle = std::atan2(xAxis.y, xAxis.x) * kRadToDeg;
  int flip = SDL_FLIP_NONE;
  if (xAxis.x * down.y - xAxis.y * down.x < 0) {
    // Mirrored: a horizontal flip turned half a turn further gives the same picture.
    flip = SDL_FLIP_HORIZONTAL;
    angle += 180;
  }
  if (angle > 180) angle -= 360;
  if (angle <= -180) angle += 360;
  if (flip == SDL_FLIP_HORIZONTAL && std::abs(std::abs(angle) - 180) < 0.01) {
    flip = SDL_FLIP_VERTICAL;
    angle = 0;
  }
  // Not turned, SDL copies or mirrors the texture without filtering it; turned, the software
  // renderer's own turn is slow.
  const bool turned = std::abs(angle) >= 0.01;
  if (!turned) angle = 0;
  if (turned && software_ && !src && !texture.solid && DrawTurned(texture, center, xAxis, upAxis, c)) return;
  const bool upright = flip == SDL_FLIP_NONE && !turned;
  SDL_Texture* sdl = texture.sdl;
  SDL_Color mod = c;
  if (software_ && (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255)) {
    const int copyW = texture.solid ? texture.tileWidth : texture.width;
    const int copyH = texture.solid ? texture.tileHeight : texture.height;
    if (SDL_Texture* copy = texture.copies.Tinted(sdl_, texture.sdl, copyW, copyH, c, frame_)) {
      sdl = copy;
      mod = {255, 255, 255, 255};
    }
  }
  // A raster made for this size is drawn at exactly its size, which is a plain copy, however
  // the float arithmetic of its placement came out: a sprite 724.5 px wide has a 725 px raster,
  // and a copy of it moves its edges by less than the half pixel that filtering would blur.
  const bool atRasterSize = !src && std::abs(w - texture.width) <= 0.5f && std::abs(h - texture.height) <= 0.5f;
  const float dw = atRasterSize ? static_cast<float>(texture.width) : w;
  const float dh = atRasterSize ? static_cast<float>(texture.height) : h;
  SDL_FRect dst{center.x - dw * 0.5f, center.y - dh * 0.5f, dw, dh};
  if (texture.solid && !turned) {
    // Mirrored or cut, a plain colour shows the same pixels.
    DrawSolid(texture, sdl, dst, mod, c.a);
    return;
  }
  // A zoom draws each size once or twice: copies made for them would outlive it by seconds.
  if (upright && software_ && !atRasterSize && !textures_->Zooming()) {
    if (SDL_Texture* stretched = StretchedCopy(texture, sdl, src, dst)) {
      sdl = stretched;
      src = nullptr;
      dst.w = std::trunc(dst.w);
      dst.h = std::trunc(dst.h);
    }
  }
  SDL_SetTextureColorMod(sdl, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(sdl, mod.a);
  // Blending opaque pixels gives the picture a copy gives, at a fraction of the software cost.
  SDL_SetTextureBlendMode(sdl, texture.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // The software renderer's filtered stretch costs several times its plain one, and a zoom
  // stretches the whole view every frame: its frames, which move anyway, are not filtered.
  if (software_) SDL_SetTextureScaleMode(sdl, textures_->Zooming() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  if (upright && atRasterSize && !texture.parts.empty())
    DrawParts(texture, sdl, dst, c.a);
  else if (upright && software_ && textures_->Zooming())
    CopyScaled(sdl, src ? *src : SDL_Rect{0, 0, texture.width, texture.height}, dst);
  else if (upright)
    SDL_RenderCopyF(sdl_, sdl, src, &dst);
  else
    SDL_RenderCopyExF(sdl_, sdl, texture.solid ? nullptr : src, &dst, angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

// Answers true when the draw is dealt with, which includes a picture lying wholly outside the clip
// or the output. False means no turned texture was to be had, and DrawQuad carries on with SDL's
// rotation.
bool Renderer::DrawTurned(const Texture& texture, Vec2 center, Vec2 xAxis, Vec2 upAxis, SDL_Color tint) {
  SDL_Rect bounds{0, 0, 0, 0};
  SDL_GetRendererOutputSize(sdl_, &bounds.w, &bounds.h);
  if (SDL_RenderIsClipEnabled(sdl_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(sdl_, &clip);
    if (!SDL_IntersectRect(&clip, &bounds, &bounds)) return true;
  }
  SDL_Rect at;
  SDL_Texture* turned =
      texture.turned.Turned(sdl_, texture.sdl, texture.width, texture.height, center, xAxis, upAxis, bounds, at);
  if (!turned) return false;
  if (at.w <= 0 || at.h <= 0) return true;
  SDL_SetTextureColorMod(turned, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(turned, tint.a);
  // Only the top left at.w x at.h pixels of the turned texture are copied, one to one.
  const SDL_Rect part{0, 0, at.w, at.h};
  SDL_RenderCopy(sdl_, turned, &part, &at);
  return true;
}

// Null means that the caller should draw as usual: the size already fits, a clip cuts the picture,
// or no copy could be made.
SDL_Texture* Renderer::StretchedCopy(const Texture& texture, SDL_Texture* sdl, const SDL_Rect* src, const SDL_FRect& dst) {
  const SDL_Rect from = src ? *src : SDL_Rect{0, 0, texture.width, texture.height};
  // Where SDL draws it: it truncates the corner and the size each to whole pixels.
  const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  if (to.w == from.w && to.h == from.h) return nullptr;
  if (SDL_RenderIsClipEnabled(sdl_)) {
    // A clip that cuts the draw makes SDL stretch only the part inside, to other pixels.
    SDL_Rect clip, inside;
    SDL_RenderGetClipRect(sdl_, &clip);
    if (!SDL_IntersectRect(&clip, &to, &inside) || !SDL_RectEquals(&inside, &to)) return nullptr;
  }
  return texture.copies.Stretched(sdl_, sdl, texture.copies.TintOf(sdl), from, to.w, to.h, frame_);
}

void Renderer::CopyScaled(SDL_Texture* sdl, const SDL_Rect& from, const SDL_FRect& dst) {
  // Where SDL draws it: it truncates the corner and the size each to whole pixels.
  const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(sdl_, &width, &height);
  const bool inside = to.x >= 0 && to.y >= 0 && to.x + to.w <= width && to.y + to.h <= height;
  if (inside || (to.w == from.w && to.h == from.h) || to.w <= 0 || to.h <= 0 || from.w <= 0 || from.h <= 0 ||
      SDL_RenderIsClipEnabled(sdl_)) {
    SDL_RenderCopyF(sdl_, sdl, &from, &dst);
    return;
  }
  // A stretched copy that reaches past the target's edge is stretched whole into a scratch
  // surface first (a zooming sky: 7 MB made, cleared and freed every frame). Cut at whole source
  // pixels into the part that lies inside and the thin rims that cross the edges, only the rims
  // need one, a few pixels wide.
  struct Axis {
    int cuts[4];     // source pixels, from `from`'s corner: off and crossing, inside, crossing and off
    int origin;      // target pixel of source pixel 0
    float scale;     // target pixels a source pixel
    int At(int source) const { return origin + static_cast<int>(std::floor(static_cast<float>(source) * scale + 1e-4f)); }
  };
  const auto axis = [](int origin, int targetSize, int sourceSize, int limit) {
    const float k = static_cast<float>(targetSize) / static_cast<float>(sourceSize);
    const int first = std::clamp(static_cast<int>(std::ceil(static_cast<float>(-origin) / k - 1e-4f)), 0, sourceSize);
    const int last = std::clamp(static_cast<int>(std::floor(static_cast<float>(limit - origin) / k + 1e-4f)), first, sourceSize);
    return Axis{{std::max(first - 1, 0), first, last, std::min(last + 1, sourceSize)}, origin, k};
  };
  const Axis x = axis(to.x, to.w, from.w, width), y = axis(to.y, to.h, from.h, height);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const SDL_Rect part{from.x + x.cuts[i], from.y + y.cuts[j], x.cuts[i + 1] - x.cuts[i], y.cuts[j + 1] - y.cuts[j]};
      const SDL_Rect at{x.At(x.cuts[i]), y.At(y.cuts[j]), x.At(x.cuts[i + 1]) - x.At(x.cuts[i]),
                        y.At(y.cuts[j + 1]) - y.At(y.cuts[j])};
      if (part.w <= 0 || part.h <= 0 || at.w <= 0 || at.h <= 0) continue;
      SDL_RenderCopy(sdl_, sdl, &part, &at);
    }
}

void Renderer::DrawSolid(const Texture& texture, SDL_Texture* sdl, const SDL_FRect& dst, SDL_Color mod, Uint8 alpha) {
  SDL_SetTextureColorMod(sdl, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(sdl, mod.a);
  SDL_SetTextureBlendMode(sdl, texture.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (!software_) {
    SDL_RenderCopyF(sdl_, sdl, nullptr, &dst);
    return;
  }
  // The software renderer blends a stretched copy by other arithmetic than a plain one: laid
  // as plain copies of the tile, over the whole pixels SDL would have drawn the art's raster on,
  // the colour shows the very pixels the raster did.
  const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  // A width of 100 with a tile of 64 is laid as 64 and then 36, the last tile being cut rather
  // than squeezed. Both tile sides must be above zero or the loops would not end.
  for (int y = 0; y < to.h; y += texture.tileHeight)
    for (int x = 0; x < to.w; x += texture.tileWidth) {
      const SDL_Rect part{0, 0, std::min(texture.tileWidth, to.w - x), std::min(texture.tileHeight, to.h - y)};
      const SDL_Rect at{to.x + x, to.y + y, part.w, part.h};
      SDL_RenderCopy(sdl_, sdl, &part, &at);
    }
}

// Splits one picture so that its opaque parts are copied without blending and only the rest pays
// for it. An alpha below 255 makes blending necessary everywhere.
void Renderer::DrawParts(const Texture& texture, SDL_Texture* sdl, const SDL_FRect& dst, Uint8 alpha) {
  // Placed as SDL places the whole copy, which truncates its corner to whole pixels.
  const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
  for (const TexturePart& p : texture.parts) {
    SDL_SetTextureBlendMode(sdl, p.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect to{x + p.rect.x, y + p.rect.y, p.rect.w, p.rect.h};
    SDL_RenderCopy(sdl_, sdl, &p.rect, &to);
  }
}

void Renderer::DrawWorldQuad(const Texture& texture, const View& view, const WorldTransform& world, Vec2 localCenter,
                             Vec2 localSize, Color tint, const SDL_Rect* src) {
  const float k = view.pixelsPerUnit;
  const Vec2 center = view.ToScreen(world.Apply(localCenter));
  // The x axis is the transform's first column and the up axis its second, with y negated for the
  // screen. Unturned at 100 pixels per unit, a width of 2 gives {200, 0}.
  const Vec2 xAxis{world.a * k * localSize.x, -world.b * k * localSize.x};
  const Vec2 upAxis{world.c * k * localSize.y, -world.d * k * localSize.y};
  DrawQuad(texture, center, xAxis, upAxis, tint, src);
}

void Renderer::FillRect(const SDL_FRect& rect, Color color) {
  // Returns before recording, so an invisible rectangle does not count as a change of the picture.
  if (color.a <= 0) return;
  picture_.Add(rect);
  picture_.Add(color);
  if (picture_.Rehearsing()) return;
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(sdl_, &rect);
}

void Renderer::DrawGeometry(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) {
  if (texture) texture->lastUsed = frame_;
  picture_.Add(texture ? texture->sdl : nullptr);
  // The vertices and indices are recorded by their bytes, so moving a single vertex makes a new
  // picture.
  picture_.Add(vertices, sizeof(SDL_Vertex) * vertexCount);
  picture_.Add(indices, sizeof(int) * indexCount);
  if (picture_.Rehearsing()) return;
  SDL_RenderGeometry(sdl_, texture ? texture->sdl : nullptr, vertices, vertexCount, indices, indexCount);
}

// Answers 0 when there is no window or SDL cannot tell the display mode.
int Renderer::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

Pixels Renderer::ReadPixels() {
  Pixels out;
  if (!sdl_) return out;
  SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
  // A null target_ reads the window instead. The caller's render target is put back afterwards,
  // also when reading fails, and a failure yields an empty Pixels.
  SDL_SetRenderTarget(sdl_, target_);
  out.width = targetW_;
  out.height = targetH_;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0) {
    LogError("the frame cannot be read back: {}", SDL_GetError());
    out = {};
  }
  SDL_SetRenderTarget(sdl_, previous);
  return out;
}

bool Renderer::SaveScreenshot(const std::string& file) {
  Pixels px = ReadPixels();
  if (px.rgba.empty()) return false;
  // The surface borrows px's memory rather than copying it, so px has to outlive it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.rgba.data(), px.width, px.height, 32, px.width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  const bool ok = s && IMG_SavePNG(s, file.c_str()) == 0;
  if (!ok) LogError("screenshot \"{}\" not saved: {}", file, SDL_GetError());
  if (s) SDL_FreeSurface(s);
  return ok;
}

void Renderer::HandleEvent(const SDL_Event& e) {
  Input& input = engine_.GetInput();
  Key key{};
  switch (e.type) {
    case SDL_QUIT:
      engine_.RequestQuit();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      input.PressPrimaryAt(WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}), true);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      input.MovePointer(WindowToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      input.PressPrimaryAt(WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}), false);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ww = 1, wh = 1;
      if (window_) SDL_GetWindowSize(window_, &ww, &wh);
      const Vec2 p = WindowToCanvas({e.tfinger.x * ww, e.tfinger.y * wh});
      if (e.type == SDL_FINGERDOWN) {
        // Input follows one pointer: a new finger takes over, so that a second finger's tap
        // flaps even while the first one rests on the screen.
        if (fingerDown_) input.PressPrimaryAt(p, false);
        primaryFinger_ = e.tfinger.fingerId;
        fingerDown_ = true;
        input.PressPrimaryAt(p, true);
      } else if (fingerDown_ && e.tfinger.fingerId == primaryFinger_) {
        if (e.type == SDL_FINGERMOTION) {
          input.MovePointer(p);
        } else {
          fingerDown_ = false;
          input.PressPrimaryAt(p, false);
        }
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.type == SDL_KEYDOWN && !e.key.repeat &&
          (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
        ToggleFullscreen();
        break;
      }
      if (e.key.repeat || !KeyOf(e.key.keysym.sym, key)) break;
      input.SetKey(key, e.type == SDL_KEYDOWN);
      if (key == Key::F3 && e.type == SDL_KEYDOWN) fps_.shown = !fps_.shown;
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(pad);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&](SDL_GameController* pad) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which) return false;
        SDL_GameControllerClose(pad);
        return true;
      });
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        // A flaps in a run and presses the focused button in a menu.
        input.PressPrimary(e.type == SDL_CONTROLLERBUTTONDOWN);
        input.SetKey(Key::Enter, e.type == SDL_CONTROLLERBUTTONDOWN);
      }
      else if (PadKeyOf(e.cbutton.button, key))
        input.SetKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_WINDOWEVENT:
      // Whatever happened to the window, its picture is drawn and presented again.
      picture_.MustShow();
      // The frame becomes known a little after the window shows, without an event of its own.
      if (!Fullscreen()) SDL_GetWindowBordersSize(window_, &frameTop_, &frameLeft_, nullptr, nullptr);
      if (e.window.event == SDL_WINDOWEVENT_MOVED && !Fullscreen()) {
        placement_.x = e.window.data1;
        placement_.y = e.window.data2;
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !Fullscreen()) {
        placement_.width = e.window.data1;
        placement_.height = e.window.data2;
      }
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: windowFocused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: windowFocused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        default: break;
      }
      engine_.SetFocused(windowFocused_ && !minimized_);
      break;
    case SDL_RENDER_TARGETS_RESET:
      picture_.MustShow();
      break;
    case SDL_RENDER_DEVICE_RESET:
      picture_.MustShow();
      // Every texture died with the device: rebuild them on demand.
      if (textures_) textures_->Clear();
      if (texts_) texts_->Clear();
      if (disc_) DestroyTexture(*disc_);
      disc_.reset();
      if (target_) SDL_DestroyTexture(target_);
      target_ = nullptr;
      break;
    default:
      break;
  }
}

void Renderer::PollEvents(Engine&) {
  const uint64_t now = SDL_GetPerformanceCounter();
  fps_.Tick(now, SDL_GetPerformanceFrequency());
  frameTimes_.Begin(now);
  if (!sdl_) return;
  UpdateLayout();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT) UpdateLayout();
    HandleEvent(e);
  }
}

void Renderer::LateUpdate(Engine& engine) {
  const float dt = engine.Time().deltaTime;
  // By index, which stays valid if an emitter's simulation adds another and the vector grows.
  for (size_t i = 0; i < emitters_.size(); ++i) emitters_[i]->Simulate(dt);
}

void Renderer::Draw(Engine&) {
  if (!sdl_) return;
  const Camera* cam = ActiveCamera();
  const Color background = cam ? cam->background : Color{0, 0, 0, 1};
  const bool rehearsal = settings_.skipStillFrames && picture_.BeginFrame();
  picture_.Add(background);
  drawnThisFrame_ = true;
  ++frame_;
  textures_->SetFrame(frame_);
  const View view = CurrentView();
  NoteZoom(cam ? view.pixelsPerUnit : 0);
  bool covered = false;
  const size_t first = cam ? ListWorld(view, covered) : 0;
  if (!rehearsal) {
    EnsureTarget();
    SDL_SetRenderTarget(sdl_, target_);
    // The software renderer spends a tenth of a frame clearing what the sky paints over anyway.
    if (!covered) {
      const SDL_Color bg = ToSdl(background);
      SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
      SDL_RenderClear(sdl_);
    }
  }
  if (cam) DrawListed(view, first);
  else drawnLastFrame_ = 0;
}

// Paints the world for any view into whatever target is set, without clearing it first.
void Renderer::DrawWorld(const View& view) {
  bool covered = false;
  DrawListed(view, ListWorld(view, covered));
}

// Collects what is ready to draw, sorts it back to front and answers the index to start from.
// `covered` tells Draw whether it can leave out the clear.
size_t Renderer::ListWorld(const View& view, bool& covered) {
  items_.clear();
  // One item serves the whole loop, so a field that a drawable's Prepare leaves unset still holds
  // the previous one's value.
  DrawItem item;
  for (WorldDrawable* d : drawables_) {
    item.drawable = d;
    item.sequence = d->drawSequence_;
    if (d->Prepare(*this, view, item)) items_.push_back(item);
  }
  // Lower sortingOrder first, then greater depth, then the order of registration. That last step
  // is needed: std::sort does not keep equal items in order, and RemoveDrawable shuffles the list.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
  });
  // What lies under the topmost drawer that paints the whole view would be painted over.
  size_t first = items_.size();
  while (first > 0 && !items_[first - 1].drawable->CoversView(*this, view, items_[first - 1])) --first;
  // The loop stops one past the covering item. With five items and the coverer at index 2, first
  // is 3 and the answer 2, so items 0 and 1 are not drawn.
  covered = first > 0;
  return covered ? first - 1 : 0;
}

void Renderer::DrawListed(const View& view, size_t first) {
  for (size_t i = first; i < items_.size(); ++i) items_[i].drawable->Draw(*this, view, items_[i]);
  drawnLastFrame_ = items_.size() - first;
}

void Renderer::EndFrame(Engine& engine) {
  if (!sdl_) return;
  Present(engine);
  frameTimes_.End(SDL_GetPerformanceCounter());
}

void Renderer::Present(Engine& engine) {
  if (!settings_.headless && engine.CursorHidden() != cursorHidden_) {
    cursorHidden_ = engine.CursorHidden();
    SDL_ShowCursor(cursorHidden_ ? SDL_DISABLE : SDL_ENABLE);
  }
  const bool drawn = std::exchange(drawnThisFrame_, false);
  if (fps_.shown && drawn) fps_.Draw(*this);
  texts_->EndFrame();
  if (drawn) FreeUnusedTextures();
  // A frame that drew nothing new leaves the window's picture as it is.
  const bool newPicture = !settings_.skipStillFrames || !drawn || picture_.EndFrame();
  if (settings_.headless) {
    // Nothing presents offscreen: without a flush SDL would keep queueing every frame's commands.
    SDL_RenderFlush(sdl_);
    return;
  }
  if (!newPicture) return;
  if (!target_) {
    SDL_RenderPresent(sdl_);
    return;
  }
  SDL_SetRenderTarget(sdl_, nullptr);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  SDL_RenderCopy(sdl_, target_, nullptr, &viewport_);
  SDL_RenderPresent(sdl_);
}

void Renderer::SceneLoaded(Engine&) {
  sceneLoadedAt_ = frame_ + 1;
  zoomAnchor_ = 0;  // a new scene's camera is a new view, not a zoom
}

void Renderer::NoteZoom(float pixelsPerUnit) {
  // A scale that drifts by less than this over the settling ticks stands: the largest art
  // (about 2000 pixels) would come out under half a pixel larger or smaller.
  constexpr float kStandingScale = 1e-4f;
  constexpr uint64_t kSettleTicks = 10;
  const uint64_t tick = engine_.Time().frameCount;
  // A scale that changed between frames drawn far apart jumped: nothing says it is still moving.
  if (pixelsPerUnit <= 0 || zoomAnchor_ <= 0 || tick - zoomDrawnAt_ > kSettleTicks) {
    zoomAnchor_ = pixelsPerUnit;
  } else if (std::abs(pixelsPerUnit - zoomAnchor_) > kStandingScale * zoomAnchor_) {
    zoomAnchor_ = pixelsPerUnit;
    zoomMovedAt_ = tick;
  }
  zoomDrawnAt_ = tick;
  textures_->SetZooming(zoomMovedAt_ != 0 && tick - zoomMovedAt_ < kSettleTicks);
}

void Renderer::FreeUnusedTextures() {
  // A new scene has a moment to look up what it shows (menus fade in over a few frames) before
  // what the last one left behind is freed. Within a scene, rasters go once nothing has drawn
  // them for a while: a card that scales in leaves one raster at each step of its growth.
  constexpr uint64_t kSceneSettleFrames = 60;
  constexpr uint64_t kUnusedFrames = 600;
  constexpr uint64_t kSweepEvery = 60;
  // A scene loaded at frame 100 stores 101; at frame 161 whatever was last used before 101 is
  // freed, and the stored number returns to 0. In frames without that, every sixtieth one sweeps
  // out textures unused for 600 frames.
  if (sceneLoadedAt_ != 0 && frame_ >= sceneLoadedAt_ + kSceneSettleFrames)
    textures_->FreeUnusedSince(std::exchange(sceneLoadedAt_, 0));
  else if (frame_ > kUnusedFrames && frame_ % kSweepEvery == 0)
    textures_->FreeUnusedSince(frame_ - kUnusedFrames);
}

void Renderer::Shutdown(Engine&) {
  if (shutDown_) return;
  shutDown_ = true;
  // Taken before Release, while the target still holds the last frame.
  if (!settings_.screenshotFile.empty() && sdl_) SaveScreenshot(settings_.screenshotFile);
  drawables_.clear();
  cameras_.clear();
  emitters_.clear();
  Release();
}

// drawSlot_ is the drawable's index in drawables_, or negative when it is not registered, so
// adding twice does nothing. Each registration gets a new sequence number: a drawable that is
// removed and added again comes on top of its equals.
void Renderer::AddDrawable(WorldDrawable* d) {
  if (d->drawSlot_ >= 0) return;
  d->drawSlot_ = static_cast<int>(drawables_.size());
  d->drawSequence_ = nextSequence_++;
  drawables_.push_back(d);
}

void Renderer::RemoveDrawable(WorldDrawable* d) {
  // Also covers a drawable removed after Shutdown has emptied the list, when its old slot lies
  // beyond the end.
  if (d->drawSlot_ < 0 || d->drawSlot_ >= static_cast<int>(drawables_.size()) || drawables_[d->drawSlot_] != d) return;
  // The last drawable fills the gap, so removal costs the same however long the list is. If `d` is
  // itself the last, it is briefly given its own slot again, which is why its slot is set to -1 at
  // the very end.
  drawables_[d->drawSlot_] = drawables_.back();
  drawables_[d->drawSlot_]->drawSlot_ = d->drawSlot_;
  drawables_.pop_back();
  d->drawSlot_ = -1;
}

void Renderer::AddCamera(Camera* camera) {
  // A camera already in the list is not added twice.
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void Renderer::RemoveCamera(Camera* camera) { std::erase(cameras_, camera); }

void Renderer::AddEmitter(ParticleEmitter* emitter) {
  if (std::find(emitters_.begin(), emitters_.end(), emitter) == emitters_.end()) emitters_.push_back(emitter);
}

void Renderer::RemoveEmitter(ParticleEmitter* emitter) { std::erase(emitters_, emitter); }

}  // namespace fc
