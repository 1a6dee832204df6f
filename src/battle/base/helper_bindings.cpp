/*
 * Exposes the battle's stateless helpers and number types to scripts: constants, layers, grid
 * conversions, logging and big numbers. Most entries bind a native function directly. Small
 * lambdas step in where the script call differs in shape, as with variable argument lists, omitted
 * constructor arguments and the choice between integer and floating-point clamping. Log arguments
 * pass through Texts first, so the native logger receives plain strings.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/base/battle_define.h"
#include "battle/base/battle_func.h"
#include "battle/base/battle_layer.h"
#include "battle/base/battle_log.h"
#include "battle/base/big_int.h"
#include "battle/base/bindings.h"
#include "battle/base/util.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;

namespace {

// Converts each script value to text, keeping the order, so that positions in a format string
// still match; no arguments give an empty vector.
std::vector<std::string> Texts(const lua::Params& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (const auto& value : values) texts.push_back(value.ToText());
  return texts;
}

}  // namespace

void RegisterBattleHelperBindings(lua::Registry& registry) {
  // Scripts read the same step length by which BattleTimer::SecondsToTicks divides a duration.
  registry.Class<BattleDefine>("BattleDefine").Constant("FrameLen", BattleDefine::FrameLen);
  registry.Class<BattleLayer>("BattleLayer")
      .StaticReadOnly("battle", &BattleLayer::battle)
      .StaticReadOnly("ui", &BattleLayer::ui);

  // GetGridPos is overloaded, so its bare address would be ambiguous; lua::Select names the
  // signature wanted for each of the two entries.
  registry.Class<BattleFunc>("BattleFunc")
      .Static("GetGridPos", lua::Select<GridPos(float, float)>(&BattleFunc::GetGridPos))
      .Static("GetGridPos", lua::Select<GridPos(engine::Vector2)>(&BattleFunc::GetGridPos))
      .Static("Address2GridPos", &BattleFunc::Address2GridPos)
      .Static("GridPos2Address", &BattleFunc::GridPos2Address)
      .Static("ToVector2", &BattleFunc::ToVector2)
      .Static("ToVector3", &BattleFunc::ToVector3)
      // Integers stay integers; any other number is clamped as a float.
      .Static("Clamp", [](std::int64_t value, std::int64_t min, std::int64_t max) {
        // The integer overload keeps 64-bit values exact: a double cannot hold every integer above
        // 2^53, so 9007199254740993 would come back changed if it went through the floating-point
        // one.
        return BattleFunc::Clamp(value, min, max);
      })
      .Static("Clamp", [](double value, double min, double max) { return BattleFunc::Clamp(value, min, max); })
      .Static("GetDir", &BattleFunc::GetDir);

  // Values are written as their text followed by a blank, as native log calls do.
  registry.Class<BattleLog>("BattleLog")
      .Static("Log", [](const lua::Params& values) { BattleLog::Write(engine::ConsoleType::Info, Texts(values)); })
      .Static("LogError",
              [](const lua::Params& values) { BattleLog::Write(engine::ConsoleType::Error, Texts(values)); })
      .Static("LogFormat",
              [](const std::string& format, const lua::Params& args) {
                // The arguments are already text here, and the format string is passed on
                // unaltered.
                BattleLog::WriteFormat(engine::ConsoleType::Info, format, Texts(args));
              })
      .Static("LogErrorFormat", [](const std::string& format, const lua::Params& args) {
        BattleLog::WriteFormat(engine::ConsoleType::Error, format, Texts(args));
      });

  // Both constructor arguments are optional. BigInt(5) has exp 0 and converts to 5, BigInt(5, 2)
  // converts to 500, and BigInt() is zero.
  registry.Value<BigInt>("BigInt")
      .Constructor([](std::optional<std::int64_t> val, std::optional<std::int64_t> exp) {
        return BigInt{val.value_or(0), exp.value_or(0)};
      })
      .Field("val", &BigInt::val)
      .Field("exp", &BigInt::exp)
      .Method("ToBigInteger", &BigInt::ToBigInteger);

  using Util = TDBattle::Util;
  // This is a different C++ type from the BigInt above, although the fields have the same names;
  // the dotted script name keeps the two apart, and this one offers no ToBigInteger.
  registry.Value<Util::BigInt>("TDBattle.Util.BigInt")
      .Constructor<>()
      .Field("val", &Util::BigInt::val)
      .Field("exp", &Util::BigInt::exp);
  registry.Value<Util::BigIntUnit>("TDBattle.Util.BigIntUnit")
      .Constructor<>()
      .Field("v", &Util::BigIntUnit::v)
      .Field("name", &Util::BigIntUnit::name);
  registry.Class<Util>("TDBattle.Util")
      .StaticReadOnly("bigIntUnits", &Util::bigIntUnits)
      .Static("BigInteger2BigInt", &Util::BigInteger2BigInt)
      .Static("ToBigIntStr", &Util::ToBigIntStr)
      .Static("SetChildrenLayer", &Util::SetChildrenLayer)
      .Static("FindChild", &Util::FindChild);
}
