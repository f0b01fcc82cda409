// Web requests on the desktop: curl's multi interface, moved on once a frame.
#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/HttpDriver.h"

namespace fc {

namespace {
void GlobalInit() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) LogOnce(LogLevel::Error, "web requests: libcurl could not be initialised");
}

struct CurlTransfer : HttpTransfer {
  CURL* easy = nullptr;
  std::string body;
  char errorText[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<CurlTransfer*>(user);
  const size_t bytes = size * count;
  if (t.body.size() + bytes > t.maxBytes) {
    t.tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t.body.append(data, bytes);
  return bytes;
}

class CurlDriver final : public HttpDriver {
 public:
  CurlDriver() {
    GlobalInit();
    multi_ = curl_multi_init();
  }
  ~CurlDriver() override {
    AbandonAll("shut down");
    if (multi_) curl_multi_cleanup(multi_);
  }
  CurlDriver(const CurlDriver&) = delete;
  CurlDriver& operator=(const CurlDriver&) = delete;

  std::shared_ptr<HttpTransfer> Start(std::string url, float timeout, size_t maxBytes) override;
  void Drive(double unscaledNow) override;
  void Release(HttpTransfer& t) override {
    auto& c = static_cast<CurlTransfer&>(t);
    if (c.easy) Detach(c);
  }
  size_t ActiveCount() const override { return active_.size(); }

 private:
  void AbandonAll(const std::string& why) override;
  void Finish(CurlTransfer& t, CURLcode code);
  void Detach(CurlTransfer& t);

  CURLM* multi_ = nullptr;
  std::vector<std::shared_ptr<CurlTransfer>> active_;
};

std::shared_ptr<HttpTransfer> CurlDriver::Start(std::string url, float timeout, size_t maxBytes) {
  if (!multi_) return FailedTransfer(std::move(url), "web requests are not available");
  auto t = std::make_shared<CurlTransfer>();
  Prepare(*t, std::move(url), timeout, maxBytes);
  t->easy = curl_easy_init();
  if (!t->easy) return FailedTransfer(std::move(t->url), "cannot start a request");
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
  // An answer that says it is too long ends before its body comes.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: other threads run here
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "flapclimb/" FLAPCLIMB_VERSION);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(t->timeout * 1000.0)));
  if (curl_easy_setopt(e, CURLOPT_URL, t->url.c_str()) != CURLE_OK) {
    curl_easy_cleanup(e);
    return FailedTransfer(std::move(t->url), "the address is not valid");
  }
  if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
    curl_easy_cleanup(e);
    return FailedTransfer(std::move(t->url), "cannot start a request");
  }
  active_.push_back(t);
  return t;
}

void CurlDriver::Drive(double unscaledNow) {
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
    Finish(*static_cast<CurlTransfer*>(user), code);
  }
}

void CurlDriver::Finish(CurlTransfer& t, CURLcode code) {
  HttpResult result;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK) {
    result.status = static_cast<int>(status);
    result.body = std::move(t.body);
  } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = TooLargeError(t.maxBytes);
  } else if (code != CURLE_OPERATION_TIMEDOUT) {
    result.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
  }
  Detach(t);
  Complete(t, std::move(result), code == CURLE_OPERATION_TIMEDOUT);
}

void CurlDriver::Detach(CurlTransfer& t) {
  curl_multi_remove_handle(multi_, t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
  std::erase_if(active_, [&](const auto& p) { return p.get() == &t; });
}

void CurlDriver::AbandonAll(const std::string& why) {
  while (!active_.empty()) {
    std::shared_ptr<CurlTransfer> t = active_.back();
    Detach(*t);
    t->result.error = why;
    t->done = true;
  }
}
}  // namespace

std::shared_ptr<HttpDriver> HttpDriver::Create() { return std::make_shared<CurlDriver>(); }

}  // namespace fc
