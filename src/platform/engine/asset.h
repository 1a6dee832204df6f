// Asset: a piece of content loaded by key from the asset store (asset_store.h): audio clips,
// object templates and the like. Assets are shared, immutable once loaded, and compared by
// identity: loading the same key twice yields the same object.
#pragma once

#include <string>
#include <utility>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  // The kind of asset ("AudioClip", "ObjectTemplate"); the catalog names entries by it.
  const std::string& TypeName() const { return typeName_; }
  // The asset's own name (a clip's or a template object's name), not its key.
  const std::string& Name() const { return name_; }

 protected:
  Asset(std::string typeName, std::string name) : typeName_(std::move(typeName)), name_(std::move(name)) {}

 private:
  std::string typeName_;
  std::string name_;
};

}  // namespace engine
