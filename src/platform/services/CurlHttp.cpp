// Web requests on the desktop: curl's multi interface, moved on once a frame.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/services/CurlLibrary.h"
#include "platform/services/HttpDriver.h"

namespace fc {

namespace {

// Curl holds raw pointers into this object (the user data, errorText and the bytes of sent), so it
// must stay at one address and alive until Detach has freed the easy handle. The shared pointer in
// active_ sees to that.
struct CurlTransfer : HttpTransfer {
  CURL* easy = nullptr;
  std::string body;
  std::string sent;  // a POST's body, which curl reads from here while it sends
  curl_slist* headers = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;
};

// Curl hands over the body piece by piece, and a return value smaller than the piece makes it
// stop. The limit is tested before the append, so body never grows past maxBytes: with a limit of
// 65536 and 60000 bytes held, a piece of 5536 still fits and one of 5537 ends the transfer.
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
  CurlDriver() = default;
  // The easy handles have to leave the multi handle before it is cleaned up, so the transfers are
  // abandoned first. A non-null multi_ implies a loaded curl_.
  ~CurlDriver() override {
    AbandonAll("shut down");
    if (multi_) curl_->multi_cleanup(multi_);
  }
  CurlDriver(const CurlDriver&) = delete;
  CurlDriver& operator=(const CurlDriver&) = delete;

  std::shared_ptr<HttpTransfer> Start(std::string url, float timeout, size_t maxBytes) override {
    return Begin(std::move(url), nullptr, timeout, maxBytes);
  }
  std::shared_ptr<HttpTransfer> StartPost(std::string url, HttpPost post, float timeout, size_t maxBytes) override {
    return Begin(std::move(url), &post, timeout, maxBytes);
  }
  void Drive(double unscaledNow) override;
  // The cast holds only for transfers made by Begin. A FailedTransfer is a plain HttpTransfer, but
  // it is done from the start and HttpRequest releases only unfinished ones. After Detach easy is
  // null, which makes a second release harmless.
  void Release(HttpTransfer& t) override {
    auto& c = static_cast<CurlTransfer&>(t);
    if (c.easy) Detach(c);
  }
  size_t ActiveCount() const override { return active_.size(); }

 private:
  void AbandonAll(const std::string& why) override;
  // A GET, or a POST of `post`.
  std::shared_ptr<HttpTransfer> Begin(std::string url, HttpPost* post, float timeout, size_t maxBytes);
  // Loads curl and makes the multi handle on the first request; false when there is none.
  bool Ready();
  void Finish(CurlTransfer& t, CURLcode code);
  void Detach(CurlTransfer& t);

  const CurlLibrary* curl_ = nullptr;
  bool tried_ = false;
  CURLM* multi_ = nullptr;
  // Transfers that are inside the multi handle; Begin adds them and Detach takes them out.
  std::vector<std::shared_ptr<CurlTransfer>> active_;
};

// The flag is set before the attempt, so a failed load is not tried again: every later request
// fails at once.
bool CurlDriver::Ready() {
  if (!std::exchange(tried_, true)) {
    curl_ = LoadCurl();
    multi_ = curl_ ? curl_->multi_init() : nullptr;
  }
  return multi_ != nullptr;
}

// Builds one easy handle and hands it to the multi handle; nothing is sent until a later Drive.
// Each failure on the way comes back as a finished transfer, never as null, so the caller can
// await it like any other.
std::shared_ptr<HttpTransfer> CurlDriver::Begin(std::string url, HttpPost* post, float timeout, size_t maxBytes) {
  if (!Ready()) return FailedTransfer(std::move(url), "web requests are not available");
  auto t = std::make_shared<CurlTransfer>();
  Prepare(*t, std::move(url), timeout, maxBytes);
  t->easy = curl_->easy_init();
  if (!t->easy) return FailedTransfer(std::move(t->url), "cannot start a request");
  CURL* e = t->easy;
  const auto set = curl_->easy_setopt;
  set(e, CURLOPT_PRIVATE, t.get());
  set(e, CURLOPT_ERRORBUFFER, t->errorText);
  set(e, CURLOPT_WRITEFUNCTION, &Receive);
  set(e, CURLOPT_WRITEDATA, t.get());
  if (post) {
    // Curl does not copy the data given as CURLOPT_POSTFIELDS, so the body moves into the transfer
    // before its address is taken.
    t->sent = std::move(post->body);
    for (const std::string& header : post->headers) t->headers = curl_->slist_append(t->headers, header.c_str());
    set(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->sent.size()));
    set(e, CURLOPT_POSTFIELDS, t->sent.c_str());
    set(e, CURLOPT_HTTPHEADER, t->headers);
  } else {
    set(e, CURLOPT_HTTPGET, 1L);
  }
  set(e, CURLOPT_PROTOCOLS_STR, "http,https");
  set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(e, CURLOPT_FOLLOWLOCATION, 1L);
  set(e, CURLOPT_MAXREDIRS, 5L);
  // An answer that says it is too long ends before its body comes.
  set(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  set(e, CURLOPT_SSL_VERIFYPEER, 1L);
  set(e, CURLOPT_SSL_VERIFYHOST, 2L);
  set(e, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: other threads run here
  set(e, CURLOPT_ACCEPT_ENCODING, "");
  set(e, CURLOPT_USERAGENT, "flapclimb/" FLAPCLIMB_VERSION);
  set(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(t->timeout * 1000.0)));
  // Up to multi_add_handle the transfer is in neither multi_ nor active_, so the failure paths
  // free the handle and the header list themselves instead of calling Detach.
  if (set(e, CURLOPT_URL, t->url.c_str()) != CURLE_OK) {
    curl_->easy_cleanup(e);
    curl_->slist_free_all(t->headers);
    return FailedTransfer(std::move(t->url), "the address is not valid");
  }
  if (curl_->multi_add_handle(multi_, e) != CURLM_OK) {
    curl_->easy_cleanup(e);
    curl_->slist_free_all(t->headers);
    return FailedTransfer(std::move(t->url), "cannot start a request");
  }
  // This reference keeps the pointers given to curl valid while the transfer runs.
  active_.push_back(t);
  return t;
}

// The clock moves on even with nothing active, because Prepare counts the next request's deadline
// from now_. multi_perform does only the work that is possible now and does not wait for the
// network.
void CurlDriver::Drive(double unscaledNow) {
  now_ = unscaledNow;
  if (active_.empty()) return;
  int running = 0;
  curl_->multi_perform(multi_, &running);
  int left = 0;
  // Several transfers can end in one frame, so the queue is read until it is empty.
  while (CURLMsg* msg = curl_->multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* user = nullptr;
    // Gives back the transfer that Begin stored as CURLOPT_PRIVATE.
    curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &user);
    // Finish detaches the handle, which ends the life of `msg`: keep what is needed first.
    const CURLcode code = msg->data.result;
    Finish(*static_cast<CurlTransfer*>(user), code);
  }
}

// Turns curl's outcome into a result. A failed transfer keeps status 0 and an empty body, even
// when part of an answer had come. A timeout leaves the error empty here, since Complete writes
// that text.
void CurlDriver::Finish(CurlTransfer& t, CURLcode code) {
  HttpResult result;
  long status = 0;
  curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK) {
    result.status = static_cast<int>(status);
    // Two ways to be too long: Receive counted past the limit, which curl reports as a write
    // error, or the answer announced its length and curl refused it.
    result.body = std::move(t.body);
  } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = TooLargeError(t.maxBytes);
  } else if (code != CURLE_OPERATION_TIMEDOUT) {
    result.error = t.errorText[0] ? t.errorText : curl_->easy_strerror(code);
  }
  // The status and error text are read above because Detach frees the handle. It also drops the
  // reference in active_; the HttpRequest still holds its own, so t is alive for Complete.
  Detach(t);
  Complete(t, std::move(result), code == CURLE_OPERATION_TIMEDOUT);
}

// Curl wants a handle removed from the multi handle before its cleanup, and the header list kept
// until the handle is done with it. The erase comes last because it may drop the last reference to
// t.
void CurlDriver::Detach(CurlTransfer& t) {
  curl_->multi_remove_handle(multi_, t.easy);
  curl_->easy_cleanup(t.easy);
  curl_->slist_free_all(t.headers);
  t.easy = nullptr;
  t.headers = nullptr;
  std::erase_if(active_, [&](const auto& p) { return p.get() == &t; });
}

// Ends the transfers without Complete, so nothing is logged and a partly received body is not
// delivered.
void CurlDriver::AbandonAll(const std::string& why) {
  while (!active_.empty()) {
    // A copy, not a reference: Detach erases the entry from active_, and the result is written
    // after that.
    std::shared_ptr<CurlTransfer> t = active_.back();
    Detach(*t);
    t->result.error = why;
    t->done = true;
  }
}
}  // namespace

std::shared_ptr<HttpDriver> HttpDriver::Create() { return std::make_shared<CurlDriver>(); }

}  // namespace fc
