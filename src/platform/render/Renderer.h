#pragma once
// The window, the SDL renderer and the frame's drawing. Everything is drawn into one target
// texture: the portrait reference canvas (720 x 1280) headless, the letterboxed part of the
// window's drawable pixels otherwise, so that screenshots read the same pixels in both modes. A
// software-drawn window that the view fills exactly is its own target.
//
// Each displayed frame: PollEvents turns SDL's events into Input; Draw clears the target and
// draws the world through the first active camera (the UI system draws its canvases after it);
// EndFrame draws the frame-rate overlay and presents the target letterboxed. Each tick:
// LateUpdate steps particles.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "platform/render/FpsOverlay.h"
#include "platform/render/FrameTimes.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/StillPicture.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/render/WindowPlacement.h"
#include "platform/render/WorldDrawable.h"

namespace fc {

class Camera;
class Engine;
class ParticleEmitter;

struct RendererSettings {
  bool headless = false;        // offscreen video driver and software renderer
  bool fpsOverlay = false;      // --fps; F3 toggles it
  std::string screenshotFile;   // saved from the last frame at shutdown, when given
  int windowWidth = 450, windowHeight = 800;  // first window size, in window points
  std::string placementFile;    // where the window's size and place are kept between runs; empty: nowhere
  std::string formerPlacementFile;  // where an earlier version kept them, read once while placementFile is missing
  std::string windowTitle;      // the game's name
  std::string windowIcon;       // an image under assets/ for the window's icon; empty: none
  std::string rasterCacheDir;   // where SVG rasters are kept between runs; empty: nowhere
  bool vsync = true;            // wait for the display's refresh (a window only)
  // Frames that would draw the picture on screen again draw nothing (a window only by default).
  bool skipStillFrames = true;

  static RendererSettings Headless() {
    RendererSettings s;
    s.headless = true;
    s.skipStillFrames = false;
    return s;
  }
};

// Pixels read back from the target, RGBA, rows top to bottom.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Color At(int x, int y) const;
};

class Renderer : public Service {
 public:
  static constexpr int kReferenceWidth = 720;
  static constexpr int kReferenceHeight = 1280;

  Renderer(Engine& engine, RendererSettings settings);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when SDL could not give a window and renderer (logged); nothing draws then.
  bool Ready() const { return sdl_ != nullptr; }
  SDL_Renderer* Sdl() const { return sdl_; }
  SDL_Window* Window() const { return window_; }
  int TargetWidth() const { return targetW_; }
  int TargetHeight() const { return targetH_; }
  // The letterboxed part of the drawable, in drawable pixels.
  const SDL_Rect& Viewport() const { return viewport_; }

  // A window point (as SDL's mouse events give it) as a reference canvas point (y down).
  Vec2 WindowToCanvas(Vec2 windowPoint) const;
  // A reference canvas point in the world, through the camera that draws.
  Vec2 CanvasToWorld(Vec2 canvasPoint) const;
  Camera* ActiveCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
  // The active camera's view this moment (a default view without one).
  View CurrentView() const;

  TextureCache& Textures() { return *textures_; }
  TextCache& Texts() { return *texts_; }
  MaterialLibrary& Materials() { return materials_; }
  // A soft white disc: particles without a sprite.
  const Texture* Disc();

  // Draws a texture region (src in texture pixels, null: all) as the parallelogram with centre
  // `center` whose sides are `xAxis` (the texture's width) and `upAxis` (from its bottom to
  // its top edge), in target pixels.
  void DrawQuad(const Texture& texture, Vec2 center, Vec2 xAxis, Vec2 upAxis, Color tint,
                const SDL_Rect* src = nullptr);
  // The same for a local rectangle (centre, size) of an object placed by `world`.
  void DrawWorldQuad(const Texture& texture, const View& view, const WorldTransform& world, Vec2 localCenter,
                     Vec2 localSize, Color tint, const SDL_Rect* src = nullptr);
  void FillRect(const SDL_FRect& rect, Color color);
  // Triangles, as SDL_RenderGeometry draws them. Every drawing goes through these three calls.
  void DrawGeometry(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount);
  // The last frame drew nothing new: nothing was drawn or presented.
  bool PictureStill() const { return picture_.Still(); }
  // The refresh rate of the window's display, 0 when it is not known.
  int RefreshRate() const;

  // The frames since the last call: how long each took, poll to present, and how often they began.
  FrameSummary TakeFrameTimes() { return frameTimes_.Take(); }

  bool FpsOverlayShown() const { return fps_.shown; }
  void ShowFpsOverlay(bool on) { fps_.shown = on; }

  Pixels ReadPixels();
  // Writes the current frame as PNG; false (logged) on failure.
  bool SaveScreenshot(const std::string& file);

  // Translates one SDL event into the engine's Input (PollEvents does it for the queue).
  void HandleEvent(const SDL_Event& event);

  // --- drawers register while active
  void AddDrawable(WorldDrawable* drawable);
  void RemoveDrawable(WorldDrawable* drawable);
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  void AddEmitter(ParticleEmitter* emitter);
  void RemoveEmitter(ParticleEmitter* emitter);
  size_t DrawnLastFrame() const { return drawnLastFrame_; }
  size_t DrawableCount() const { return drawables_.size(); }

  void PollEvents(Engine& engine) override;
  void LateUpdate(Engine& engine) override;
  void Draw(Engine& engine) override;
  void EndFrame(Engine& engine) override;
  void SceneLoaded(Engine& engine) override;
  void Shutdown(Engine& engine) override;

  // Draws the registered world drawers through `view` into the current target (benchmarks
  // call it alone).
  void DrawWorld(const View& view);

 private:
  // Prepares and sorts the frame's draw list; answers the first item to draw (what lies under a
  // drawer that paints the whole view is not drawn) and whether such a drawer `covered` it.
  size_t ListWorld(const View& view, bool& covered);
  void DrawListed(const View& view, size_t first);
  // The copy of `src` (null: all) of the texture (or its tinted copy `sdl`) stretched to the
  // size SDL draws `dst` at, when there is one that shows the same pixels.
  SDL_Texture* StretchedCopy(const Texture& texture, SDL_Texture* sdl, const SDL_Rect* src, const SDL_FRect& dst);
  // A turned draw through the texture's turned copy; false when it has none (SDL turns it).
  bool DrawTurned(const Texture& texture, Vec2 center, Vec2 xAxis, Vec2 upAxis, SDL_Color tint);
  // The software renderer's upright copy of `from` of `sdl` stretched over `dst`.
  void CopyScaled(SDL_Texture* sdl, const SDL_Rect& from, const SDL_FRect& dst);
  // Art of one colour (drawn through `sdl`, its tile or the tile's tinted copy) over `dst`.
  void DrawSolid(const Texture& texture, SDL_Texture* sdl, const SDL_FRect& dst, SDL_Color mod, Uint8 alpha);
  // An upright copy at the texture's own size, drawn part by part.
  void DrawParts(const Texture& texture, SDL_Texture* sdl, const SDL_FRect& dst, Uint8 alpha);
  // Frees the textures the last scene used and the new one has not, once it has settled, and
  // those no drawer has used for a while.
  void FreeUnusedTextures();
  // The frame's overlay, the texture sweep and the present that ends a frame.
  void Present(Engine& engine);
  // Tells the texture cache whether the world's view is zooming (its scale moved within the last
  // few ticks, between frames drawn close together); 0: no camera draws.
  void NoteZoom(float pixelsPerUnit);
  void UpdateLayout();
  void OpenWindow();
  // The window's renderer on the path the display calls for (logged); null when SDL gives none.
  SDL_Renderer* WindowRenderer();
  void ToggleFullscreen();
  bool Fullscreen() const;
  void EnsureTarget();
  void Release();

  Engine& engine_;
  RendererSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Texture* target_ = nullptr;  // null: drawn into the window
  bool intoWindow_ = false;         // the view fills the window, which needs no target
  int targetW_ = kReferenceWidth, targetH_ = kReferenceHeight;
  SDL_Rect viewport_{0, 0, kReferenceWidth, kReferenceHeight};
  Vec2 windowToDrawable_{1, 1};
  bool videoStarted_ = false;
  bool software_ = false;  // SDL's software renderer, for which tinting costs far more than blending
  bool shutDown_ = false;
  RasterCache rasters_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextCache> texts_;
  MaterialLibrary materials_;
  std::unique_ptr<Texture> disc_;
  std::vector<WorldDrawable*> drawables_;
  std::vector<DrawItem> items_;
  std::vector<Camera*> cameras_;
  std::vector<ParticleEmitter*> emitters_;
  std::vector<SDL_GameController*> controllers_;
  uint32_t nextSequence_ = 0;
  size_t drawnLastFrame_ = 0;
  uint64_t frame_ = 0;  // frames drawn
  uint64_t sceneLoadedAt_ = 0;  // the frame count when a scene was last loaded; 0: no sweep due
  float zoomAnchor_ = 0;        // the view's scale when it last moved; 0: no view yet
  uint64_t zoomMovedAt_ = 0;    // the tick it last moved in; 0: never
  uint64_t zoomDrawnAt_ = 0;    // the tick of the last frame drawn
  bool drawnThisFrame_ = false;  // a run that skips drawing shows no overlay over a stale frame
  FpsOverlay fps_;
  FrameTimes frameTimes_{SDL_GetPerformanceFrequency()};
  StillPicture picture_;
  WindowPlacement placement_;  // the last windowed size and place, of the content area
  int frameLeft_ = 0, frameTop_ = 0;  // the window manager's frame round it, while windowed
  SDL_FingerID primaryFinger_ = 0;
  bool fingerDown_ = false;
  bool mouseDown_ = false;
  bool windowFocused_ = true;
  bool minimized_ = false;
  bool cursorHidden_ = false;
};

}  // namespace fc
