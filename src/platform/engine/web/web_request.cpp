/*
 * Turns Get and PostForm calls into transfers for the worker thread and brings the answers back to
 * the main thread. Start builds a request and a transfer that points back to it only weakly, then
 * submits the transfer. DeliverFinished later takes the finished transfers and lets Finish move
 * status, body and error into each request still waiting. While a transfer runs, the two sides
 * share only its atomics; once Finish or Abort has dropped it, the request answers from its own
 * fields.
 */
#include "platform/engine/web/web_request.h"

#include <curl/curl.h>

#include <cmath>

#include "core/settings.h"
#include "platform/engine/app.h"
#include "platform/engine/web/web_worker.h"

namespace engine {
namespace {

std::string Escape(const std::string& text) {
  char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
  if (escaped == nullptr) throw std::bad_alloc();
  std::string out(escaped);
  curl_free(escaped);
  return out;
}

std::string EncodeForm(const WebForm& form) {
  std::string body;
  for (const auto& [name, value] : form) {
    if (!body.empty()) body += '&';
    // Both parts are escaped so that a '&' or '=' inside them cannot split a field: a = "1 2" and
    // b = "&" become "a=1%202&b=%26".
    body += Escape(name) + '=' + Escape(value);
  }
  return body;
}

// Finished results are handed over in the input phase of every frame. The subscription goes
// away with the engine's state on App::Reset; the token tells that it has to be made again.
void EnsureDelivery() {
  static std::weak_ptr<int> subscribed;
  if (!subscribed.expired()) return;
  // After this function returns only the subscribed callback holds the token, so the weak pointer
  // expires exactly when that callback is destroyed.
  auto token = std::make_shared<int>(0);
  subscribed = token;
  App::InputPhase().Add([token] { WebRequest::DeliverFinished(); });
}

}  // namespace

WebRequest::WebRequest(Key, std::string url) : PendingOperation("web request " + url), url_(std::move(url)) {}

WebRequest::~WebRequest() {
  // The worker still holds the transfer, so this only raises the flag that its progress callback
  // looks at.
  if (transfer_) transfer_->aborted.store(true);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, float timeoutSeconds, std::uint64_t maxBytes) {
  WebRequestOptions options;
  options.timeoutSeconds = timeoutSeconds;
  options.maxBytes = maxBytes;
  return Start(std::move(url), {}, false, options);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, const WebRequestOptions& options) {
  return Start(std::move(url), {}, false, options);
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, const WebForm& form, float timeoutSeconds,
                                                 std::uint64_t maxBytes) {
  WebRequestOptions options;
  options.timeoutSeconds = timeoutSeconds;
  options.maxBytes = maxBytes;
  return Start(std::move(url), EncodeForm(form), true, options);
}

std::shared_ptr<WebRequest> WebRequest::Start(std::string url, std::string postFields, bool post,
                                              const WebRequestOptions& options) {
  const float timeoutSeconds = options.timeoutSeconds;
  auto request = std::make_shared<WebRequest>(Key{}, url);
  auto transfer = std::make_shared<detail::WebTransfer>();
  transfer->url = std::move(url);
  transfer->postFields = std::move(postFields);
  transfer->post = post;
  // Zero means no limit to the worker, so a tiny positive time-out must not round down to it:
  // 0.0004 s is 0.4 ms, rounds to 0 and is raised to 1 ms.
  transfer->timeoutMs = timeoutSeconds > 0 && std::isfinite(timeoutSeconds)
                            ? std::max(1L, std::lround(static_cast<double>(timeoutSeconds) * 1000.0))
                            : 0;
  transfer->maxBytes = options.maxBytes;
  transfer->saveTo = options.saveTo;
  transfer->md5 = options.md5;
  transfer->caFile = core::Settings::Global().GetOr("ca_file", "");
  transfer->connectTo = core::Settings::Global().GetOr("web_connect_to", "");
  transfer->request = request;
  request->transfer_ = transfer;
  EnsureDelivery();
  detail::WebWorker::Get().Submit(std::move(transfer));
  return request;
}

std::uint64_t WebRequest::BytesReceived() const {
  if (!transfer_) return received_;
  return transfer_->received.load(std::memory_order_relaxed);
}

void WebRequest::Abort() {
  if (IsDone()) return;
  if (transfer_) {
    transfer_->aborted.store(true);
    // Saved before the transfer is dropped, because BytesReceived reads received_ from then on.
    received_ = transfer_->received.load(std::memory_order_relaxed);
  }
  outcome_ = WebOutcome::NetworkError;
  transfer_.reset();
  Fail("aborted");
}

void WebRequest::Finish(detail::WebTransfer& transfer) {
  // The caller's pointer keeps the transfer alive past this reset.
  transfer_.reset();
  received_ = transfer.received.load(std::memory_order_relaxed);
  status_ = transfer.status;
  body_ = std::move(transfer.body);
  md5_ = std::move(transfer.md5Hex);
  if (transfer.networkError) {
    outcome_ = WebOutcome::NetworkError;
    Fail(transfer.error);
  } else if (status_ >= 400) {
    outcome_ = WebOutcome::HttpError;
    Fail("HTTP status " + std::to_string(status_));
  } else {
    outcome_ = WebOutcome::Ok;
    Complete();
  }
}

void WebRequest::DeliverFinished() {
  detail::WebWorker& worker = detail::WebWorker::Get();
  for (auto& transfer : worker.TakeFinished()) {
    // Counted even when the request is gone or was aborted, otherwise InFlight would never return
    // to zero.
    worker.Delivered();
    if (auto request = transfer->request.lock(); request && !request->IsDone()) request->Finish(*transfer);
  }
}

std::size_t WebRequest::InFlight() { return detail::WebWorker::Get().InFlight(); }

void WebRequest::Shutdown() {
  // Stop comes first: it queues the abandoned transfers as finished, and the delivery then fails
  // their requests.
  detail::WebWorker::Get().Stop();
  DeliverFinished();
}

}  // namespace engine
