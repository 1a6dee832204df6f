// Web requests: GET and form POST over HTTP(S), carried out by one worker thread that drives a
// libcurl multi handle, so any number of requests run side by side without a thread each.
// A request is an PendingOperation: routines `co_await` it, other code uses OnCompleted. Its result
// is delivered on the main thread, during the input phase of a frame.
//
//   auto request = engine::WebRequest::Get(url, 5.0f);
//   co_await request;
//   if (request->Outcome() == engine::WebOutcome::Ok) Use(request->Body());
//
// Security: TLS peer and host-name verification are always on. The trusted certificate
// authorities come from the "ca_file" build setting (a PEM file); when it is empty the system's
// store is used. Redirects are followed (at most kMaxRedirects) only to https addresses.
// The "web_connect_to" setting ("HOST:PORT:HOST2:PORT2", comma-separated) connects to another
// place than the address names, while the certificate is still checked against the address's
// host (a local server standing in for a fixed address).
//
// Dropping the last reference to a running request aborts it.
//
// Outcomes: Ok for a 2xx-3xx answer (the body is whatever the server sent); HttpError for a
// status of 400 or more (the body is kept, the error text names the status); NetworkError for
// everything else (refused, name not found, time-out, certificate refused, a body larger than
// the request's limit, aborted), with libcurl's explanation as the error text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "platform/engine/pending_operation.h"

namespace engine {

namespace detail {
struct WebTransfer;
}  // namespace detail

enum class WebOutcome : std::uint8_t { Pending, Ok, NetworkError, HttpError };

// Form fields in order, sent as application/x-www-form-urlencoded.
using WebForm = std::vector<std::pair<std::string, std::string>>;

struct WebRequestOptions {
  // <= 0: no time limit.
  float timeoutSeconds = 0;
  // A body larger than this ends the request with a network error.
  std::uint64_t maxBytes = 512ull << 20;
  // The body goes to this file (created or replaced) instead of memory, written by the worker
  // as it arrives; the file is removed when the request ends with a network error.
  std::string saveTo;
  // The worker computes the body's MD5 as it arrives (BodyMd5).
  bool md5 = false;
};

class WebRequest final : public PendingOperation {
 public:
  static constexpr long kMaxRedirects = 5;
  // A body larger than this ends the request with a network error.
  static constexpr std::uint64_t kDefaultMaxBytes = 512ull << 20;

  // timeoutSeconds <= 0 means no time limit. The request starts at once.
  static std::shared_ptr<WebRequest> Get(std::string url, float timeoutSeconds = 0,
                                         std::uint64_t maxBytes = kDefaultMaxBytes);
  static std::shared_ptr<WebRequest> PostForm(std::string url, const WebForm& form, float timeoutSeconds = 0,
                                              std::uint64_t maxBytes = kDefaultMaxBytes);
  static std::shared_ptr<WebRequest> Get(std::string url, const WebRequestOptions& options);

  ~WebRequest() override;

  const std::string& Url() const { return url_; }
  WebOutcome Outcome() const { return outcome_; }
  // The HTTP status of the answer, 0 when none arrived.
  long Status() const { return status_; }
  // Empty when the body went to a file.
  const core::Bytes& Body() const { return body_; }
  // Lower-case hex MD5 of the body, once done, when the options asked for it.
  const std::string& BodyMd5() const { return md5_; }
  std::string Text() const { return core::ToString(body_); }
  // Body bytes received so far (in memory or to the file); safe to read while the request runs.
  std::uint64_t BytesReceived() const;

  // Ends the request now with a network error "aborted"; nothing more is delivered.
  void Abort();

  // Hands the results that arrived to their requests. The engine calls it once per frame; call
  // it directly only outside frames (tools without a frame loop). Main thread only.
  static void DeliverFinished();
  // Number of requests started and not yet delivered.
  static std::size_t InFlight();
  // Stops the worker thread, abandoning requests still running (they fail with "shut down").
  // A later request starts it again.
  static void Shutdown();

 private:
  struct Key {};

 public:
  WebRequest(Key, std::string url);

 private:
  static std::shared_ptr<WebRequest> Start(std::string url, std::string postFields, bool post,
                                           const WebRequestOptions& options);
  void Finish(detail::WebTransfer& transfer);

  std::string url_;
  WebOutcome outcome_ = WebOutcome::Pending;
  long status_ = 0;
  core::Bytes body_;
  std::string md5_;
  std::uint64_t received_ = 0;  // once done
  std::shared_ptr<detail::WebTransfer> transfer_;
};

}  // namespace engine
