/*
 * Looks up a scene object by name and offers a host message to its components in turn, stopping at
 * the first that accepts it.
 */
#include "platform/vendors/message_target.h"

#include "platform/engine/console.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"

namespace engine::vendors {

bool SendMessageToObject(const std::string& objectName, const std::string& method, const std::string& argument) {
  SceneObject* object = SceneManager::FindActiveObject(objectName);
  if (object == nullptr) {
    ConsoleWrite(ConsoleType::Warning, "host message " + method + ": no active object named \"" + objectName + "\"");
    return false;
  }
  for (Component* component : object->GetComponents(Component::StaticType())) {
    // The cast gives null for components that are not a MessageTarget; a target that returns false
    // lets the search go on.
    if (auto* target = dynamic_cast<MessageTarget*>(component); target != nullptr && target->ReceiveMessage(method, argument)) {
      return true;
    }
  }
  ConsoleWrite(ConsoleType::Warning, "host message " + method + ": \"" + objectName + "\" has no such method");
  return false;
}

}  // namespace engine::vendors
