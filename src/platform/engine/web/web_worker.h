// The worker behind WebRequest: one thread that owns a libcurl multi handle, adds the transfers
// the main thread submits, drives them all, and queues the finished ones for the main thread.
// The only state shared with the main thread is the two queues (under one lock) and the
// transfers' atomics.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/bytes.h"

namespace engine {

class WebRequest;

namespace detail {

struct WebTransfer {
  // Set by the main thread before submitting; read-only afterwards.
  std::string url;
  std::string postFields;
  bool post = false;
  long timeoutMs = 0;
  std::uint64_t maxBytes = 0;
  std::string caFile;
  std::string connectTo;
  std::string saveTo;
  bool md5 = false;
  std::weak_ptr<WebRequest> request;  // locked on the main thread only

  // Written by the worker while the transfer runs; read by the main thread after it finished.
  core::Bytes body;
  std::string md5Hex;
  long status = 0;
  bool networkError = false;
  std::string error;

  std::atomic<std::uint64_t> received{0};
  std::atomic<bool> aborted{false};
};

class WebWorker {
 public:
  static WebWorker& Get();
  ~WebWorker();

  void Submit(std::shared_ptr<WebTransfer> transfer);
  // Transfers finished since the last call, in the order they finished.
  std::vector<std::shared_ptr<WebTransfer>> TakeFinished();
  std::size_t InFlight() const { return inFlight_.load(); }
  // Called when a finished transfer has been handed over.
  void Delivered() { inFlight_.fetch_sub(1); }
  // Joins the thread; transfers still running finish as "shut down".
  void Stop();

 private:
  WebWorker();
  void EnsureThread();
  void Run();

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<WebTransfer>> incoming_;
  std::vector<std::shared_ptr<WebTransfer>> finished_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*, used by the worker thread (and wakeup from any thread)
  std::thread thread_;
  std::atomic<std::size_t> inFlight_{0};
};

}  // namespace detail
}  // namespace engine
