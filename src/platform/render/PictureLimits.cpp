#include "platform/render/PictureLimits.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

namespace fc {
namespace {

// The value of the root <svg> element's attribute `name`, as written.
std::optional<std::string_view> RootAttribute(std::string_view source, std::string_view name) {
  const size_t open = source.find("<svg");
  const size_t close = open == std::string_view::npos ? open : source.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view tag = source.substr(open, close - open);
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const size_t value = at + name.size() + 2;
    if (!std::isspace(static_cast<unsigned char>(tag[at - 1])) || tag.substr(at + name.size(), 2) != "=\"") continue;
    const size_t end = tag.find('"', value);
    if (end != std::string_view::npos) return tag.substr(value, end - value);
  }
  return std::nullopt;
}

// A length in pixels at the rasteriser's 96 dots an inch; nothing for a relative one (%, em).
std::optional<double> AbsoluteLength(std::string_view text) {
  float length = 0;  // as the rasteriser reads it
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  if (error != std::errc() || !(length >= 0)) return std::nullopt;
  const std::string_view unit(end, static_cast<size_t>(text.data() + text.size() - end));
  constexpr std::array<std::pair<std::string_view, double>, 7> kUnits = {
      {{"", 1}, {"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}}};
  for (const auto& [name, pixels] : kUnits)
    if (unit == name) return length * pixels;
  return std::nullopt;
}

// The size the rasteriser gives `source` of its own: the root's width and height, or its
// viewBox's where they are not given; nothing when it depends on more than the root says.
std::optional<std::pair<double, double>> OwnSize(std::string_view source) {
  const auto width = RootAttribute(source, "width"), height = RootAttribute(source, "height");
  if (width && height) {
    const auto w = AbsoluteLength(*width), h = AbsoluteLength(*height);
    if (w && h) return std::pair{*w, *h};
    return std::nullopt;
  }
  const auto box = RootAttribute(source, "viewBox");
  if (width || height || !box) return std::nullopt;
  float numbers[4] = {};
  const std::string text(*box);
  if (std::sscanf(text.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &numbers[0], &numbers[1], &numbers[2], &numbers[3]) != 4)
    return std::nullopt;
  return std::pair{double{numbers[2]}, double{numbers[3]}};
}

// Runs of digits: a bound on the numbers of the paths and shapes ("1.5" counts twice).
size_t DigitRuns(std::string_view source) {
  size_t runs = 0;
  bool inRun = false;
  for (const char c : source) {
    const bool digit = c >= '0' && c <= '9';
    runs += digit && !inRun;
    inRun = digit;
  }
  return runs;
}

size_t Occurrences(std::string_view source, std::string_view what) {
  size_t count = 0;
  for (size_t at = source.find(what); at != std::string_view::npos; at = source.find(what, at + what.size())) ++count;
  return count;
}

uint32_t BigEndian32(const unsigned char* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace

std::string PictureSizeRefusal(double width, double height) {
  if (width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= double(kMaxPicturePixels)) return {};
  return fmt::format("{:.0f} x {:.0f} pixels is more than a picture may have ({} a side, {} in all)", width, height,
                     kMaxPictureSide, kMaxPicturePixels);
}

std::string SvgRefusal(std::string_view source, int width, int height) {
  if (source.size() > kMaxSvgBytes) return fmt::format("an SVG of more than {} bytes is refused", kMaxSvgBytes);
  if (DigitRuns(source) > kMaxSvgNumbers)
    return fmt::format("an SVG of more than {} numbers is refused: its drawing is too complex", kMaxSvgNumbers);
  if (Occurrences(source, "<stop") > kMaxSvgGradientStops)
    return fmt::format("an SVG of more than {} gradient stops is refused", kMaxSvgGradientStops);
  if (width > 0 && height > 0) return PictureSizeRefusal(width, height);
  const auto own = OwnSize(source);
  if (!own) return "the SVG's root gives its size neither in absolute units nor by a viewBox";
  return PictureSizeRefusal(own->first, own->second);
}

SDL_Surface* LoadPicture(const std::string& file) {
  // A PNG begins with its signature and its IHDR chunk: width and height, 4 bytes each.
  std::array<unsigned char, 24> head{};
  if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
    const size_t read = std::fread(head.data(), 1, head.size(), in);
    std::fclose(in);
    constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (read == head.size() && std::equal(kPng, kPng + 8, head.begin())) {
      const std::string refusal = PictureSizeRefusal(BigEndian32(&head[16]), BigEndian32(&head[20]));
      if (!refusal.empty()) {
        SDL_SetError("%s", refusal.c_str());
        return nullptr;
      }
    }
  }
  return IMG_Load(file.c_str());
}

}  // namespace fc
