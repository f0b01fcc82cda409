// The baseline the game's start-up, memory and frames are measured against: the least an SDL
// program does to show a frame (a window, a renderer, one clear and present), then quits.
//     minimal_sdl [WIDTH HEIGHT [FRAMES]]
// With FRAMES it draws that many bare frames (clear, one full-screen copy, present), begun 1/60 s
// apart as the game's window begins its frames, and prints their median time in milliseconds.
// SDL's environment variables choose the renderer, as they do for the game.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 450, height = argc > 2 ? std::atoi(argv[2]) : 800;
  const int frames = argc > 3 ? std::atoi(argv[3]) : 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (frames > 0) {
    SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    std::vector<Uint32> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | static_cast<Uint32>(i * 2654435761u >> 8);
    SDL_UpdateTexture(picture, nullptr, pixels.data(), width * 4);
    std::vector<double> took;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 period = SDL_GetPerformanceFrequency() / 60;
    Uint64 due = SDL_GetPerformanceCounter();
    for (int i = 0; i < frames; ++i) {
      // A frame that rests first starts with colder caches than one drawn straight after another.
      due += period;
      while (SDL_GetPerformanceCounter() < due) SDL_Delay(1);
      const Uint64 start = SDL_GetPerformanceCounter();
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, picture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
      took.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) / ticks * 1e3);
    }
    std::nth_element(took.begin(), took.begin() + took.size() / 2, took.end());
    std::printf("%.3f\n", took[took.size() / 2]);
    SDL_DestroyTexture(picture);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
