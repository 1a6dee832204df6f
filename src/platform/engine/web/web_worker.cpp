/*
 * Carries out web transfers on one background thread with a libcurl multi handle. Submit puts a
 * transfer on incoming_ and wakes the thread; Run wraps it in a Running, drives it, and has
 * Conclude write the result before it goes to finished_, where TakeFinished picks it up. The
 * callbacks OnBody and OnProgress run on that same thread, so Running needs no lock. Passing a
 * transfer through a queue under mutex_ is what lets one thread write its plain fields and the
 * other read them later.
 */
#include "platform/engine/web/web_worker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <map>
#include <stdexcept>

#include "core/digest.h"
#include "core/hex.h"
#include "platform/engine/web/web_request.h"

namespace engine::detail {
namespace {

// What the worker keeps for one transfer while it runs. libcurl holds raw pointers to this object,
// its errorText and its connectTo list, so it must keep its address and outlive the easy handle;
// Run holds it by unique_ptr for that reason.
struct Running {
  std::shared_ptr<WebTransfer> transfer;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* connectTo = nullptr;
  std::FILE* file = nullptr;  // the body's file, when it goes to one
  std::uint64_t bytes = 0;
  std::optional<core::Hasher> md5;
  ~Running() {
    curl_slist_free_all(connectTo);
    if (file != nullptr) std::fclose(file);
  }
};

// "HOST:PORT:HOST2:PORT2,..." as libcurl's list.
curl_slist* ConnectToList(const std::string& setting) {
  curl_slist* list = nullptr;
  std::size_t start = 0;
  while (start < setting.size()) {
    // After the last comma find returns npos, which min turns into the end of the text. "a,,b"
    // yields "a", "" and "b", and the empty entry is skipped.
    const std::size_t end = std::min(setting.find(',', start), setting.size());
    const std::string entry = setting.substr(start, end - start);
    if (!entry.empty()) list = curl_slist_append(list, entry.c_str());
    start = end + 1;
  }
  return list;
}

// Returning less than the bytes given makes libcurl end the transfer with a write error.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& running = *static_cast<Running*>(user);
  WebTransfer& transfer = *running.transfer;
  const std::size_t bytes = size * count;
  // Checked before anything is stored, so the kept body never exceeds the limit. With maxBytes 100
  // and 90 bytes held, a chunk of 10 is accepted and one of 20 ends the transfer.
  if (running.bytes + bytes > transfer.maxBytes) {
    transfer.error = "response larger than " + std::to_string(transfer.maxBytes) + " bytes";
    return 0;
  }
  if (running.file != nullptr) {
    if (std::fwrite(data, 1, bytes, running.file) != bytes) {
      transfer.error = "cannot write " + transfer.saveTo + ": " + std::strerror(errno);
      return 0;
    }
  } else {
    transfer.body.insert(transfer.body.end(), data, data + bytes);
  }
  if (running.md5) running.md5->Update(std::span<const std::uint8_t>(reinterpret_cast<std::uint8_t*>(data), bytes));
  running.bytes += bytes;
  // Relaxed order is enough, as this is only a progress count; the body itself is read after the
  // transfer has passed through the locked queue.
  transfer.received.store(running.bytes, std::memory_order_relaxed);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero result makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which Conclude
  // reports as "aborted".
  return static_cast<Running*>(user)->transfer->aborted.load(std::memory_order_relaxed) ? 1 : 0;
}

// Opens the body's file; false (with the error set) when it cannot be made.
bool OpenTarget(Running& running) {
  WebTransfer& t = *running.transfer;
  if (t.md5) running.md5.emplace(core::HashKind::Md5);
  if (t.saveTo.empty()) return true;
  running.file = std::fopen(t.saveTo.c_str(), "wb");
  if (running.file != nullptr) return true;
  t.error = "cannot create " + t.saveTo + ": " + std::strerror(errno);
  return false;
}

CURL* MakeEasy(Running& running) {
  WebTransfer& t = *running.transfer;
  CURL* easy = curl_easy_init();
  if (easy == nullptr) return nullptr;
  curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https,http,file");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, WebRequest::kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!t.caFile.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, t.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);  // only the configured authorities
  }
  // The authorities are read for every new connection, so a changed file takes effect at once.
  curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  if (!t.connectTo.empty()) {
    running.connectTo = ConnectToList(t.connectTo);
    curl_easy_setopt(easy, CURLOPT_CONNECT_TO, running.connectTo);
  }
  // Keeps libcurl from using signals for time-outs, which does not go well with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  if (t.timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.timeoutMs);
  if (t.post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The size is given so that libcurl does not measure the fields as a C string. It does not
    // copy them either, so postFields must stay unchanged until the handle is cleaned up.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postFields.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.postFields.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &running);
  // Without this libcurl would not call OnProgress, and aborts would go unnoticed.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &running);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, running.errorText);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &running);
  return easy;
}

void Conclude(CURL* easy, Running& running, CURLcode code) {
  WebTransfer& t = *running.transfer;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  t.status = status;
  if (running.file != nullptr) {
    // Closing flushes the last buffered bytes and can still fail, for example on a full disk, so
    // the file is closed before success is decided. Clearing the pointer keeps the destructor from
    // closing it again.
    const bool closed = std::fclose(running.file) == 0;
    running.file = nullptr;
    if (!closed && code == CURLE_OK) {
      code = CURLE_WRITE_ERROR;
      t.error = "cannot write " + t.saveTo;
    }
  }
  // An HTTP error status also arrives here as CURLE_OK; WebRequest::Finish tells it apart by the
  // status.
  if (code == CURLE_OK) {
    if (running.md5) t.md5Hex = core::ToHex(running.md5->Final());
    return;
  }
  if (!t.saveTo.empty()) std::remove(t.saveTo.c_str());
  t.networkError = true;
  if (!t.error.empty()) return;  // set by the body limit or the shutdown
  if (code == CURLE_ABORTED_BY_CALLBACK) {
    t.error = "aborted";
  } else {
    t.error = running.errorText[0] != '\0' ? std::string(running.errorText) : curl_easy_strerror(code);
  }
}

}  // namespace

WebWorker& WebWorker::Get() {
  static WebWorker worker;
  return worker;
}

WebWorker::WebWorker() {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl cannot start");
  multi_ = curl_multi_init();
  if (multi_ == nullptr) throw std::runtime_error("libcurl cannot make a multi handle");
}

WebWorker::~WebWorker() {
  // The thread uses the multi handle, so it has to be joined before the handle is freed.
  Stop();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  curl_global_cleanup();
}

void WebWorker::Submit(std::shared_ptr<WebTransfer> transfer) {
  // Counted before the transfer is queued, so that Delivered cannot take the unsigned count below
  // zero.
  inFlight_.fetch_add(1);
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
    EnsureThread();
  }
  // If the worker is not polling at this moment, its next poll returns at once, so the wakeup is
  // not lost.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

std::vector<std::shared_ptr<WebTransfer>> WebWorker::TakeFinished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

void WebWorker::EnsureThread() {
  // Called with mutex_ held. After Stop has joined the thread it is no longer joinable, so the
  // next Submit starts a new one.
  if (thread_.joinable()) return;
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
}

void WebWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    stopping_ = true;
  }
  // The lock is released by now, because Run needs it to see stopping_ and to queue its last
  // results; joining under it would deadlock.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  thread_.join();
}

void WebWorker::Run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Running>> running;
  // The order matters: Conclude reads from the easy handle, the handle leaves the multi handle
  // before it is cleaned up, and the Running goes last because the handle points into it. The
  // transfer is moved out before the erase.
  const auto finish = [&](CURL* easy, CURLcode code) {
    auto found = running.find(easy);
    Conclude(easy, *found->second, code);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(found->second->transfer));
    running.erase(found);
  };

  while (true) {
    std::vector<std::shared_ptr<WebTransfer>> added;
    bool stop = false;
    {
      std::lock_guard lock(mutex_);
      added = std::exchange(incoming_, {});
      stop = stopping_;
    }
    if (stop) {
      for (auto& transfer : added) {
        transfer->networkError = true;
        transfer->error = "shut down";
      }
      while (!running.empty()) {
        // Set before finish, because Conclude keeps an error text that is already there and would
        // otherwise write "aborted".
        running.begin()->second->transfer->error = "shut down";
        finish(running.begin()->first, CURLE_ABORTED_BY_CALLBACK);
      }
      std::lock_guard lock(mutex_);
      for (auto& transfer : added) finished_.push_back(std::move(transfer));
      return;
    }
    for (auto& transfer : added) {
      auto entry = std::make_unique<Running>();
      entry->transfer = std::move(transfer);
      CURL* easy = OpenTarget(*entry) ? MakeEasy(*entry) : nullptr;
      // A transfer that cannot start is still queued as finished, so its request gets an answer
      // and the in-flight count is settled. An error text from OpenTarget is kept.
      if (easy == nullptr || curl_multi_add_handle(multi, easy) != CURLM_OK) {
        if (easy != nullptr) curl_easy_cleanup(easy);
        entry->transfer->networkError = true;
        if (entry->transfer->error.empty()) entry->transfer->error = "libcurl cannot start the request";
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(entry->transfer));
        continue;
      }
      running.emplace(easy, std::move(entry));
    }

    int active = 0;
    curl_multi_perform(multi, &active);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      // The result is passed by value, since removing the handle inside finish invalidates the
      // message.
      if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
    }
    // Wakes on socket activity, a wakeup from Submit or Stop, or after the time-out so that
    // aborts and time limits are noticed.
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
}

}  // namespace engine::detail
