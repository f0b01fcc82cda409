#pragma once
// Files the game writes whole or not at all: the text goes to a temporary file beside the target,
// which then takes its place, so a crash or a full disk leaves the old file as it was.
#include <string>

namespace fc {

// False with the reason in `error` when the file could not be written; the old one is kept then.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace fc
