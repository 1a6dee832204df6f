/*
 * Makes Vector2, Vector3 and Quaternion usable from Lua as value types, with constructors, fields,
 * derived properties, static helpers and arithmetic. Each builder is kept in a local variable
 * because its binding is needed again after the chain, to install the toText callback. Those
 * callbacks share VectorText, so the three types print in one format. Operators take their
 * operands by value and return a new result, leaving the script's operands unchanged.
 */
#include "platform/lua/engine_binding_parts.h"

#include <initializer_list>
#include <string>

#include "core/text.h"
#include "platform/engine/quaternion.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"
#include "platform/lua/binding.h"

namespace engine::lua {

namespace {

// Joins the parts as "(a, b, c)". The text has length 1 while it holds just the opening bracket,
// so the separator is skipped before the first part and added before each later one.
std::string VectorText(std::initializer_list<float> parts) {
  std::string text = "(";
  for (float part : parts) {
    if (text.size() > 1) text += ", ";
    text += core::ToText(part);
  }
  return text + ")";
}

}  // namespace

void RegisterEngineValues(Registry& registry) {

  auto vector2 = registry.Value<Vector2>("Engine.Vector2");
  // Lua consults __mul for v * 2 and for 2 * v and keeps the operand order, so each order needs
  // its own overload. Division is bound only with the vector on the left.
  vector2.Constructor<>()
      .Constructor<float, float>()
      .Field("x", &Vector2::x)
      .Field("y", &Vector2::y)
      .Property("magnitude", &Vector2::Magnitude)
      .Property("sqrMagnitude", &Vector2::SqrMagnitude)
      .Property("normalized", &Vector2::Normalized)
      .Static("Dot", &Vector2::Dot)
      .Static("Distance", &Vector2::Distance)
      .StaticProperty("zero", &Vector2::Zero)
      .StaticProperty("one", &Vector2::One)
      .MetaMethod("__add", [](Vector2 a, Vector2 b) { return a + b; })
      .MetaMethod("__sub", [](Vector2 a, Vector2 b) { return a - b; })
      .MetaMethod("__unm", [](Vector2 a) { return -a; })
      .MetaMethod("__mul", [](Vector2 a, float s) { return a * s; })
      .MetaMethod("__mul", [](float s, Vector2 a) { return a * s; })
      .MetaMethod("__div", [](Vector2 a, float s) { return a / s; });
  // The callback gets an untyped pointer, so the cast must name the type this binding belongs to;
  // installed on another binding it would misread memory.
  vector2.Binding().toText = [](const void* value) {
    const auto& v = *static_cast<const Vector2*>(value);
    return VectorText({v.x, v.y});
  };

  auto vector3 = registry.Value<Vector3>("Engine.Vector3");
  // ReadJsonFieldList assigns list values by the stored order of the fields, so with x, y, z the
  // list [1, 2, 3] gives x = 1, y = 2, z = 3. Reordering the Field calls can change what such
  // lists mean.
  vector3.Constructor<>()
      .Constructor<float, float, float>()
      .Field("x", &Vector3::x)
      .Field("y", &Vector3::y)
      .Field("z", &Vector3::z)
      .Property("magnitude", &Vector3::Magnitude)
      .Property("sqrMagnitude", &Vector3::SqrMagnitude)
      .Property("normalized", &Vector3::Normalized)
      .Static("Dot", &Vector3::Dot)
      .Static("Cross", &Vector3::Cross)
      .Static("Distance", &Vector3::Distance)
      .Static("Lerp", &Vector3::Lerp)
      .Static("Scale", &Vector3::Scale)
      .StaticProperty("zero", &Vector3::Zero)
      .StaticProperty("one", &Vector3::One)
      .StaticProperty("up", &Vector3::Up)
      .StaticProperty("forward", &Vector3::Forward)
      .StaticProperty("right", &Vector3::Right)
      .MetaMethod("__add", [](Vector3 a, Vector3 b) { return a + b; })
      .MetaMethod("__sub", [](Vector3 a, Vector3 b) { return a - b; })
      .MetaMethod("__unm", [](Vector3 a) { return -a; })
      .MetaMethod("__mul", [](Vector3 a, float s) { return a * s; })
      .MetaMethod("__mul", [](float s, Vector3 a) { return a * s; })
      .MetaMethod("__div", [](Vector3 a, float s) { return a / s; });
  vector3.Binding().toText = [](const void* value) {
    const auto& v = *static_cast<const Vector3*>(value);
    return VectorText({v.x, v.y, v.z});
  };

  auto quaternion = registry.Value<Quaternion>("Engine.Quaternion");
  // Euler is overloaded natively, so its bare address is ambiguous; Select names the signature
  // wanted for each binding. Both __mul overloads take the quaternion on the left, with a
  // quaternion or a Vector3 on the right.
  quaternion.Constructor<>()
      .Constructor<float, float, float, float>()
      .Field("x", &Quaternion::x)
      .Field("y", &Quaternion::y)
      .Field("z", &Quaternion::z)
      .Field("w", &Quaternion::w)
      .Property("eulerAngles", &Quaternion::EulerAngles)
      .Property("normalized", &Quaternion::Normalized)
      .Method("Inverse", &Quaternion::Inverse)
      .Static("Euler", Select<Quaternion(float, float, float)>(&Quaternion::Euler))
      .Static("Euler", Select<Quaternion(Vector3)>(&Quaternion::Euler))
      .Static("AngleAxis", &Quaternion::AngleAxis)
      .Static("Angle", &Quaternion::Angle)
      .Static("Dot", &Quaternion::Dot)
      .StaticProperty("identity", &Quaternion::Identity)
      .MetaMethod("__mul", [](Quaternion a, Quaternion b) { return a * b; })
      .MetaMethod("__mul", [](Quaternion a, Vector3 v) { return a * v; });
  quaternion.Binding().toText = [](const void* value) {
    const auto& q = *static_cast<const Quaternion*>(value);
    return VectorText({q.x, q.y, q.z, q.w});
  };
}

}  // namespace engine::lua
