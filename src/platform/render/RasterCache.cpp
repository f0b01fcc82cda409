#include "platform/render/RasterCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/PictureLimits.h"
#include "platform/services/WholeFile.h"

namespace fc {

// What an entry's file starts with; the pixel rows follow, four bytes a pixel, without padding.
struct RasterEntryHeader {
  char magic[8];
  uint32_t layout;
  uint32_t rasteriser;  // the SVG rasteriser's version: another one may draw other pixels
  uint64_t source;      // hash of the SVG file's bytes
  int32_t askedWidth, askedHeight;
  int32_t width, height;  // the raster's own: the rasteriser may round the asked size up
  uint32_t format;
  uint32_t reserved;
  uint64_t pixels;  // hash of the pixel rows
};
static_assert(sizeof(RasterEntryHeader) == 56, "an entry's header has no padding, so that its bytes are all written");

namespace {
namespace fs = std::filesystem;

constexpr char kMagic[8] = {'F', 'C', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr uint32_t kLayout = 1;  // changes whenever what an entry holds does

uint32_t RasteriserVersion() {
  const SDL_version* v = IMG_Linked_Version();
  return SDL_VERSIONNUM(v->major, v->minor, v->patch);
}

// A key and a check against damage, not a defence against anyone: 64-bit words mixed one at a time.
uint64_t Hash(const void* data, size_t size) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint64_t h = 0xCBF29CE484222325ull ^ size;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = std::rotl(h ^ (word * kMultiplier), 31) * 0x100000001B3ull;
  }
  for (; i < size; ++i) h = std::rotl(h ^ bytes[i], 7) * kMultiplier;
  h ^= h >> 33;
  h *= kMultiplier;
  return h ^ (h >> 29);
}

// The file's bytes, though no more than one past what an SVG may hold: enough to refuse it.
bool ReadWhole(const std::string& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.resize(kMaxSvgBytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return !in.bad();
}

// A length of the root element given in pixels ("900", "12.5", "64px"), rounded up as the
// rasteriser sizes its surface; nothing for units it converts (mm, em, %) or no such attribute.
std::optional<int> DeclaredLength(std::string_view tag, std::string_view name) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    const bool wholeName = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    at += name.size();
    if (!wholeName || tag.substr(at, 2) != "=\"") continue;
    const std::string_view value = tag.substr(at + 2, tag.find('"', at + 2) - (at + 2));
    float length = 0;  // as the rasteriser reads it; the browser's library reads no double
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    const std::string_view unit(end, static_cast<size_t>(value.data() + value.size() - end));
    if (error != std::errc() || (!unit.empty() && unit != "px") || !(length > 0) || length > kMaxPictureSide)
      return std::nullopt;
    return static_cast<int>(std::ceil(length));
  }
  return std::nullopt;
}

// The size the root <svg> element declares, read without rasterising; nothing when it does not
// say it plainly in pixels (the rasteriser then decides).
std::optional<std::pair<int, int>> DeclaredSize(std::string_view source) {
  const size_t open = source.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const size_t close = source.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view tag = source.substr(open, close - open);
  const auto width = DeclaredLength(tag, "width"), height = DeclaredLength(tag, "height");
  if (!width || !height) return std::nullopt;
  return std::pair{*width, *height};
}

SDL_Surface* Rasterised(const std::string& source, int width, int height) {
  if (const std::string refusal = SvgRefusal(source, width, height); !refusal.empty()) {
    SDL_SetError("%s", refusal.c_str());
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = width > 0 && height > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  return surface;
}

size_t PixelBytes(const RasterEntryHeader& h) {
  return static_cast<size_t>(h.width) * static_cast<size_t>(h.height) * 4;
}

// An entry as it would be written for this raster of this file.
RasterEntryHeader Expected(uint64_t source, int askedWidth, int askedHeight) {
  RasterEntryHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.layout = kLayout;
  h.rasteriser = RasteriserVersion();
  h.source = source;
  h.askedWidth = askedWidth;
  h.askedHeight = askedHeight;
  return h;
}

// Why a kept entry cannot be used, or empty when it can (its pixels still to be checked).
std::string Problem(const RasterEntryHeader& kept, const RasterEntryHeader& expected, uintmax_t fileBytes) {
  if (std::memcmp(kept.magic, kMagic, sizeof kMagic) != 0) return "it is not a raster";
  if (kept.layout != expected.layout || kept.rasteriser != expected.rasteriser)
    return "another version of the game made it";
  if (kept.source != expected.source || kept.askedWidth != expected.askedWidth ||
      kept.askedHeight != expected.askedHeight)
    return "it holds another raster";
  if (kept.width <= 0 || kept.height <= 0 || !PictureSizeRefusal(kept.width, kept.height).empty() ||
      SDL_BYTESPERPIXEL(kept.format) != 4)
    return "its header is damaged";
  if (fileBytes != sizeof(RasterEntryHeader) + PixelBytes(kept)) return "it is cut short or too long";
  return {};
}

std::string EntryFile(const std::string& directory, const RasterEntryHeader& expected) {
  return fmt::format("{}/{:016x}-{}x{}.raster", directory, expected.source, expected.askedWidth, expected.askedHeight);
}

void Ignored(const std::string& entry, const std::string& why) {
  LogWarning("raster cache: {} is ignored ({}); the art is rasterised again", entry, why);
}

// A kept entry, opened only when it is a regular file: anything else put in its place would
// stall the start (a FIFO waits for a writer for ever) or never end (a device).
class EntryReader {
 public:
  explicit EntryReader(const std::string& entry) : fd_(open(entry.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    struct stat status {};
    if (fd_ >= 0 && fstat(fd_, &status) == 0 && S_ISREG(status.st_mode)) {
      bytes_ = static_cast<uintmax_t>(status.st_size);
    } else if (fd_ >= 0) {
      Ignored(entry, "it is not a file");
      Close();
    }
  }
  ~EntryReader() { Close(); }
  EntryReader(const EntryReader&) = delete;
  EntryReader& operator=(const EntryReader&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  uintmax_t Bytes() const { return bytes_; }
  // False when the file ends (or fails) before `size` bytes.
  bool Read(void* into, size_t size) {
    auto* at = static_cast<char*>(into);
    while (size > 0 && fd_ >= 0) {
      const ssize_t got = read(fd_, at, size);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      at += got;
      size -= static_cast<size_t>(got);
    }
    return size == 0;
  }

 private:
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_;
  uintmax_t bytes_ = 0;
};

// The entry's header when it is there and fits `expected`; a file that is there but does not fit
// is logged.
bool ReadHeader(EntryReader& in, const std::string& entry, const RasterEntryHeader& expected,
                RasterEntryHeader& kept) {
  if (!in.IsOpen()) return false;  // not kept yet
  const std::string problem = in.Read(&kept, sizeof kept) ? Problem(kept, expected, in.Bytes()) : "it is cut short";
  if (problem.empty()) return true;
  Ignored(entry, problem);
  return false;
}

SDL_Surface* ReadEntry(const std::string& entry, const RasterEntryHeader& expected) {
  EntryReader in(entry);
  RasterEntryHeader kept;
  if (!ReadHeader(in, entry, expected, kept)) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kept.width, kept.height, 32, kept.format);
  if (!surface) return nullptr;
  const size_t row = static_cast<size_t>(kept.width) * 4;
  auto* pixels = static_cast<char*>(surface->pixels);
  bool whole = surface->pitch == static_cast<int>(row);
  for (int y = 0; y < kept.height && whole; ++y) whole = in.Read(pixels + static_cast<size_t>(y) * surface->pitch, row);
  if (!whole || Hash(surface->pixels, PixelBytes(kept)) != kept.pixels) {
    Ignored(entry, "its pixels are damaged");
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

struct KeptFile {
  fs::file_time_type time;
  uintmax_t bytes;
  fs::path path;
};

std::vector<KeptFile> FilesIn(const std::string& directory) {
  std::vector<KeptFile> files;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(directory, ec))
    if (item.is_regular_file(ec)) files.push_back({item.last_write_time(ec), item.file_size(ec), item.path()});
  return files;
}

uintmax_t BytesOf(const std::vector<KeptFile>& files) {
  uintmax_t total = 0;
  for (const KeptFile& file : files) total += file.bytes;
  return total;
}

// Removes the oldest files but `kept` until what is left fits well within `maxBytes`; answers
// what is left.
uintmax_t Trim(const std::string& directory, uintmax_t maxBytes, const std::string& kept) {
  std::vector<KeptFile> files = FilesIn(directory);
  uintmax_t total = BytesOf(files);
  std::sort(files.begin(), files.end(), [](const KeptFile& a, const KeptFile& b) { return a.time < b.time; });
  std::error_code ec;
  for (const KeptFile& file : files) {
    if (total <= maxBytes / 4 * 3) break;
    if (file.path != kept && fs::remove(file.path, ec)) total -= file.bytes;
  }
  return total;
}

}  // namespace

SDL_Surface* RasterCache::MadeAndKept(const std::string& entry, const std::string& source,
                                      RasterEntryHeader expected) const {
  SDL_Surface* surface = Rasterised(source, expected.askedWidth, expected.askedHeight);
  if (!surface || unwritable_ || SDL_BYTESPERPIXEL(surface->format->format) != 4 || surface->pitch != surface->w * 4)
    return surface;
  expected.width = surface->w;
  expected.height = surface->h;
  expected.format = surface->format->format;
  expected.pixels = Hash(surface->pixels, PixelBytes(expected));
  std::string bytes(reinterpret_cast<const char*>(&expected), sizeof expected);
  bytes.append(static_cast<const char*>(surface->pixels), PixelBytes(expected));
  if (std::string error; !WriteWholeFile(entry, bytes, error)) {
    LogWarning("raster cache: {}; art is rasterised afresh", error);
    unwritable_ = true;
    return surface;
  }
  keptBytes_ = keptBytes_ ? *keptBytes_ + bytes.size() : BytesOf(FilesIn(directory_));
  if (*keptBytes_ > maxBytes_) keptBytes_ = Trim(directory_, maxBytes_, entry);
  return surface;
}

RasterCache::RasterCache(std::string directory, uintmax_t maxBytes)
    : directory_(std::move(directory)), maxBytes_(maxBytes) {}

std::string RasterCache::DefaultDirectory(std::string_view folder) {
#ifdef __EMSCRIPTEN__
  // The page keeps this folder in the browser's lasting storage (web/pre.js).
  (void)folder;
  return "/rasters";
#else
  // The XDG rules ignore a relative XDG_CACHE_HOME.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return fmt::format("{}/{}", xdg, folder);
  if (const char* home = std::getenv("HOME"); home && home[0] != '\0') return fmt::format("{}/.cache/{}", home, folder);
  return {};
#endif
}

SDL_Surface* RasterCache::Rasterise(const std::string& file, int width, int height, bool keep) const {
  std::string source;
  if (!ReadWhole(file, source)) {
    SDL_SetError("%s cannot be read", file.c_str());
    return nullptr;
  }
  if (directory_.empty()) return Rasterised(source, width, height);
  const RasterEntryHeader expected = Expected(Hash(source.data(), source.size()), width, height);
  const std::string entry = EntryFile(directory_, expected);
  if (SDL_Surface* kept = ReadEntry(entry, expected)) return kept;
  return keep ? MadeAndKept(entry, source, expected) : Rasterised(source, width, height);
}

std::pair<int, int> RasterCache::NaturalSize(const std::string& file) const {
  std::string source;
  if (!ReadWhole(file, source)) return {0, 0};
  if (const auto declared = DeclaredSize(source)) return *declared;
  SDL_Surface* surface = nullptr;
  if (directory_.empty()) {
    surface = Rasterised(source, 0, 0);
  } else {
    const RasterEntryHeader expected = Expected(Hash(source.data(), source.size()), 0, 0);
    const std::string entry = EntryFile(directory_, expected);
    EntryReader in(entry);
    if (RasterEntryHeader kept; ReadHeader(in, entry, expected, kept)) return {kept.width, kept.height};
    surface = MadeAndKept(entry, source, expected);
  }
  const std::pair<int, int> size = surface ? std::pair{surface->w, surface->h} : std::pair{0, 0};
  SDL_FreeSurface(surface);
  return size;
}

}  // namespace fc
