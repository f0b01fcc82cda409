#pragma once
// Which of SDL's ways to the screen a window draws by. Where OpenGL would be drawn by the CPU
// (no GPU, or a display server that gives OpenGL no direct access to one, such as a virtual
// framebuffer or a remote desktop), SDL's OpenGL renderer costs several times the CPU of its
// software renderer, and presenting that through OpenGL again costs several times a copy to
// the window's own pixels, besides the tens of MB the software OpenGL holds. The rule, checked
// before any OpenGL is loaded:
// - SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION set by the player: SDL decides;
// - LIBGL_ALWAYS_SOFTWARE set, no GPU device (/dev/dri/renderD*, /dev/nvidia0), or an X
//   server without the DRI3 or DRI2 extension: SDL's software renderer on the window's own
//   framebuffer;
// - else the accelerated renderer, unless the OpenGL it got names a software rasteriser, when
//   it gives way to the software renderer all the same.
#include <string>

struct SDL_Renderer;

namespace fc {

struct RenderPath {
  bool software = false;  // SDL's software renderer on the window's own framebuffer
  std::string why;        // for the log line
};

// The path by the rule's first two steps, once SDL's video has started.
RenderPath ChooseRenderPath();
// The name of the software rasteriser behind `renderer`'s OpenGL ("llvmpipe ..."); empty when
// it is not drawn by OpenGL or the OpenGL is a GPU's.
std::string SoftwareOpenGl(SDL_Renderer* renderer);
// Asks SDL for the software renderer on the window's own framebuffer, for renderers made next.
void UsePlainFramebuffer();

}  // namespace fc
