#include "platform/services/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fc {

namespace {
// The documents the game fetches are a few hundred bytes; a runaway answer is cut off here.
constexpr size_t kMaxBodyBytes = 8u << 20;

void GlobalInit() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) LogOnce(LogLevel::Error, "web requests: libcurl could not be initialised");
}
}  // namespace

struct HttpTransfer {
  CURL* easy = nullptr;
  std::string url;
  std::string body;
  char errorText[CURL_ERROR_SIZE] = {};
  HttpResult result;
  float timeout = 0;
  double deadline = 0;  // on the engine's unscaled clock
  bool done = false;
  bool timedOut = false;
  bool tooLarge = false;
};

class HttpDriver {
 public:
  HttpDriver() {
    GlobalInit();
    multi_ = curl_multi_init();
  }
  ~HttpDriver() {
    Abandon("shut down");
    if (multi_) curl_multi_cleanup(multi_);
  }
  HttpDriver(const HttpDriver&) = delete;
  HttpDriver& operator=(const HttpDriver&) = delete;

  std::shared_ptr<HttpTransfer> Start(std::string url, float timeout);
  void Drive(double unscaledNow);
  void Release(HttpTransfer& t);
  void Abandon(const std::string& why);
  double Now() const { return now_; }
  size_t ActiveCount() const { return active_.size(); }

 private:
  void Finish(HttpTransfer& t, CURLcode code);
  void Detach(HttpTransfer& t);

  CURLM* multi_ = nullptr;
  std::vector<std::shared_ptr<HttpTransfer>> active_;
  double now_ = 0;
  bool shutDown_ = false;
};

namespace {
size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<HttpTransfer*>(user);
  const size_t bytes = size * count;
  if (t.body.size() + bytes > kMaxBodyBytes) {
    t.tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t.body.append(data, bytes);
  return bytes;
}

std::shared_ptr<HttpTransfer> Finished(std::string url, std::string error) {
  auto t = std::make_shared<HttpTransfer>();
  t->url = std::move(url);
  t->result.error = std::move(error);
  t->done = true;
  return t;
}
}  // namespace

std::shared_ptr<HttpTransfer> HttpDriver::Start(std::string url, float timeout) {
  if (url.empty()) return Finished(std::move(url), "offline");
  if (shutDown_ || !multi_) return Finished(std::move(url), "web requests are shut down");
  auto t = std::make_shared<HttpTransfer>();
  t->url = std::move(url);
  t->timeout = timeout > 0 ? timeout : 0;
  t->deadline = now_ + t->timeout;
  t->easy = curl_easy_init();
  if (!t->easy) return Finished(std::move(t->url), "cannot start a request");
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Receive);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: other threads run here
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "flapclimb/" FLAPCLIMB_VERSION);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(t->timeout * 1000.0)));
  if (curl_easy_setopt(e, CURLOPT_URL, t->url.c_str()) != CURLE_OK) {
    curl_easy_cleanup(e);
    return Finished(std::move(t->url), "the address is not valid");
  }
  if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
    curl_easy_cleanup(e);
    return Finished(std::move(t->url), "cannot start a request");
  }
  active_.push_back(t);
  return t;
}

void HttpDriver::Drive(double unscaledNow) {
  now_ = unscaledNow;
  if (active_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* user = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &user);
    // Finish detaches the handle, which ends the life of `msg`: keep what is needed first.
    const CURLcode code = msg->data.result;
    Finish(*static_cast<HttpTransfer*>(user), code);
  }
}

void HttpDriver::Finish(HttpTransfer& t, CURLcode code) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK) {
    t.result.status = static_cast<int>(status);
    t.result.body = std::move(t.body);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    t.timedOut = true;
    t.result.error = fmt::format("no answer within {} s", t.timeout);
  } else if (t.tooLarge) {
    t.result.error = fmt::format("the answer is larger than {} bytes", kMaxBodyBytes);
  } else {
    t.result.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
  }
  if (!t.result.error.empty())
    LogWarning("web request {} failed: {}", t.url, t.result.error);
  else if (!t.result.ok())
    LogWarning("web request {} answered with status {}", t.url, t.result.status);
  Detach(t);
  t.done = true;
}

void HttpDriver::Detach(HttpTransfer& t) {
  curl_multi_remove_handle(multi_, t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
  std::erase_if(active_, [&](const auto& p) { return p.get() == &t; });
}

void HttpDriver::Release(HttpTransfer& t) {
  if (t.easy) Detach(t);
}

void HttpDriver::Abandon(const std::string& why) {
  shutDown_ = true;
  while (!active_.empty()) {
    std::shared_ptr<HttpTransfer> t = active_.back();
    Detach(*t);
    t->result.error = why;
    t->done = true;
  }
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
