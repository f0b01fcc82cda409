#pragma once
// Mutations of JSON documents for the fuzzers: bytes flipped, pieces cut or repeated, hostile
// tokens dropped in, or one value of the document replaced by something hostile while the rest
// stays well formed. A mutator is fixed by its seed, so a case repeats alone.
#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/core/JsonInput.h"

namespace fc::test {

// A fuzzer's setting from the environment (FLAPCLIMB_FUZZ_SEED, FLAPCLIMB_FUZZ_CASES, ...).
inline uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// Values chosen to hit the edges: numbers past float, 32-bit and 64-bit ranges and past a
// double's (which the JSON library throws for as it parses), the wrong kinds.
inline constexpr const char* kTokens[] = {"1e300",      "-1e300", "4294967305", "18446744073709551615", "-9223372036854775808",
                               "-1",         "0",      "1e-300",     "null",                 "true",
                               "\"\"",       "[]",     "{}",         "\"#zz\"",              "[1e300, 1e300, 1e300]",
                               "1e400",      "-1e400", "0.1e30012",  "18446744073709551616", "\"yes\"",
                               "[1e400, 0]", "{\"x\": -1e400}"};

class Mutator {
  using json = nlohmann::json;

 public:
  Mutator(uint64_t seed, std::string selfPath) : random_(seed), self_(std::move(selfPath)) {}

  std::string Mutate(const std::string& text) {
    switch (Pick(8)) {
      case 0: return Bytes(text);
      case 1: return Splice(text);
      case 2: return Insert(text, kTokens[Pick(std::size(kTokens))]);
      default: return Structured(text);
    }
  }

 private:
  size_t Pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

  std::string Bytes(std::string text) {
    for (size_t n = 1 + Pick(4); n > 0 && !text.empty(); --n) text[Pick(text.size())] = static_cast<char>(Pick(256));
    return text;
  }
  std::string Splice(std::string text) {
    if (text.empty()) return text;
    const size_t at = Pick(text.size()), length = Pick(std::min<size_t>(text.size() - at, 64) + 1);
    if (Pick(2) == 0) return text.erase(at, length);
    return text.insert(Pick(text.size()), text.substr(at, length));
  }
  std::string Insert(std::string text, const std::string& token) { return text.insert(Pick(text.size() + 1), token); }

  // Replaces one value of the document with something hostile, keeping the rest well formed.
  std::string Structured(const std::string& text) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Bytes(text);
    std::vector<json::json_pointer> nodes;
    Collect(doc, json::json_pointer(), nodes);
    json& target = doc[nodes[Pick(nodes.size())]];
    const std::string marker = "\x01mutation\x01";
    std::string replacement;
    switch (Pick(5)) {
      case 0: replacement = kTokens[Pick(std::size(kTokens))]; break;
      case 1: {
        const size_t depth = Pick(2) == 0 ? kMaxJsonDepth + 1 : 100000;
        replacement = std::string(depth, '[') + std::string(depth, ']');
        break;
      }
      case 2: replacement = json(self_).dump(); break;  // a template that includes itself
      case 3: replacement = json(std::string(5000, 'w')).dump(); break;
      default: {
        json many = json::array();
        for (size_t i = 0, n = 1 + Pick(3000); i < n; ++i) many.push_back(target);
        replacement = many.dump();
      }
    }
    target = marker;
    std::string out = doc.dump();
    out.replace(out.find(json(marker).dump()), json(marker).dump().size(), replacement);
    return out;
  }

  static void Collect(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    out.push_back(at);
    if (j.is_object())
      for (auto& [key, value] : j.items()) Collect(value, at / key, out);
    else if (j.is_array())
      for (size_t i = 0; i < j.size(); ++i) Collect(j[i], at / i, out);
  }

  std::mt19937_64 random_;
  std::string self_;
};

}  // namespace fc::test
