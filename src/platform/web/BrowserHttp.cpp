// Web requests in the browser: the page's own fetch machinery stands in for curl behind the
// same HttpClient interface. Built instead of CurlHttp.cpp for the browser.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/services/HttpDriver.h"

namespace fc {

namespace {
struct FetchTransfer : HttpTransfer {
  double startedMs = 0;   // on the page's clock
  bool released = false;  // nobody waits for the answer any more
};

class FetchDriver final : public HttpDriver {
 public:
  FetchDriver() = default;
  ~FetchDriver() override { AbandonAll("shut down"); }
  FetchDriver(const FetchDriver&) = delete;
  FetchDriver& operator=(const FetchDriver&) = delete;

  std::shared_ptr<HttpTransfer> Start(std::string url, float timeout, size_t maxBytes) override;
  void Drive(double unscaledNow) override {
    now_ = unscaledNow;
    std::erase_if(active_, [](const auto& t) { return t->done; });
  }
  void Release(HttpTransfer& t) override {
    static_cast<FetchTransfer&>(t).released = true;
    std::erase_if(active_, [&](const auto& p) { return p.get() == &t; });
  }
  size_t ActiveCount() const override {
    return std::count_if(active_.begin(), active_.end(), [](const auto& t) { return !t->done; });
  }

 private:
  void AbandonAll(const std::string& why) override;
  static void Answered(emscripten_fetch_t* fetch);
  static void Failed(emscripten_fetch_t* fetch);
  static void Finish(emscripten_fetch_t* fetch, HttpResult result, bool timedOut);

  std::vector<std::shared_ptr<FetchTransfer>> active_;
};

std::shared_ptr<HttpTransfer> FetchDriver::Start(std::string url, float timeout, size_t maxBytes) {
  auto t = std::make_shared<FetchTransfer>();
  Prepare(*t, std::move(url), timeout, maxBytes);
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
  attr.userData = new std::shared_ptr<FetchTransfer>(t);
  if (!emscripten_fetch(&attr, t->url.c_str())) {
    delete static_cast<std::shared_ptr<FetchTransfer>*>(attr.userData);
    return FailedTransfer(std::move(t->url), "cannot start a request");
  }
  active_.push_back(t);
  return t;
}

void FetchDriver::Answered(emscripten_fetch_t* fetch) {
  const FetchTransfer& t = **static_cast<std::shared_ptr<FetchTransfer>*>(fetch->userData);
  HttpResult result;
  result.status = fetch->status;
  if (fetch->numBytes > t.maxBytes)
    result.error = TooLargeError(t.maxBytes);
  else
    result.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  Finish(fetch, std::move(result), false);
}

void FetchDriver::Failed(emscripten_fetch_t* fetch) {
  HttpResult result;
  // A status means the server answered, only not with success: that is an answer like any other.
  const bool answered = fetch->status > 0 && fetch->status < 600;
  const FetchTransfer& t = **static_cast<std::shared_ptr<FetchTransfer>*>(fetch->userData);
  const bool timedOut = !answered && t.timeout > 0 && emscripten_get_now() - t.startedMs >= t.timeout * 1000.0 - 50;
  if (answered) {
    result.status = fetch->status;
    const size_t bytes = fetch->data ? static_cast<size_t>(fetch->numBytes) : 0;
    if (bytes > t.maxBytes)
      result.error = TooLargeError(t.maxBytes);
    else
      result.body.assign(fetch->data ? fetch->data : "", bytes);
  } else {
    result.error = fetch->statusText[0] ? fetch->statusText : "no answer";
  }
  Finish(fetch, std::move(result), timedOut);
}

void FetchDriver::Finish(emscripten_fetch_t* fetch, HttpResult result, bool timedOut) {
  auto* owner = static_cast<std::shared_ptr<FetchTransfer>*>(fetch->userData);
  FetchTransfer& t = **owner;
  if (!t.released && !t.done) Complete(t, std::move(result), timedOut);
  t.released = true;
  emscripten_fetch_close(fetch);
  delete owner;
}

void FetchDriver::AbandonAll(const std::string& why) {
  for (const auto& t : active_) {
    if (t->done) continue;
    t->result.error = why;
    t->done = true;
    t->released = true;
  }
  active_.clear();
}
}  // namespace

std::shared_ptr<HttpDriver> HttpDriver::Create() { return std::make_shared<FetchDriver>(); }

}  // namespace fc
