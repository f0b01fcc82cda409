// Web requests in the browser: the page's own fetch machinery stands in for curl behind the
// same HttpClient interface. Built instead of Http.cpp for the browser.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Http.h"

namespace fc {

namespace {
// The documents the game fetches are a few hundred bytes; a runaway answer is cut off here.
constexpr size_t kMaxBodyBytes = 8u << 20;
}  // namespace

struct HttpTransfer {
  std::string url;
  HttpResult result;
  float timeout = 0;
  double deadline = 0;   // on the engine's unscaled clock
  double startedMs = 0;  // on the page's clock
  bool done = false;
  bool timedOut = false;
  bool released = false;  // nobody waits for the answer any more
};

class HttpDriver {
 public:
  HttpDriver() = default;
  ~HttpDriver() { Abandon("shut down"); }
  HttpDriver(const HttpDriver&) = delete;
  HttpDriver& operator=(const HttpDriver&) = delete;

  std::shared_ptr<HttpTransfer> Start(std::string url, float timeout);
  void Drive(double unscaledNow);
  void Release(HttpTransfer& t);
  void Abandon(const std::string& why);
  double Now() const { return now_; }
  size_t ActiveCount() const;

 private:
  static void Answered(emscripten_fetch_t* fetch);
  static void Failed(emscripten_fetch_t* fetch);
  static void Finish(emscripten_fetch_t* fetch, HttpResult result, bool timedOut);

  std::vector<std::shared_ptr<HttpTransfer>> active_;
  double now_ = 0;
  bool shutDown_ = false;
};

namespace {
std::shared_ptr<HttpTransfer> Finished(std::string url, std::string error) {
  auto t = std::make_shared<HttpTransfer>();
  t->url = std::move(url);
  t->result.error = std::move(error);
  t->done = true;
  return t;
}

bool IsWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }
}  // namespace

std::shared_ptr<HttpTransfer> HttpDriver::Start(std::string url, float timeout) {
  if (url.empty()) return Finished(std::move(url), "offline");
  if (shutDown_) return Finished(std::move(url), "web requests are shut down");
  if (!IsWebAddress(url)) return Finished(std::move(url), "the address is not valid");
  auto t = std::make_shared<HttpTransfer>();
  t->url = std::move(url);
  t->timeout = timeout > 0 ? timeout : 0;
  t->deadline = now_ + t->timeout;
  t->startedMs = emscripten_get_now();

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(std::ceil(t->timeout * 1000.0));
  attr.onsuccess = &Answered;
  attr.onerror = &Failed;
  // A fetch cannot be called back once it is under way, so it keeps its transfer alive until it ends
  // whatever happens to the request meanwhile.
  attr.userData = new std::shared_ptr<HttpTransfer>(t);
  if (!emscripten_fetch(&attr, t->url.c_str())) {
    delete static_cast<std::shared_ptr<HttpTransfer>*>(attr.userData);
    return Finished(std::move(t->url), "cannot start a request");
  }
  active_.push_back(t);
  return t;
}

void HttpDriver::Answered(emscripten_fetch_t* fetch) {
  HttpResult result;
  result.status = fetch->status;
  if (fetch->numBytes > kMaxBodyBytes)
    result.error = fmt::format("the answer is larger than {} bytes", kMaxBodyBytes);
  else
    result.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  Finish(fetch, std::move(result), false);
}

void HttpDriver::Failed(emscripten_fetch_t* fetch) {
  HttpResult result;
  // A status means the server answered, only not with success: that is an answer like any other.
  const bool answered = fetch->status > 0 && fetch->status < 600;
  const HttpTransfer& t = **static_cast<std::shared_ptr<HttpTransfer>*>(fetch->userData);
  const bool timedOut = !answered && t.timeout > 0 && emscripten_get_now() - t.startedMs >= t.timeout * 1000.0 - 50;
  if (answered) {
    result.status = fetch->status;
    result.body.assign(fetch->data ? fetch->data : "", fetch->data ? static_cast<size_t>(fetch->numBytes) : 0);
  } else {
    result.error = fetch->statusText[0] ? fetch->statusText : "no answer";
  }
  Finish(fetch, std::move(result), timedOut);
}

void HttpDriver::Finish(emscripten_fetch_t* fetch, HttpResult result, bool timedOut) {
  auto* owner = static_cast<std::shared_ptr<HttpTransfer>*>(fetch->userData);
  HttpTransfer& t = **owner;
  if (!t.released && !t.done) {
    if (timedOut) result.error = fmt::format("no answer within {} s", t.timeout);
    if (!result.error.empty())
      LogWarning("web request {} failed: {}", t.url, result.error);
    else if (!result.ok())
      LogWarning("web request {} answered with status {}", t.url, result.status);
    t.result = std::move(result);
    t.timedOut = timedOut;
    t.done = true;
  }
  t.released = true;
  emscripten_fetch_close(fetch);
  delete owner;
}

void HttpDriver::Drive(double unscaledNow) {
  now_ = unscaledNow;
  std::erase_if(active_, [](const auto& t) { return t->done; });
}

size_t HttpDriver::ActiveCount() const {
  return std::count_if(active_.begin(), active_.end(), [](const auto& t) { return !t->done; });
}

void HttpDriver::Release(HttpTransfer& t) {
  t.released = true;
  std::erase_if(active_, [&](const auto& p) { return p.get() == &t; });
}

void HttpDriver::Abandon(const std::string& why) {
  shutDown_ = true;
  for (const auto& t : active_) {
    if (t->done) continue;
    t->result.error = why;
    t->done = true;
    t->released = true;
  }
  active_.clear();
}

HttpRequest::~HttpRequest() {
  if (transfer_) driver_->Release(*transfer_);
}

bool HttpRequest::IsReady() const {
  return transfer_->done && (!transfer_->timedOut || driver_->Now() >= transfer_->deadline);
}

HttpResult HttpRequest::await_resume() { return std::move(transfer_->result); }

HttpClient::HttpClient() : driver_(std::make_shared<HttpDriver>()) {}
HttpClient::~HttpClient() = default;

HttpRequest HttpClient::Get(std::string url, float timeoutSeconds) {
  return HttpRequest(driver_, driver_->Start(std::move(url), timeoutSeconds));
}

size_t HttpClient::ActiveCount() const { return driver_->ActiveCount(); }

void HttpClient::Drive(double unscaledNow) { driver_->Drive(unscaledNow); }

void HttpClient::BeginFrame(Engine& engine) { Drive(engine.Time().unscaledTime); }

void HttpClient::Shutdown(Engine&) { driver_->Abandon("web requests are shut down"); }

}  // namespace fc
