// Scene and template files name assets by key ("clip": "Audio/Click"); the asset is loaded
// while the file is read, and a key that does not load makes the file fail with the reason.
// Include this wherever fields holding std::shared_ptr to an asset type are registered, so that
// every registration sees the same reader.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "core/errors.h"
#include "platform/engine/asset.h"
#include "platform/engine/asset_store.h"
#include "platform/lua/json_value.h"

namespace engine::lua {

template <typename T>
  requires std::is_base_of_v<engine::Asset, T>
struct JsonCustom<std::shared_ptr<T>> : std::true_type {};

template <typename T>
  requires std::is_base_of_v<engine::Asset, T>
struct JsonValue<std::shared_ptr<T>> {
  static std::shared_ptr<T> Read(const nlohmann::json& value, SceneReader&) {
    if (value.is_null()) return nullptr;
    if (!value.is_string()) ThrowJsonMismatch(value, "asset key");
    auto load = engine::AssetStore::LoadNow<T>(value.get<std::string>());
    if (!load->Succeeded()) throw core::FormatError(load->Error());
    return load->Result();
  }
};

}  // namespace engine::lua
