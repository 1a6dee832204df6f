/*
 * Forwards template loads to the asset store and keeps track of the instances it creates.
 * CreateInstance records each new object's id in one process-wide set, and ReleaseInstance
 * destroys an object only if its id is found there.
 */
#include "ui/asset_address_loader.h"

#include <unordered_set>

#include "platform/engine/scene_object.h"

namespace Halvern {

namespace {
std::unordered_set<std::uint64_t>& Instances() {
  static std::unordered_set<std::uint64_t> ids;
  return ids;
}
}  // namespace

std::shared_ptr<engine::AssetLoad<engine::ObjectTemplate>> AssetAddressLoader::LoadAssetAsync(const std::string& key) {
  return engine::AssetStore::Load<engine::ObjectTemplate>(key);
}

std::shared_ptr<engine::AssetsLoad<engine::ObjectTemplate>> AssetAddressLoader::LoadTemplatesAsync(
    const std::string& key, std::function<void(std::shared_ptr<engine::ObjectTemplate>)> callback) {
  return engine::AssetStore::LoadAll<engine::ObjectTemplate>(
      key, [callback = std::move(callback)](const std::shared_ptr<engine::ObjectTemplate>& each) {
        // An empty callback is allowed; the templates are still loaded.
        if (callback) callback(each);
      });
}

engine::SceneObject* AssetAddressLoader::CreateInstance(const engine::ObjectTemplate& objectTemplate, engine::SceneObject* parent) {
  engine::SceneObject* object = objectTemplate.CreateObject(parent);
  Instances().insert(object->ObjectId());
  return object;
}

// Erasing the id is both the ownership test and the removal, so null or an object created
// elsewhere returns false untouched, and the caller keeps responsibility for it.
bool AssetAddressLoader::ReleaseInstance(engine::SceneObject* object) {
  if (object == nullptr || Instances().erase(object->ObjectId()) == 0) return false;
  engine::Destroy(object);
  return true;
}

}  // namespace Halvern
