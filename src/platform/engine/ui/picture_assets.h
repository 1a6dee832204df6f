// The picture assets of the interface: sprites (for images), textures (for raw images), atlases
// that hold named sprites and textures, and materials. In the asset folder each is a small JSON
// record (docs/formats.md):
//   Sprite, Texture   {"name": "coin", "width": 64, "height": 64}   (all optional)
//   SpriteAtlas       {"sprites": ["coin", "gem"], "textures": ["banner"]}
//   Material          {"name": "Grey"}
// A name defaults to the last segment of the asset key.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/asset.h"
#include "platform/engine/material_properties.h"
#include "platform/engine/shader.h"

namespace engine {

// A picture of a given pixel size; Sprite and Texture differ only in the controls that show them.
template <const char* Kind>
class Picture final : public Asset {
 public:
  static constexpr const char* kTypeName = Kind;
  explicit Picture(std::string name, int width = 0, int height = 0)
      : Asset(kTypeName, std::move(name)), width_(width), height_(height) {}
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
};

inline constexpr char kSpriteKind[] = "Sprite";
inline constexpr char kTextureKind[] = "Texture";
using Sprite = Picture<kSpriteKind>;     // shown by images
using Texture = Picture<kTextureKind>;   // shown by raw images

// A material: a shader (none for one read from a record) and the property values it is drawn
// with. Unlike other assets its properties change after loading, for all that share it.
class Material final : public Asset {
 public:
  static constexpr const char* kTypeName = "Material";
  explicit Material(std::string name) : Asset(kTypeName, std::move(name)) {}
  // A material of the shader, named after it.
  explicit Material(std::shared_ptr<const Shader> shader_)
      : Asset(kTypeName, shader_ ? shader_->Name() : std::string()), shader(std::move(shader_)) {}

  std::shared_ptr<const Shader> shader;
  MaterialProperties properties;
};

class SpriteAtlas final : public Asset {
 public:
  static constexpr const char* kTypeName = "SpriteAtlas";
  explicit SpriteAtlas(std::string name) : Asset(kTypeName, std::move(name)) {}

  // Adds a sprite or texture under its own name, replacing one of the same name.
  void Add(std::shared_ptr<Sprite> sprite);
  void Add(std::shared_ptr<Texture> texture);
  // Null when the atlas has no picture of that name.
  std::shared_ptr<Sprite> FindSprite(std::string_view name) const;
  std::shared_ptr<Texture> FindTexture(std::string_view name) const;

 private:
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

// Registers the loaders of the four record kinds with the asset store (idempotent).
void RegisterPictureLoaders();

}  // namespace engine
