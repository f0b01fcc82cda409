/*
 * Does the part of web requests that does not depend on the driver: refusing, timing and finishing
 * them. Get and Post either receive a transfer that has already failed or have the driver start
 * one, and wrap it in an HttpRequest that a sequence polls until it is done. The transfers move on
 * only when Drive is called, which BeginFrame does with the engine's unscaled clock.
 */
#include "platform/services/Http.h"

#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/HttpDriver.h"

namespace fc {

namespace {
bool IsWebAddress(std::string_view url) {
  auto startsWith = [url](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}
}  // namespace

// A timeout of zero or less becomes 0, which curl takes as no limit. The deadline is on the
// engine's clock: started at 100 with a timeout of 20, it is 120.
void HttpDriver::Prepare(HttpTransfer& t, std::string url, float timeout, size_t maxBytes) const {
  t.url = std::move(url);
  t.maxBytes = maxBytes;
  t.timeout = timeout > 0 ? timeout : 0;
  t.deadline = now_ + t.timeout;
}

std::shared_ptr<HttpTransfer> HttpDriver::StartPost(std::string url, HttpPost, float, size_t) {
  return FailedTransfer(std::move(url), "this build sends no web posts");
}

// Done from the start and unknown to any driver, so awaiting it does not suspend and its
// HttpRequest releases nothing.
std::shared_ptr<HttpTransfer> FailedTransfer(std::string url, std::string error) {
  auto t = std::make_shared<HttpTransfer>();
  t->url = std::move(url);
  t->result.error = std::move(error);
  t->done = true;
  return t;
}

std::string TooLargeError(size_t maxBytes) { return fmt::format("the answer is larger than {} bytes", maxBytes); }

// A timeout's text replaces any other error. An answer such as 404 is logged but leaves the error
// empty, so callers can tell it from no answer.
void Complete(HttpTransfer& t, HttpResult result, bool timedOut) {
  if (timedOut) result.error = fmt::format("no answer within {} s", t.timeout);
  if (!result.error.empty())
    LogWarning("web request {} failed: {}", t.url, result.error);
  else if (!result.ok())
    LogWarning("web request {} answered with status {}", t.url, result.status);
  t.result = std::move(result);
  t.timedOut = timedOut;
  t.done = true;
}

HttpRequest::~HttpRequest() {
  // A finished transfer is the backend's no longer; one that never started never was.
  if (transfer_ && !transfer_->done) driver_->Release(*transfer_);
}

// A timed-out transfer is held back until the engine's clock reaches the deadline too: with a
// deadline of 120 and a timeout reported at 105, the sequence waits for 120. Other endings are
// ready at once.
bool HttpRequest::IsReady() const {
  return transfer_->done && (!transfer_->timedOut || driver_->Now() >= transfer_->deadline);
}

// Moves the result out, so it can be taken only once.
HttpResult HttpRequest::await_resume() { return std::move(transfer_->result); }

HttpClient::HttpClient() : driver_(HttpDriver::Create()) {}
HttpClient::~HttpClient() = default;

// Takes the address by reference and moves it only when refusing; on null it is untouched and the
// caller can still pass it on. The empty address is tested first, so being offline logs no
// warning.
std::shared_ptr<HttpTransfer> HttpClient::Refused(std::string& url) const {
  if (url.empty()) return FailedTransfer(std::move(url), "offline");
  if (driver_->IsShutDown()) return FailedTransfer(std::move(url), "web requests are shut down");
  if (!IsWebAddress(url)) {
    LogWarning("web request {} refused: only http and https addresses are fetched", url);
    return FailedTransfer(std::move(url), "not an http or https address");
  }
  return nullptr;
}

HttpRequest HttpClient::Get(std::string url, float timeoutSeconds, size_t maxBytes) {
  if (auto refused = Refused(url)) return HttpRequest(driver_, std::move(refused));
  return HttpRequest(driver_, driver_->Start(std::move(url), timeoutSeconds, maxBytes));
}

HttpRequest HttpClient::Post(std::string url, HttpPost post, float timeoutSeconds, size_t maxBytes) {
  if (auto refused = Refused(url)) return HttpRequest(driver_, std::move(refused));
  return HttpRequest(driver_, driver_->StartPost(std::move(url), std::move(post), timeoutSeconds, maxBytes));
}

size_t HttpClient::ActiveCount() const { return driver_->ActiveCount(); }

void HttpClient::Drive(double unscaledNow) { driver_->Drive(unscaledNow); }

void HttpClient::BeginFrame(Engine& engine) { Drive(engine.Time().unscaledTime); }

// Each HttpRequest shares ownership of the driver, so one still held by a sequence can be
// destroyed after the client is gone.
void HttpClient::Shutdown(Engine&) { driver_->Abandon("web requests are shut down"); }

}  // namespace fc
