/*
 * Decides between SDL's accelerated and software renderers in two steps. ChooseRenderPath looks at
 * the environment, the video driver, the device files and the X server, without loading OpenGL, so
 * it can run before a renderer exists. SoftwareOpenGl then inspects a renderer already made, since
 * only its OpenGL can name what really draws. UsePlainFramebuffer changes a hint, so it has to
 * come before the replacement renderer is created.
 */
#include "platform/render/RenderPath.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/core/Log.h"

namespace fc {
namespace {

// An empty value or "0" counts as unset.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && value[0] != '\0' && std::string_view(value) != "0";
}

bool HasGpuDevice() {
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
  // With the error code, a missing /dev/dri gives an empty loop instead of an exception. A "card0"
  // alone does not count, "renderD128" does.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
}

// Whether the X server the window is on offers direct rendering; true where that cannot be
// told (another video driver, or no Xlib to ask), so that the accelerated renderer is tried.
bool XServerRendersDirectly() {
  // The caller has ruled out a null driver, from which a string_view must not be built.
  if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") return true;
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return true;
  using OpenDisplay = void* (*)(const char*);
  using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
  using CloseDisplay = int (*)(void*);
  const auto open = reinterpret_cast<OpenDisplay>(SDL_LoadFunction(xlib, "XOpenDisplay"));
  const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
  const auto close = reinterpret_cast<CloseDisplay>(SDL_LoadFunction(xlib, "XCloseDisplay"));
  bool direct = true;
  if (open && query && close) {
    // A display that cannot be opened leaves `direct` true, so the accelerated renderer is still
    // tried.
    if (void* display = open(nullptr)) {
      int opcode = 0, event = 0, error = 0;
      direct = query(display, "DRI3", &opcode, &event, &error) || query(display, "DRI2", &opcode, &event, &error);
      close(display);
    }
  }
  SDL_UnloadObject(xlib);
  return direct;
}

}  // namespace

RenderPath ChooseRenderPath() {
  // The second variable counts even when it is "0", since that value is itself a choice.
  if (Set("SDL_RENDER_DRIVER") || std::getenv("SDL_FRAMEBUFFER_ACCELERATION"))
    return {false, "SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION decides"};
  // Elsewhere (the browser's WebGL among them) the platform's own renderer is the GPU's.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::string_view(driver) != "x11" && std::string_view(driver) != "wayland"))
    return {false, "the platform's own renderer"};
  if (Set("LIBGL_ALWAYS_SOFTWARE")) return {true, "LIBGL_ALWAYS_SOFTWARE is set"};
  if (!HasGpuDevice()) return {true, "no GPU device"};
  // Asked last, as it loads Xlib and opens a connection of its own; on Wayland it is true at once.
  if (!XServerRendersDirectly()) return {true, "the X server offers OpenGL no direct rendering"};
  return {false, "a GPU device and direct rendering"};
}

std::string SoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Matching the start accepts "opengles2" as well as "opengl".
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name).find("opengl") != 0)
    return {};
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return {};
  const std::string_view text(name);
  constexpr std::array<std::string_view, 5> kSoftware = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer",
                                                          "SwiftShader"};
  // The name is returned as a copy, so it outlives the renderer, which WindowRenderer destroys
  // before logging it.
  for (const std::string_view software : kSoftware)
    if (text.find(software) != std::string_view::npos) return std::string(text);
  return {};
}

void UsePlainFramebuffer() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

}  // namespace fc
