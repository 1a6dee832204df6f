/*
 * Turns big integers into short suffixed text and offers helpers for scene objects and template
 * loading. For the text, the decimal string is cut to ten characters and an exponent, the largest
 * fitting unit is looked up in an ascending table, and the digits are then worked out in integers
 * alone. The object helpers throw on a null object, except the name search, which returns null.
 */
#include "battle/base/util.h"

#include <charconv>
#include <limits>

#include "platform/engine/render_layers.h"

namespace TDBattle {
namespace {

constexpr std::size_t kMantissaDigits = 10;
constexpr std::int64_t kUnitStep = 1000;

// The order must stay ascending, because ToBigIntStr stops at the first unit above the magnitude.
std::vector<Util::BigIntUnit> MakeUnits() {
  std::vector<Util::BigIntUnit> units;
  for (int i = 0; i < 26; ++i) units.push_back({6 + 3 * i, std::string(1, static_cast<char>('a' + i))});
  for (int i = 0; i < 5; ++i) units.push_back({84 + 3 * i, std::string(2, static_cast<char>('a' + i))});
  return units;
}

// m / 10^d with two decimals at most, rounded half away from zero, trailing zeros dropped.
// m has at most ten digits and d is below 12, so the exact quotient is an integer count of
// hundredths and the rounding is done on it, not on a binary fraction.
std::string DecimalText(std::int64_t m, std::int64_t d) {
  // Reached when the value has 106 digits or more: the last unit is 10^96, so an exponent of 100
  // gives d = -4 and four zeros after m.
  if (d <= 0) return std::to_string(m) + std::string(static_cast<std::size_t>(-d), '0');
  std::int64_t divisor = 1;
  for (std::int64_t i = 0; i < d; ++i) divisor *= 10;
  // 1125000 in units of 10^6 gives (112500000 + 500000) / 1000000 = 113, which prints as 1.13.
  const std::int64_t hundredths = (m * 100 + divisor / 2) / divisor;
  std::string text = std::to_string(hundredths / 100);
  const std::int64_t fraction = hundredths % 100;
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}

}  // namespace

const std::vector<Util::BigIntUnit> Util::bigIntUnits = MakeUnits();

Util::BigInt Util::BigInteger2BigInt(const core::BigInteger& value) {
  const std::string text = value.ToString();
  if (text.size() <= kMantissaDigits) return BigInt{value.ToInt64(), 0};
  const std::size_t cut = text.size() - kMantissaDigits;
  // exp is 32 bits wide, so the count is checked before the narrowing cast.
  if (cut > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::overflow_error("BigInteger2BigInt: the value has too many digits");
  }
  BigInt out;
  std::from_chars(text.data(), text.data() + kMantissaDigits, out.val);
  out.exp = static_cast<std::int32_t>(cut);
  return out;
}

std::string Util::ToBigIntStr(const core::BigInteger& value) {
  if (value.Sign() < 0) return "-" + ToBigIntStr(-value);
  const BigInt cut = BigInteger2BigInt(value);
  std::int64_t r = cut.val;
  std::int64_t k = cut.exp;
  // 1234567 becomes 1234, then 1, with k = 6; 1000999 stops at 1000 with k = 3, below the first
  // unit, and is printed in full.
  while (r > kUnitStep) {
    r /= kUnitStep;
    k += 3;
  }
  const BigIntUnit* unit = nullptr;
  for (const BigIntUnit& u : bigIntUnits) {
    if (u.v > k) break;
    unit = &u;
  }
  // exp is 0 here, since a cut value has ten digits and reaches at least k = 7, so val is the
  // whole number.
  if (unit == nullptr) return std::to_string(cut.val);
  return DecimalText(cut.val, unit->v - static_cast<std::int64_t>(cut.exp)) + unit->name;
}

engine::Component* Util::AddMissingComponent(engine::SceneObject* go, const engine::TypeInfo& type) {
  RequireObject(go, "AddMissingComponent");
  if (engine::Component* existing = go->GetComponent(type)) return existing;
  return go->AddComponent(type);
}

void Util::SetChildrenLayer(engine::SceneObject* go, int layer) {
  RequireObject(go, "SetChildrenLayer");
  // Checked before the first SetLayer, so a bad layer leaves the whole tree unchanged.
  if (layer < 0 || layer >= engine::RenderLayers::kCount) {
    throw std::out_of_range("SetChildrenLayer: layer " + std::to_string(layer) + " is not 0 to " +
                            std::to_string(engine::RenderLayers::kCount - 1));
  }
  go->SetLayer(layer);
  for (std::size_t i = 0; i < go->ChildCount(); ++i) SetChildrenLayer(go->GetChild(i), layer);
}

engine::Transform* Util::FindChild(engine::Transform* trans, std::string_view goName) {
  if (trans == nullptr) return nullptr;
  // The path is tried from trans before any child is searched, so a match right below it wins over
  // a deeper one in an earlier child.
  if (engine::Transform* direct = trans->Find(goName)) return direct;
  for (std::size_t i = 0; i < trans->ChildCount(); ++i) {
    if (engine::Transform* found = FindChild(trans->GetChild(i), goName)) return found;
  }
  return nullptr;
}

std::shared_ptr<engine::AssetLoad<engine::ObjectTemplate>> Util::LoadTemplateAsync(std::string key) {
  return engine::AssetStore::Load<engine::ObjectTemplate>(std::move(key));
}

std::shared_ptr<engine::AssetsLoad<engine::ObjectTemplate>> Util::LoadTemplatesAsync(std::string key) {
  return engine::AssetStore::LoadAll<engine::ObjectTemplate>(std::move(key));
}

void Util::ThrowNoObject(const char* operation) {
  throw std::invalid_argument(std::string(operation) + " needs a scene object");
}

}  // namespace TDBattle
