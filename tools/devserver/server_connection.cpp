/*
 * Pumps one socket with at most one read and one write in flight. Read hands a chunk to the data
 * handler and starts the next read; Write queues buffers and StartWrite sends them one by one, its
 * completion calling it again until the queue is empty. The two meet in queuedBytes_: Read holds
 * off above the limit and a finished write starts it again. Pending operations hold a shared_ptr
 * to the connection, so one must own it before Start.
 */
#include "devserver/server_connection.h"

#include <utility>

#include <asio/write.hpp>

namespace devserver {

ServerConnection::ServerConnection(asio::ip::tcp::socket socket, std::uint64_t number)
    : socket_(std::move(socket)), pause_(socket_.get_executor()), number_(number) {}

void ServerConnection::Start(DataHandler onData, CloseHandler onClosed) {
  onData_ = std::move(onData);
  onClosed_ = std::move(onClosed);
  Read();
}

void ServerConnection::Read() {
  if (reading_ || queuedBytes_ > kMaxQueuedBytes) return;  // resumed once the queue drains
  reading_ = true;
  socket_.async_read_some(asio::buffer(buffer_), [self = shared_from_this()](const std::error_code& ec, std::size_t n) {
    self->reading_ = false;
    // A read may still complete after closing began; its bytes are dropped.
    if (!self->open_ || self->closeWhenDrained_) return;
    if (ec) {
      self->Close();
      return;
    }
    self->onData_(*self, std::span<const std::uint8_t>(self->buffer_.data(), n));
    if (self->open_ && !self->closeWhenDrained_) self->Read();
  });
}

void ServerConnection::Write(core::Bytes data, std::chrono::milliseconds pauseBefore) {
  if (!open_ || closeWhenDrained_ || data.empty()) return;
  queuedBytes_ += data.size();
  writes_.push_back({std::move(data), pauseBefore});
  if (!writing_) StartWrite();
}

void ServerConnection::StartWrite() {
  if (!open_) return;
  if (writes_.empty()) {
    writing_ = false;
    if (closeWhenDrained_) Close();
    return;
  }
  writing_ = true;
  auto write = [self = shared_from_this()] {
    // The buffer is not copied, so its entry stays at the front until the write completes;
    // push_back on a deque leaves references to it valid.
    asio::async_write(self->socket_, asio::buffer(self->writes_.front().data),
                      [self](const std::error_code& ec, std::size_t) {
                        if (!self->open_) return;
                        if (ec) {
                          self->Close();
                          return;
                        }
                        self->queuedBytes_ -= self->writes_.front().data.size();
                        self->writes_.pop_front();
                        // Has no effect while a read is in flight or the queue is still above the
                        // limit.
                        if (!self->closeWhenDrained_) self->Read();
                        self->StartWrite();
                      });
  };
  const auto pause = writes_.front().pauseBefore;
  if (pause.count() == 0) {
    write();
    return;
  }
  // writing_ is already set during the pause, so buffers queued meanwhile wait behind this one.
  pause_.expires_after(pause);
  pause_.async_wait([self = shared_from_this(), write](const std::error_code& ec) {
    if (!ec && self->open_) write();
  });
}

void ServerConnection::Close() {
  if (!open_) return;
  // Cleared first, so cancelled operations completing later, and a Close called from within
  // onClosed_, return at once.
  open_ = false;
  // Queued buffers stay until this object goes: a cancelled write may still refer to its buffer.
  std::error_code ignored;
  pause_.cancel();
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  // The handler may drop the last reference held elsewhere; keep this object alive through it.
  auto keep = shared_from_this();
  // Emptying onClosed_ before the call makes it run once and frees what it captured.
  if (onClosed_) std::exchange(onClosed_, nullptr)(*this);
}

void ServerConnection::CloseAfterWrites() {
  if (!open_) return;
  closeWhenDrained_ = true;
  // When nothing is being written, no completion would come to close it later.
  if (!writing_) Close();
}

}  // namespace devserver
