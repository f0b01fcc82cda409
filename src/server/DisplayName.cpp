/*
 * Tests a proposed name against one rule after another and returns the text of the first rule it
 * breaks.
 */
#include "server/DisplayName.h"

#include <fmt/format.h>

namespace fc::server {
namespace {
bool Allowed(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
         c == '_' || c == '.';
}
}  // namespace

std::optional<std::string> DisplayNameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxNameLength) return fmt::format("the name is longer than {} characters", kMaxNameLength);
  for (const char c : name)
    if (!Allowed(c)) return "the name may hold only letters A-Z and a-z, digits, space, '-', '_' and '.'";
  // front() and back() need at least one character, so the test for an empty name must come before
  // this.
  if (name.front() == ' ' || name.back() == ' ') return "the name starts or ends with a space";
  return std::nullopt;
}

}  // namespace fc::server
