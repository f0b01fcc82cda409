#pragma once
// The game's content files under assets/data/ are hand-edited lists of entries. Every problem in
// one is a single log line naming the file, the entry and the member, and the caller's default
// stands in for the broken value: a bad edit changes one value, never stops the game.
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

// The entries of a file that holds a JSON array; a file that cannot be read, or holds anything
// else, logs one line and gives none.
std::vector<nlohmann::json> ReadContentList(const std::string& file);
// The object a file of single values holds; a file that cannot be read, or holds anything else,
// logs one line and gives null.
nlohmann::json ReadContentObject(const std::string& file);

class ContentEntry {
 public:
  // `entry` names it in log lines, for instance "character 12".
  ContentEntry(std::string_view file, std::string entry, const nlohmann::json& value);
  // Members nobody asked for are reported, so that a misspelt member does not pass unseen.
  ~ContentEntry();
  ContentEntry(const ContentEntry&) = delete;
  ContentEntry& operator=(const ContentEntry&) = delete;

  // False (after one line) when the entry is not a JSON object; every member then reads as its default.
  bool IsObject() const { return value_.is_object(); }

  int Int(std::string_view member, int fallback, int min, int max);
  float Float(std::string_view member, float fallback, float min, float max);
  // Null: none. Absent counts as a problem, like any other member: the data says none explicitly.
  std::optional<int> OptionalInt(std::string_view member, int min, int max);
  bool Flag(std::string_view member, bool fallback);
  std::string Text(std::string_view member, std::string fallback);
  // Elements outside [min, max] are dropped, each with its line.
  std::vector<int> Ints(std::string_view member, int min, int max);
  // One number per place, at least one and at most `maxCount`. A broken element keeps the
  // fallback's value at its place (or the fallback's last value past its end), so the places after
  // it keep their meaning; a member that is no such list gives the whole fallback.
  std::vector<float> Floats(std::string_view member, const std::vector<float>& fallback, float min, float max,
                            size_t maxCount);
  // The index of the member's text in `choices`; absent or unknown gives `fallback`.
  size_t Choice(std::string_view member, const std::vector<std::string_view>& choices, size_t fallback);
  // Null: none; otherwise one of `choices`.
  std::optional<size_t> OptionalChoice(std::string_view member, const std::vector<std::string_view>& choices);

  // One line about the entry as a whole.
  void Problem(std::string_view text) const;
  // The caller leaves the entry out: its members are not reported as unknown.
  void Ignore() { ignored_ = true; }

 private:
  const nlohmann::json* Find(std::string_view member);
  void Wrong(std::string_view member, std::string_view wanted, const std::string& used) const;

  std::string file_;
  std::string entry_;
  const nlohmann::json& value_;
  std::set<std::string, std::less<>> asked_;
  bool ignored_ = false;
};

}  // namespace fc
