#pragma once
// Between HttpClient and what moves its requests: curl's multi interface on the desktop
// (CurlHttp.cpp), the page's fetch machinery in the browser (web/BrowserHttp.cpp). Callers of
// HttpClient never need this header.
#include <memory>
#include <string>

#include "platform/services/Http.h"

namespace fc {

// One request as the client side sees it; each backend derives its own with what it needs.
struct HttpTransfer {
  virtual ~HttpTransfer() = default;
  std::string url;
  size_t maxBytes = 0;
  HttpResult result;
  float timeout = 0;
  double deadline = 0;  // on the engine's unscaled clock
  bool done = false;
  bool timedOut = false;
};

class HttpDriver {
 public:
  // The backend this build has.
  static std::shared_ptr<HttpDriver> Create();
  virtual ~HttpDriver() = default;

  // Starts a request for an address HttpClient has checked: a transfer under way, or one that is
  // done already when the request could not start.
  virtual std::shared_ptr<HttpTransfer> Start(std::string url, float timeout, size_t maxBytes) = 0;
  // The same for a POST; a backend that sends none fails it.
  virtual std::shared_ptr<HttpTransfer> StartPost(std::string url, HttpPost post, float timeout, size_t maxBytes);
  virtual void Drive(double unscaledNow) = 0;
  // Nobody waits any more for this transfer, which is still under way.
  virtual void Release(HttpTransfer& t) = 0;
  virtual size_t ActiveCount() const = 0;

  // Ends what is under way with `why`; later requests fail at once.
  void Abandon(const std::string& why) {
    shutDown_ = true;
    AbandonAll(why);
  }
  bool IsShutDown() const { return shutDown_; }
  double Now() const { return now_; }

 protected:
  virtual void AbandonAll(const std::string& why) = 0;
  // Sets the transfer's limits, measured from the last Drive.
  void Prepare(HttpTransfer& t, std::string url, float timeout, size_t maxBytes) const;

  double now_ = 0;

 private:
  bool shutDown_ = false;
};

// A transfer that ended before it started.
std::shared_ptr<HttpTransfer> FailedTransfer(std::string url, std::string error);
std::string TooLargeError(size_t maxBytes);
// Ends `t` with `result`, logging one line for a failure or an error status.
void Complete(HttpTransfer& t, HttpResult result, bool timedOut);

}  // namespace fc
