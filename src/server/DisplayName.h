#pragma once
// A player's name as the world board shows it: 1 to 16 characters of letters, digits, space,
// '-', '_' and '.', not starting or ending with a space. Anything else could break a row of the
// board or pass for another player's name.
#include <optional>
#include <string>
#include <string_view>

namespace fc::server {

inline constexpr size_t kMaxNameLength = 16;

// Why `name` cannot be shown; nullopt when it can.
std::optional<std::string> DisplayNameProblem(std::string_view name);

}  // namespace fc::server
