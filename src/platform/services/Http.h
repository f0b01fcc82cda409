#pragma once
// Web requests (GET), driven once a frame by curl's multi interface and awaited inside timed
// sequences:
//
//   Sequence Fetch() {
//     HttpResult r = co_await GetEngine().GetService<HttpClient>()->Get(url, 20);
//     if (r.ok()) ...
//   }
//
// No request ever blocks a frame. The awaited object owns its request: a sequence stopped early,
// or whose object is removed, releases it at once. An empty address means offline: the result
// comes at once with the error "offline"; an address that is not http or https, and a redirect
// to one, fails. Certificates are verified. An answer longer than the request's limit fails
// rather than filling memory.
//
// The timeout counts real time and the engine's unscaled time both: a request ends with a
// timeout once both have passed, so a run stepped faster than real time (automation, tests)
// does not lose answers, and a slow frame rate does not cut requests short.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/core/Service.h"

namespace fc {

struct HttpResult {
  int status = 0;     // the HTTP status; 0 when there was no answer
  std::string body;
  std::string error;  // a network error, a timeout, "offline"; empty when an answer came
  // A redirection that reaches here was not followed (a 301 without Location, say): no answer.
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// What a POST sends: its body and extra header lines ("Authorization: Bearer ...").
struct HttpPost {
  std::string body;
  std::vector<std::string> headers;
};

struct HttpTransfer;
class HttpDriver;

// The awaitable of one request; it cannot be copied or moved, only awaited where it was made.
class HttpRequest : public PolledWait {
 public:
  ~HttpRequest() override;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool IsReady() const override;
  bool await_ready() const noexcept { return IsReady(); }
  HttpResult await_resume();

 private:
  friend class HttpClient;
  HttpRequest(std::shared_ptr<HttpDriver> driver, std::shared_ptr<HttpTransfer> transfer)
      : driver_(std::move(driver)), transfer_(std::move(transfer)) {}
  std::shared_ptr<HttpDriver> driver_;
  std::shared_ptr<HttpTransfer> transfer_;
};

class HttpClient : public Service {
 public:
  HttpClient();
  ~HttpClient() override;

  // The documents the game fetches are a few hundred bytes.
  static constexpr size_t kDefaultMaxBytes = 64u << 10;

  // Starts a GET. `timeoutSeconds` <= 0: no limit (the request lasts until it is answered or
  // released). A body of more than `maxBytes` ends the request with an error.
  HttpRequest Get(std::string url, float timeoutSeconds, size_t maxBytes = kDefaultMaxBytes);
  // Starts a POST of `post`, with the same limits and the same answers as Get.
  HttpRequest Post(std::string url, HttpPost post, float timeoutSeconds, size_t maxBytes = kDefaultMaxBytes);
  // Requests under way.
  size_t ActiveCount() const;

  // Moves the transfers on, with `unscaledNow` the engine's unscaled clock.
  void Drive(double unscaledNow);
  void BeginFrame(Engine& engine) override;
  // Abandons what is under way; later requests fail at once.
  void Shutdown(Engine&) override;

 private:
  // A request that fails before it starts (offline, shut down, not a web address); null when it may start.
  std::shared_ptr<HttpTransfer> Refused(std::string& url) const;

  std::shared_ptr<HttpDriver> driver_;
};

}  // namespace fc
