#pragma once
// Player tokens: random from the operating system, shown to the player once, kept only as their
// SHA-256. The same digest names a replay, so that one replay counts once.
#include <string>
#include <string_view>

namespace fc::server {

// 32 random bytes as 64 hexadecimal digits. Throws std::runtime_error when the system has none.
std::string NewToken();
// 64 hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace fc::server
