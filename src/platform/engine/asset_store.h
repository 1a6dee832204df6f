// AssetStore: the asynchronous asset loader by key. Assets come from two places:
//
//  - the catalog of the bundle's asset folder, "<bundle>/Assets/catalog.json" (format in
//    docs/formats.md): entries with a key, a type, a file relative to the asset folder and
//    optional labels;
//  - assets added in code with Add (code-made templates, tests), which are found before the
//    catalog's.
//
// A key names an asset by its own key or by a label it carries. Load<T>(key) delivers the first
// asset of type T that the key names; LoadAll<T>(key) every one of them, in catalog order.
// Requests complete on the next frame, in its routine phase, never inside the call (LoadNow is
// the synchronous exception), and are carried out on the main thread. Each asset is loaded
// once and then kept: the same key always yields the same object, so assets can be compared by
// identity. A failure (unknown key, an unreadable catalog or file, a record its loader rejects)
// fails the operation with an error text and leaves nothing cached, so a later request tries
// again.
//
// Files are read by the loader registered for their type: "AudioClip" is built in, other kinds
// (object templates from template files) register theirs. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/pending_operation.h"

namespace engine {

// One catalog entry.
struct AssetEntry {
  std::string key;
  std::string type;
  std::string file;  // relative to the asset folder; empty for assets added in code
  std::vector<std::string> labels;
};

// The shared part of every load request: the key, the asset kind and what arrived so far.
class AssetLoadOperation : public PendingOperation {
 public:
  AssetLoadOperation(std::string key, std::string typeName, bool all);

  const std::string& Key() const { return key_; }
  const std::string& TypeName() const { return typeName_; }
  // The loaded assets, in catalog order; for a failed LoadAll those that did load.
  const std::vector<std::shared_ptr<Asset>>& Assets() const { return assets_; }

 private:
  friend class AssetStore;
  std::string key_;
  std::string typeName_;
  bool all_;
  std::function<void(const std::shared_ptr<Asset>&)> each_;
  std::vector<std::shared_ptr<Asset>> assets_;
};

// Load<T>: one asset.
template <typename T>
class AssetLoad final : public AssetLoadOperation {
 public:
  explicit AssetLoad(std::string key) : AssetLoadOperation(std::move(key), T::kTypeName, false) {}
  // Null until the load has succeeded.
  std::shared_ptr<T> Result() const {
    return Assets().empty() ? nullptr : std::static_pointer_cast<T>(Assets().front());
  }
};

// LoadAll<T>: every asset the key names.
template <typename T>
class AssetsLoad final : public AssetLoadOperation {
 public:
  explicit AssetsLoad(std::string key) : AssetLoadOperation(std::move(key), T::kTypeName, true) {}
  std::vector<std::shared_ptr<T>> Results() const {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(Assets().size());
    for (const auto& asset : Assets()) out.push_back(std::static_pointer_cast<T>(asset));
    return out;
  }
};

class AssetStore {
 public:
  // Turns a file's text into an asset of the entry's type; throws to reject it.
  using Loader = std::function<std::shared_ptr<Asset>(const AssetEntry& entry, std::string_view text)>;

  static constexpr const char* kFolder = "Assets";
  static constexpr const char* kCatalogFile = "catalog.json";

  AssetStore() = delete;

  // Registers (or replaces) the loader of an asset type.
  static void RegisterLoader(std::string typeName, Loader loader);
  // The loader registered for an asset type; empty when there is none.
  static Loader LoaderOf(std::string_view typeName);

  // Makes an asset available under key (replacing an asset added earlier with that key) and
  // the labels; found before catalog entries. Throws std::invalid_argument for an empty key or
  // a null asset.
  static void Add(std::string key, std::shared_ptr<Asset> asset, std::vector<std::string> labels = {});

  template <typename T>
  static std::shared_ptr<AssetLoad<T>> Load(std::string key) {
    auto op = std::make_shared<AssetLoad<T>>(std::move(key));
    Start(op);
    return op;
  }
  // `each` (optional) is called with every asset as it arrives, before the operation completes.
  template <typename T>
  static std::shared_ptr<AssetsLoad<T>> LoadAll(std::string key,
                                                std::function<void(const std::shared_ptr<T>&)> each = {}) {
    auto op = std::make_shared<AssetsLoad<T>>(std::move(key));
    if (each) op->each_ = [each = std::move(each)](const std::shared_ptr<Asset>& a) { each(std::static_pointer_cast<T>(a)); };
    Start(op);
    return op;
  }

  // Loads at once, inside the call: for content that is read synchronously anyway, such as the
  // asset fields of a scene file being built. The operation is returned already finished.
  template <typename T>
  static std::shared_ptr<AssetLoad<T>> LoadNow(std::string key) {
    auto op = std::make_shared<AssetLoad<T>>(std::move(key));
    Resolve(*op);
    return op;
  }

  // The catalog entries of the current bundle (read if needed); throws core::IoError or
  // core::FormatError for an unreadable catalog. No catalog file means no entries.
  static std::vector<AssetEntry> CatalogEntries();

  // Forgets added assets, loaded assets and the catalog (tests); loaders stay registered.
  static void Reset();

 private:
  static void Start(const std::shared_ptr<AssetLoadOperation>& op);
  static void Resolve(AssetLoadOperation& op);
};

}  // namespace engine
