/*
 * Checks new shaders and keeps them in one process-wide map, which holds a shared reference to
 * each until it is replaced or Reset clears the map.
 */
#include "platform/engine/shader.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Known() {
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  return shaders;
}

}  // namespace

Shader::Shader(std::string name, int passCount, bool supported)
    : Asset(kTypeName, std::move(name)), passCount_(passCount), supported_(supported) {
  // The name parameter has already been moved into the base here, so the checks read Name()
  // instead.
  if (Name().empty()) throw std::invalid_argument("a shader needs a name");
  if (passCount < 1) throw std::invalid_argument("shader '" + Name() + "' needs at least one pass");
}

void ShaderLibrary::Add(std::shared_ptr<Shader> shader) {
  // std::move is only a cast: the pointer is emptied inside the assignment, after the key has been
  // read.
  if (shader) Known()[shader->Name()] = std::move(shader);
}

std::shared_ptr<Shader> ShaderLibrary::Find(std::string_view name) {
  const auto it = Known().find(name);
  return it == Known().end() ? nullptr : it->second;
}

void ShaderLibrary::Reset() { Known().clear(); }

}  // namespace engine
