// Shader: a drawing program that materials use, known by name. Headless, a shader is its name,
// its number of passes and whether the device can run it; the library of known shaders is
// filled at start-up (by code or scripts) and searched by name. Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/asset.h"

namespace engine {

class Shader final : public Asset {
 public:
  static constexpr const char* kTypeName = "Shader";
  // Throws std::invalid_argument for an empty name or fewer than 1 pass.
  explicit Shader(std::string name, int passCount = 1, bool supported = true);

  int PassCount() const { return passCount_; }
  bool Supported() const { return supported_; }

 private:
  int passCount_;
  bool supported_;
};

class ShaderLibrary {
 public:
  ShaderLibrary() = delete;

  // Makes the shader findable under its name, replacing one of the same name. Null is ignored.
  static void Add(std::shared_ptr<Shader> shader);
  // Null when no shader of that name is known.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // Forgets every shader (tests).
  static void Reset();
};

}  // namespace engine
