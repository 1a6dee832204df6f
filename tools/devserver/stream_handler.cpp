/*
 * Turns a handler name into a factory; each call of that factory makes a new handler object.
 */
#include "devserver/stream_handler.h"

#include <stdexcept>

namespace devserver {

HandlerFactory HandlerByName(const std::string& name) {
  if (name == "echo") return [] { return std::make_unique<EchoHandler>(); };
  if (name == "sink") return [] { return std::make_unique<SinkHandler>(); };
  throw std::invalid_argument("unknown handler \"" + name + "\" (known: echo, sink)");
}

}  // namespace devserver
