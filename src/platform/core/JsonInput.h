#pragma once
// JSON that comes from outside (asset files, fetched documents, protocol lines). The library
// walks a value recursively when it copies, compares or prints it, so a hostile document nested
// a hundred thousand levels deep would exhaust the stack long after it was parsed: such a
// document is refused here, before it becomes a value. Error messages quote only the start of a
// value, since a whole document is no help in a log line. Numbers are taken only within the
// range of what they become: a float must stay finite, a whole number must not wrap.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace fc {

// Far beyond any scene (the deepest nests 16 levels), far below what the stack bears.
inline constexpr size_t kMaxJsonDepth = 100;
inline constexpr size_t kMaxQuoteLength = 80;

// The document, or a discarded value with the reason in `error` ("not valid JSON (...)" or a
// nesting deeper than kMaxJsonDepth).
nlohmann::json ParseJson(std::string_view text, std::string* error = nullptr);
// The same for a whole file; "missing file" or "cannot be read" when it cannot be read.
nlohmann::json ParseJsonFile(const std::string& path, std::string* error = nullptr);

// The member `key` of `object`; null when `object` is not an object or has no such member. Unlike
// the library's value(key, default), it never throws for a member of another kind, so a lookup
// in a document from outside cannot abort the game.
const nlohmann::json& MemberOf(const nlohmann::json& object, std::string_view key);

// The number in `j` when it is one and lies within [min, max]; nullopt otherwise.
std::optional<double> NumberIn(const nlohmann::json& j, double min, double max);
// The whole number in `j` when it is one and lies within [min, max]. Whole numbers beyond the
// signed 64-bit range (the library keeps them unsigned) are refused, never read as negative.
std::optional<int64_t> WholeNumberIn(const nlohmann::json& j, int64_t min, int64_t max);

// A value as compact JSON, cut to kMaxQuoteLength characters with "..." when longer.
std::string QuoteJson(const nlohmann::json& value);

}  // namespace fc
