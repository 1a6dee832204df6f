/*
 * Makes the drawing types available to Lua under "Engine" names and enters the model renderers in
 * the TypeRegistry. RegisterEngineRenderBindings brings in the UI bindings, then registers shaders
 * and materials, then targets, draw lists and renderers. Lambdas stand in where a C++ signature
 * does not suit a script: they fill in optional arguments, turn property names into ids and
 * convert counts to double.
 */
#include "platform/engine/render_bindings.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/image_effect.h"
#include "platform/engine/material_properties.h"
#include "platform/engine/model_renderer.h"
#include "platform/engine/render_target.h"
#include "platform/engine/shader.h"
#include "platform/engine/ui/bindings.h"
#include "platform/engine/ui/picture_assets.h"
#include "platform/engine/vector4.h"
#include "platform/lua/binding.h"

namespace engine {

namespace {

using lua::Registry;

void RegisterMaterials(Registry& registry) {
  // Lua compares tables and userdata by identity unless __eq is given, so the metamethod is what
  // makes two vectors with the same components equal.
  registry.Value<Vector4>("Engine.Vector4")
      .Constructor<>()
      .Constructor<float, float, float, float>()
      .Field("x", &Vector4::x)
      .Field("y", &Vector4::y)
      .Field("z", &Vector4::z)
      .Field("w", &Vector4::w)
      .MetaMethod("__eq", [](Vector4 a, Vector4 b) { return a == b; });
  registry.Class<Shader>("Engine.Shader")
      .Base<Asset>()
      .Constructor([](std::string name, std::optional<int> passCount, std::optional<bool> supported) {
        // A script that passes only a name gets one pass and a shader marked as supported.
        return std::make_shared<Shader>(std::move(name), passCount.value_or(1), supported.value_or(true));
      })
      .Property("Name", [](const Shader& shader) { return shader.Name(); })
      .Property("PassCount", &Shader::PassCount)
      .Property("Supported", &Shader::Supported);
  registry.Class<ShaderLibrary>("Engine.ShaderLibrary")
      .Static("Add", &ShaderLibrary::Add)
      .Static("Find", [](const std::string& name) { return ShaderLibrary::Find(name); });
  // Material itself comes with the picture assets; its property values are read and set by name.
  registry.Class<Material>("Engine.Material")
      .Static("IdOf", [](const std::string& name) { return MaterialProperties::IdOf(name); })
      .Property("shader", [](const Material& material) { return std::const_pointer_cast<Shader>(material.shader); })
      .Method("SetFloat", [](Material& m, const std::string& name, float value) {
        // Properties are keyed by id, so the name is looked up on each call. Setters and getters
        // must share the IdOf mapping, or a value set under a name would not be found under it.
        m.properties.SetFloat(MaterialProperties::IdOf(name), value);
      })
      .Method("SetColor", [](Material& m, const std::string& name, Color value) {
        m.properties.SetColor(MaterialProperties::IdOf(name), value);
      })
      .Method("SetVector", [](Material& m, const std::string& name, Vector4 value) {
        m.properties.SetVector(MaterialProperties::IdOf(name), value);
      })
      .Method("GetFloat", [](const Material& m, const std::string& name) {
        return m.properties.GetFloat(MaterialProperties::IdOf(name));
      })
      .Method("GetColor", [](const Material& m, const std::string& name) {
        return m.properties.GetColor(MaterialProperties::IdOf(name));
      })
      .Method("GetVector", [](const Material& m, const std::string& name) {
        return m.properties.GetVector(MaterialProperties::IdOf(name));
      });
}

void RegisterDrawing(Registry& registry) {
  // No constructor is registered here: scripts get targets from Borrow and hand them back with
  // GiveBack. One that a script merely drops stays in BorrowedCount, because the stock keeps its
  // own pointer to it.
  registry.Class<RenderTarget>("Engine.RenderTarget")
      .Base<Asset>()
      .Property("Name", [](const RenderTarget& target) { return target.Name(); })
      .Property("Width", &RenderTarget::Width)
      .Property("Height", &RenderTarget::Height)
      .Static("Borrow", &RenderTarget::Borrow)
      .Static("GiveBack", &RenderTarget::GiveBack)
      .StaticProperty("BorrowedCount", [] { return static_cast<double>(RenderTarget::BorrowedCount()); });
  // Scripts can create a list, count its steps and clear it; the steps themselves are not exposed
  // here.
  registry.Class<DrawList>("Engine.DrawList")
      .Constructor([](std::string name) { return std::make_shared<DrawList>(std::move(name)); })
      .Property("Name", &DrawList::Name)
      .Property("StepCount", [](const DrawList& list) { return static_cast<double>(list.Steps().size()); })
      .Method("Clear", &DrawList::Clear);
  // TypeRegistry is separate from the Lua registry, so each renderer type is entered in both: here
  // and in the Class calls below.
  TypeRegistry::Register<ModelRenderer>();
  TypeRegistry::Register<SkinnedModelRenderer>();
  // Both classes name Component as their base and add no members of their own.
  registry.Class<ModelRenderer>("Engine.ModelRenderer").Base<Component>();
  registry.Class<SkinnedModelRenderer>("Engine.SkinnedModelRenderer").Base<Component>();
  // Registered as a function of the namespace, so a script calls Engine.RenderCamera(camera).
  registry.Namespace("Engine").Static("RenderCamera", [](Camera& camera) { RenderCamera(camera); });
}

}  // namespace

void RegisterEngineRenderBindings(Registry& registry) {
  // Comes first because the helpers below add members to Material and name Asset and Component as
  // bases.
  registry.Use("engine/ui", RegisterEngineUiBindings);  // assets, materials, the camera
  RegisterMaterials(registry);
  RegisterDrawing(registry);
}

}  // namespace engine
