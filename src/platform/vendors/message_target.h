// A component that the host can send messages to: the host names a scene object and a method,
// and every MessageTarget on that object is offered the method name and its one text argument.
#pragma once

#include <string>

namespace engine::vendors {

class MessageTarget {
 public:
  virtual ~MessageTarget() = default;
  // True when this component has a method of that name (and ran it).
  virtual bool ReceiveMessage(const std::string& method, const std::string& argument) = 0;
};

// Delivers one message to the first active object of that name; false (and a console warning)
// when there is no such object or none of its components knows the method.
bool SendMessageToObject(const std::string& objectName, const std::string& method, const std::string& argument);

}  // namespace engine::vendors
