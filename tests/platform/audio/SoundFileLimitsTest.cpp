// Sound files are measured from their headers before the mixer decodes them: one that would
// decode to more sound than a clip may hold, or at a rate no sound has, is refused.
#include "platform/audio/SoundFileLimits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fc {
namespace {
namespace fs = std::filesystem;

std::string LittleEndian(uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
  return out;
}

// A PCM WAV whose data chunk says `declared` bytes and holds `held` (silence).
std::string Wav(uint32_t rate, int channels, int bits, uint32_t declared, size_t held) {
  const uint32_t block = static_cast<uint32_t>(channels * bits / 8);
  return "RIFF" + LittleEndian(36 + held, 4) + "WAVEfmt " + LittleEndian(16, 4) + LittleEndian(1, 2) +
         LittleEndian(static_cast<uint64_t>(channels), 2) + LittleEndian(rate, 4) + LittleEndian(rate * block, 4) +
         LittleEndian(block, 2) + LittleEndian(static_cast<uint64_t>(bits), 2) + "data" + LittleEndian(declared, 4) +
         std::string(held, '\0');
}

// An Ogg Vorbis stream's first page (its identification header) and a last page whose granule
// position says how many samples the stream holds.
std::string Ogg(uint32_t rate, int channels, uint64_t samples) {
  const std::string id = std::string("\x01vorbis", 7) + LittleEndian(0, 4) + static_cast<char>(channels) +
                         LittleEndian(rate, 4) + std::string(13, '\0');
  auto page = [](uint64_t granule, const std::string& packet) {
    return "OggS" + std::string(2, '\0') + LittleEndian(granule, 8) + std::string(12, '\0') + std::string(1, '\x01') +
           static_cast<char>(packet.size()) + packet;
  };
  return page(0, id) + std::string(1000, 'x') + page(samples, "end");
}

TEST(SoundFileLimitsTest, SoundsAreRefusedByWhatTheirHeadersDeclare) {
  const fs::path file = fs::temp_directory_path() / ("flapclimb-sound-" + std::to_string(getpid()));
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;  // empty: loaded
  } cases[] = {
      {"a short clip", Wav(22050, 1, 16, 4410, 4410), ""},
      {"a clip whose data chunk claims more than the file holds", Wav(44100, 2, 16, 0xffffffff, 1000), ""},
      {"one sample a second, 88 KB of it", Wav(1, 1, 8, 88000, 88000), "1 Hz"},
      {"a million channels' rate", Wav(4000000, 1, 8, 100, 100), "4000000 Hz"},
      {"no channels", Wav(8000, 0, 8, 100, 100), "0 channels"},
      {"longer than a clip may be", Wav(4000, 1, 8, 1300000, 1300000), "325 s"},
      {"no data chunk", Wav(8000, 1, 8, 0, 0).substr(0, 36), "without the format and data"},
      {"a short Vorbis stream", Ogg(44100, 2, 44100 * 3), ""},
      {"an hour of Vorbis", Ogg(44100, 2, 44100ull * 3600), "3600 s"},
      {"Vorbis at 1 Hz", Ogg(1, 1, 100), "1 Hz"},
      {"something else", "ID3\x03 an MP3, say", "neither a WAV nor an OGG"},
      {"empty", "", "neither a WAV nor an OGG"},
  };
  for (const auto& c : cases) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    const std::string refusal = SoundFileRefusal(file.string());
    EXPECT_EQ(refusal.empty(), std::string(c.reason).empty()) << c.what << ": " << refusal;
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.what << ": " << refusal;
  }
  fs::remove(file);
  EXPECT_EQ(SoundFileRefusal(file.string()), "cannot be read");
}

}  // namespace
}  // namespace fc
