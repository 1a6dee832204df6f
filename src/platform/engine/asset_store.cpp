/*
 * Resolves asset requests by key or label, looking first at assets added in code and then at the
 * bundle's catalog. An asynchronous request becomes a routine that waits a frame and then calls
 * Resolve, which reads the catalog if the asset folder has changed, runs the loaders of the
 * matching entries and completes or fails the operation. One static state holds the loaders, the
 * added assets, the catalog and the cache of loaded assets; the cache belongs to the catalog and
 * is dropped with it.
 */
#include "platform/engine/asset_store.h"

#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/errors.h"
#include "core/files.h"
#include "core/json_parse.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/console.h"
#include "platform/engine/paths.h"
#include "platform/engine/routine.h"
#include "platform/engine/routine_host.h"

namespace engine {
namespace {

struct AddedAsset {
  AssetEntry entry;
  std::shared_ptr<Asset> asset;
};

// The folder doubles as the cache key: CurrentCatalog reads again when it differs from the current
// asset folder.
struct Catalog {
  std::string folder;  // the asset folder the entries were read from; empty: not read
  std::vector<AssetEntry> entries;
};

struct StoreState {
  std::map<std::string, AssetStore::Loader, std::less<>> loaders{
      {AudioClip::kTypeName, [](const AssetEntry& entry, std::string_view text) -> std::shared_ptr<Asset> {
         // The clip is named after the last part of its key: "Audio/MainTheme" gives "MainTheme",
         // and a key without a slash is used whole.
         const auto slash = entry.key.find_last_of('/');
         return AudioClip::FromJson(text, slash == std::string::npos ? entry.key : entry.key.substr(slash + 1));
       }}};
  std::vector<AddedAsset> added;
  Catalog catalog;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> loaded;  // catalog assets by key
};

// Built on first use, so loaders can be registered from other static initialisers whatever their
// order.
StoreState& State() {
  static StoreState state;
  return state;
}

// Loads run as routines of a host that belongs to no object. Never destroyed: it must outlive
// every static that might still hold a pending load at exit.
RoutineHost& LoadHost() {
  static RoutineHost* host = new RoutineHost();
  return *host;
}

std::string AssetFolder() { return core::PathJoin(Paths::BuiltInFolder(), AssetStore::kFolder); }

// A catalog file must stay inside the asset folder: relative, "/"-separated, no empty, "." or
// ".." segments.
bool IsSafeRelativePath(std::string_view file) {
  if (file.empty() || file.front() == '/' || file.find('\\') != std::string_view::npos ||
      file.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  // The comparison is <= so that a trailing slash is seen as an empty last segment: for "clips/"
  // start reaches 6, the size, and the path is rejected.
  while (start <= file.size()) {
    std::size_t end = file.find('/', start);
    if (end == std::string_view::npos) end = file.size();
    const std::string_view segment = file.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string RequireString(const nlohmann::json& item, const char* field, std::size_t index) {
  auto it = item.find(field);
  if (it == item.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    throw core::FormatError("asset catalog entry " + std::to_string(index) + " needs a non-empty string \"" +
                            field + "\"");
  }
  return it->get<std::string>();
}

// One bad entry rejects the whole catalog. Entry numbers in the messages count from 0.
std::vector<AssetEntry> ParseCatalog(const std::string& text, const std::string& path) {
  const nlohmann::json doc = core::ParseJson<nlohmann::json>(text, "asset catalog " + path);
  auto assets = doc.is_object() ? doc.find("assets") : doc.end();
  if (!doc.is_object() || assets == doc.end() || !assets->is_array()) {
    throw core::FormatError("asset catalog " + path + " needs an \"assets\" array");
  }
  std::vector<AssetEntry> entries;
  std::map<std::string, std::size_t, std::less<>> seen;
  for (std::size_t i = 0; i < assets->size(); ++i) {
    const nlohmann::json& item = (*assets)[i];
    if (!item.is_object()) throw core::FormatError("asset catalog entry " + std::to_string(i) + " is not an object");
    // Braced initialisers run left to right, so a missing key is reported before a missing type or
    // file.
    AssetEntry entry{RequireString(item, "key", i), RequireString(item, "type", i), RequireString(item, "file", i), {}};
    if (!IsSafeRelativePath(entry.file)) {
      throw core::FormatError("asset catalog entry " + std::to_string(i) + " has a file outside the asset folder: " +
                              entry.file);
    }
    if (auto labels = item.find("labels"); labels != item.end()) {
      if (!labels->is_array()) throw core::FormatError("asset catalog entry " + std::to_string(i) + ": \"labels\" must be an array");
      for (const auto& label : *labels) {
        if (!label.is_string() || label.get_ref<const std::string&>().empty()) {
          throw core::FormatError("asset catalog entry " + std::to_string(i) + ": labels must be non-empty strings");
        }
        entry.labels.push_back(label.get<std::string>());
      }
    }
    // Only keys must be unique. Labels may be shared between entries, which is how LoadAll finds a
    // group. A failed emplace returns the earlier entry, so the message can give both positions.
    if (auto [it, inserted] = seen.emplace(entry.key, i); !inserted) {
      throw core::FormatError("asset catalog " + path + " lists the key '" + entry.key + "' twice (entries " +
                              std::to_string(it->second) + " and " + std::to_string(i) + ")");
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Nothing is stored until parsing has succeeded, so a broken catalog throws again on the next call
// instead of being remembered as empty. A missing file is remembered as no entries, and one that
// appears later is noticed only after Reset or a change of folder.
const std::vector<AssetEntry>& CurrentCatalog() {
  StoreState& s = State();
  const std::string folder = AssetFolder();
  if (s.catalog.folder != folder) {
    const std::string path = core::PathJoin(folder, AssetStore::kCatalogFile);
    std::error_code ec;
    std::vector<AssetEntry> entries;
    if (std::filesystem::exists(path, ec)) entries = ParseCatalog(core::ReadFileText(path), path);
    s.catalog = Catalog{folder, std::move(entries)};
    // The same key may name another file in the new folder. Assets already handed out live on
    // through their shared pointers.
    s.loaded.clear();
  }
  return s.catalog.entries;
}

bool Names(const AssetEntry& entry, std::string_view key) {
  if (entry.key == key) return true;
  for (const auto& label : entry.labels) {
    if (label == key) return true;
  }
  return false;
}

// Expects an entry of the current catalog, since the file path is built from the cached folder.
// The asset is cached only after every check has passed, so a failed load is tried afresh next
// time.
std::shared_ptr<Asset> LoadEntry(const AssetEntry& entry) {
  StoreState& s = State();
  if (auto it = s.loaded.find(entry.key); it != s.loaded.end()) return it->second;
  auto loader = s.loaders.find(entry.type);
  if (loader == s.loaders.end()) throw std::runtime_error("no loader for asset type " + entry.type);
  const std::string text = core::ReadFileText(core::PathJoin(s.catalog.folder, entry.file));
  std::shared_ptr<Asset> asset = loader->second(entry, text);
  if (!asset) throw std::runtime_error("the " + entry.type + " loader returned nothing");
  // AssetLoad and AssetsLoad cast to T without a runtime check, relying on the type name matching
  // here.
  if (asset->TypeName() != entry.type) {
    throw std::runtime_error("the " + entry.type + " loader returned an asset of type " + asset->TypeName());
  }
  s.loaded.emplace(entry.key, asset);
  return asset;
}

// Taking the operation by value keeps it alive in the coroutine even if the caller drops its
// pointer. Resolve is private to AssetStore, so Start passes it in as a function pointer.
Routine RunLoad(std::shared_ptr<AssetLoadOperation> op, void (*resolve)(AssetLoadOperation&)) {
  co_await WaitFrame();
  resolve(*op);
}

}  // namespace

AssetLoadOperation::AssetLoadOperation(std::string key, std::string typeName, bool all)
    : PendingOperation("load " + typeName + " '" + key + "'"), key_(std::move(key)), typeName_(std::move(typeName)), all_(all) {}

// Assets already in the cache stay as the previous loader made them.
void AssetStore::RegisterLoader(std::string typeName, Loader loader) {
  if (typeName.empty() || !loader) throw std::invalid_argument("an asset loader needs a type name and a function");
  State().loaders[std::move(typeName)] = std::move(loader);
}

void AssetStore::Add(std::string key, std::shared_ptr<Asset> asset, std::vector<std::string> labels) {
  if (key.empty()) throw std::invalid_argument("an asset needs a non-empty key");
  if (!asset) throw std::invalid_argument("asset '" + key + "' is null");
  auto& added = State().added;
  // A replaced asset moves to the end of the list, which matters when a label names several added
  // assets and a single load takes the first.
  std::erase_if(added, [&](const AddedAsset& a) { return a.entry.key == key; });
  // The key is moved only here because the comparison above still needs it, and the type name is
  // read before the asset is moved below.
  AssetEntry entry{std::move(key), asset->TypeName(), {}, std::move(labels)};
  added.push_back(AddedAsset{std::move(entry), std::move(asset)});
}

std::vector<AssetEntry> AssetStore::CatalogEntries() { return CurrentCatalog(); }

// The emptied folder name makes the next lookup read the catalog again, and a key loaded after
// this yields a new object.
void AssetStore::Reset() {
  StoreState& s = State();
  s.added.clear();
  s.catalog = Catalog{};
  s.loaded.clear();
}

void AssetStore::Start(const std::shared_ptr<AssetLoadOperation>& op) {
  LoadHost().StartRoutine(RunLoad(op, &AssetStore::Resolve));
}

void AssetStore::Resolve(AssetLoadOperation& op) {
  if (op.key_.empty()) {
    op.Fail("empty asset key");
    return;
  }
  std::vector<std::string> errors;
  std::size_t found = 0;
  // The asset is recorded before the callback runs, and an exception from the callback is only
  // logged, so it does not fail the load.
  auto deliver = [&](const std::shared_ptr<Asset>& asset) {
    op.assets_.push_back(asset);
    if (!op.each_) return;
    try {
      op.each_(asset);
    } catch (const std::exception& e) {
      ConsoleWrite(ConsoleType::Error, "Exception in the per-asset callback of " + op.Description() + ": " + e.what());
    }
  };
  // Assets added in code first; a single load stops at the first match.
  for (const AddedAsset& a : State().added) {
    // Type and name must both match, so a label shared by a clip and a template delivers only the
    // requested kind.
    if (a.entry.type != op.typeName_ || !Names(a.entry, op.key_)) continue;
    ++found;
    deliver(a.asset);
    if (!op.all_) break;
  }
  // A single load satisfied by an added asset skips the catalog, so even an unreadable catalog
  // cannot fail it.
  if (op.all_ || found == 0) {
    try {
      std::vector<const AssetEntry*> matches;
      for (const AssetEntry& entry : CurrentCatalog()) {
        if (entry.type == op.typeName_ && Names(entry, op.key_)) matches.push_back(&entry);
        if (!op.all_ && !matches.empty()) break;
      }
      for (std::size_t i = 0; i < matches.size(); ++i) {
        ++found;
        // Caught per entry so that the remaining matches still load; the outer catch handles a
        // catalog that cannot be read or parsed.
        try {
          deliver(LoadEntry(*matches[i]));
        } catch (const std::exception& e) {
          errors.push_back(matches[i]->key + ": " + e.what());
        }
        // Failed entries count as well: with four matches progress goes 0.25, 0.5, 0.75, 1.
        op.SetProgress(static_cast<float>(i + 1) / static_cast<float>(matches.size()));
      }
    } catch (const std::exception& e) {
      errors.push_back(e.what());
    }
  }
  // Any error fails the whole operation, even if other assets arrived: when one of three matches
  // fails, the other two remain in Assets().
  if (!errors.empty()) {
    std::string text = errors.front();
    for (std::size_t i = 1; i < errors.size(); ++i) text += "; " + errors[i];
    op.Fail(std::move(text));
  } else if (found == 0) {
    op.Fail("no " + op.typeName_ + " with key or label '" + op.key_ + "'");
  } else {
    op.Complete();
  }
}

}  // namespace engine
