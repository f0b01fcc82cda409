/*
 * Decides from a few header bytes, without decoding any audio, whether a sound file is within the
 * limits on rate, channels and length. The entry point reads the file size and the first twelve
 * bytes, then hands the open stream to the WAV or the OGG reader. Each reader works out rate,
 * channels and seconds its own way, and both end in the same bounds check. An empty string means
 * accepted; any other text is the reason for refusal.
 */
#include "platform/audio/SoundFileLimits.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace fc {
namespace {

// Starts at the highest byte and shifts down to the first: 0x44, 0xAC gives 0xAC44, or 44100. A
// count above 8 would overflow the result.
uint64_t LittleEndian(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// Rate is tested first, so a caller that cannot compute a length for rate 0 may pass 0 seconds.
// The limits themselves are accepted: exactly 300 s passes.
std::string Bounded(int rate, int channels, double seconds) {
  if (rate < kMinSoundRate || rate > kMaxSoundRate)
    return fmt::format("a sound at {} Hz is refused (from {} to {} Hz)", rate, kMinSoundRate, kMaxSoundRate);
  if (channels < 1 || channels > kMaxSoundChannels)
    return fmt::format("a sound of {} channels is refused (1 to {})", channels, kMaxSoundChannels);
  if (seconds > kMaxSoundSeconds)
    return fmt::format("a sound of {:.0f} s is refused (at most {:.0f} s)", seconds, kMaxSoundSeconds);
  return {};
}

// RIFF/WAVE: the "fmt " chunk says how a second of sound is stored, the "data" chunk how many
// bytes there are (at most what the file holds, whatever its size field says).
std::string WavRefusal(std::ifstream& in, uint64_t fileBytes) {
  int rate = 0, channels = 0, bits = 0;
  unsigned char chunk[8];
  // Skips "RIFF", the size field and "WAVE"; the chunks start here.
  in.seekg(12);
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    const uint64_t size = LittleEndian(chunk + 4, 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char format[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(format), 16)) break;
      channels = static_cast<int>(LittleEndian(format + 2, 2));
      // Clamped before the cast so that a huge rate stays positive and is refused as too high.
      rate = static_cast<int>(std::min<uint64_t>(LittleEndian(format + 4, 4), INT32_MAX));
      bits = static_cast<int>(LittleEndian(format + 14, 2));
      // Chunks are padded to even length: a size of 17 skips the 1 byte left over plus 1 of
      // padding.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (rate == 0) break;
      if (bits < 8 || bits > 64) return fmt::format("a WAV of {} bits a sample is refused", bits);
      const uint64_t bytes = std::min<uint64_t>(size, fileBytes - static_cast<uint64_t>(in.tellg()));
      // Samples occupy whole bytes, so 12 bits count as 2. With bits at least 8, rate nonzero and
      // channels raised to at least 1, the divisor is never zero; Bounded still sees the real
      // channel count.
      const double perSecond = double(rate) * std::max(channels, 1) * ((bits + 7) / 8);
      return Bounded(rate, channels, double(bytes) / perSecond);
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
  }
  return "a WAV without the format and data it must hold";
}

// Ogg Vorbis: the first page's identification header gives the rate and channels, the last
// page's granule position the samples of the whole stream.
std::string OggRefusal(std::ifstream& in, uint64_t fileBytes) {
  // Page header, the longest possible segment table, and the first 16 bytes of the identification
  // header. The segment count is one byte, so the second read always fits.
  unsigned char page[27 + 255 + 16];
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(page), 27)) return "an OGG file cut short";
  const int segments = page[26];
  if (!in.read(reinterpret_cast<char*>(page + 27), segments + 16)) return "an OGG file cut short";
  const unsigned char* id = page + 27 + segments;
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return "an OGG file that is not Vorbis";
  const int channels = id[11];
  const int rate = static_cast<int>(std::min<uint64_t>(LittleEndian(id + 12, 4), INT32_MAX));
  // An Ogg page is always shorter than 64 KiB, so this tail is long enough to hold the start of
  // the last one.
  const uint64_t tail = std::min<uint64_t>(fileBytes, 65536);
  std::vector<char> end(tail);
  in.seekg(static_cast<std::streamoff>(fileBytes - tail));
  if (!in.read(end.data(), static_cast<std::streamsize>(tail))) return "an OGG file cut short";
  const std::string_view text(end.data(), end.size());
  const size_t last = text.rfind("OggS");
  if (last == std::string_view::npos || last + 14 > text.size()) return "an OGG file without an end";
  // The granule position is 8 bytes at offset 6 of the page, hence the check for 14 bytes above. A
  // value of -1 means that no packet ends on the page.
  const auto granule = static_cast<int64_t>(LittleEndian(reinterpret_cast<const unsigned char*>(text.data()) + last + 6, 8));
  if (granule < 0) return "an OGG file without an end";
  return Bounded(rate, channels, rate > 0 ? double(granule) / rate : 0);
}

}  // namespace

std::string SoundFileRefusal(const std::string& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return "cannot be read";
  // Opened at the end, so the position is the file size.
  const auto fileBytes = static_cast<uint64_t>(in.tellg());
  char magic[12] = {};
  in.seekg(0);
  in.read(magic, sizeof magic);
  // A file under 12 bytes fails the read, so neither format matches.
  if (in && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
    return WavRefusal(in, fileBytes);
  if (in && std::memcmp(magic, "OggS", 4) == 0) return OggRefusal(in, fileBytes);
  return "neither a WAV nor an OGG file";
}

}  // namespace fc
