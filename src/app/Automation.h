#pragma once
// The automation protocol: one JSON request per line on standard input, one JSON reply per line
// on standard output, in order. Replies are {"ok":true,...} or {"ok":false,"error":"..."}.
// Each subsystem adds its own commands with Register.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/core/Math.h"

namespace fc {

class Engine;

// A request must answer in a bounded time, since nothing can interrupt it once it runs: "step"
// and "advance" go at most an hour of game time at a time.
inline constexpr uint64_t kMaxStepFrames = 216000;
inline constexpr double kMaxAdvanceSeconds = 3600;

// Thrown by a command handler to answer {"ok":false,"error":message}.
struct AutomationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Automation {
 public:
  // A handler returns the reply's members besides "ok".
  using Handler = std::function<nlohmann::json(Engine&, const nlohmann::json& request)>;

  Automation();
  void Register(std::string command, Handler handler);
  // Answers one request line.
  nlohmann::json Answer(Engine& engine, const std::string& line);
  // Reads requests until "quit", the end of input, or the game asks to quit (its exit button).
  void Run(Engine& engine, std::istream& in, std::ostream& out);
  bool QuitRequested() const { return quit_; }

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
  bool quit_ = false;
};

// Helpers for handlers: a member of the request, or an AutomationError naming it.
const nlohmann::json& Need(const nlohmann::json& request, const char* member);
std::string NeedText(const nlohmann::json& request, const char* member);
nlohmann::json Vec3Json(float x, float y, float z);
// A point [x, y] on the reference canvas (720 x 1280, y down).
Vec2 NeedCanvasPoint(const nlohmann::json& request, const char* member);

}  // namespace fc
