/*
 * Collects what happens on a connection into one list guarded by lock_. The report methods build
 * an Event and pass it to AddEvent, and GetEventList hands over the whole batch in the order it
 * was appended.
 */
#include "network/connection.h"

#include <stdexcept>
#include <utility>

namespace Halvern {

void Connection::AddEvent(Event ev) {
  std::lock_guard guard(lock_);
  eventList_.push_back(std::move(ev));
}

void Connection::ConnectCompleted(bool succ) {
  AddEvent(Event{succ ? Event::Type::kConnected : Event::Type::kDisconnected, {}});
}

void Connection::ReuseFailed() { AddEvent(Event{Event::Type::kReuseFailed, {}}); }

void Connection::ReadCompleted(std::span<const std::uint8_t> buff, std::size_t offset, std::size_t count) {
  // Comparing count with what is left after offset avoids the wrap-around that offset + count
  // could have.
  if (offset > buff.size() || count > buff.size() - offset) {
    throw std::out_of_range("ReadCompleted: range outside the receive buffer");
  }
  const auto chunk = buff.subspan(offset, count);
  AddEvent(Event{Event::Type::kReadCompleted, core::Bytes(chunk.begin(), chunk.end())});
}

void Connection::WriteCompleted() { AddEvent(Event{Event::Type::kWriteCompleted, {}}); }

std::optional<EventList> Connection::GetEventList() {
  std::lock_guard guard(lock_);
  if (eventList_.empty()) return std::nullopt;
  std::optional<EventList> taken(std::move(eventList_));
  eventList_.clear();
  return taken;
}

}  // namespace Halvern
