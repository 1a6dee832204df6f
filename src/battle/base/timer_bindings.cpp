// GCC 12 warns in optimised builds that the std::optional<std::vector<int>> argument of the
// OneRecord constructor below "may be used uninitialized" inside the binding layer's argument
// tuple; the optional is always constructed before it is read, so the warning is off here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "battle/base/battle_record.h"
#include "battle/base/battle_timer.h"
#include "battle/base/bindings.h"
#include "battle/base/timer_node.h"
#include "platform/lua/binding.h"
#include "platform/lua/stack_any.h"

namespace lua = engine::lua;

namespace {

// Binds the battle record and the types nested in it. The dotted names mirror the C++ nesting, so
// scripts write BattleRecord.OneRecord.
void RegisterRecord(lua::Registry& registry) {
  // The enumerators are matched by name, so their numeric values are not repeated here and can't
  // drift from the C++ definition.
  registry.Enum<BattleRecord::RecordType>("BattleRecord.RecordType")
      .Value("KillAllMonsters", BattleRecord::RecordType::KillAllMonsters)
      .Value("WakeTower", BattleRecord::RecordType::WakeTower)
      .Value("SleepTower", BattleRecord::RecordType::SleepTower)
      .Value("MoveTower", BattleRecord::RecordType::MoveTower)
      .Value("SellTower", BattleRecord::RecordType::SellTower)
      .Value("BuildTower", BattleRecord::RecordType::BuildTower)
      .Value("ChangeProperty", BattleRecord::RecordType::ChangeProperty)
      .Value("BuildGod", BattleRecord::RecordType::BuildGod)
      .Value("SellGod", BattleRecord::RecordType::SellGod)
      .Value("MoveGod", BattleRecord::RecordType::MoveGod)
      .Value("WakeGod", BattleRecord::RecordType::WakeGod)
      .Value("SleepGod", BattleRecord::RecordType::SleepGod);

  using OneRecord = BattleRecord::OneRecord;
  // Besides the empty form, a record can be made from a type alone or with args and go added; the
  // optional parameters let a script leave off the trailing ones.
  registry.Value<OneRecord>("BattleRecord.OneRecord")
      .Constructor<>()
      .Constructor([](BattleRecord::RecordType type, std::optional<std::vector<std::int32_t>> args,
                      std::optional<engine::Ref<engine::SceneObject>> go) {
        // Missing arguments become an empty vector and a missing object a null reference, so
        // OneRecord(SleepTower) is complete without either.
        return OneRecord{type, args.value_or(std::vector<std::int32_t>{}), go.value_or(nullptr)};
      })
      .Field("type", &OneRecord::type)
      .Field("args", &OneRecord::args)
      .Field("go", &OneRecord::go);

  registry.Class<BattleRecord>("BattleRecord")
      .Constructor<>()
      .Field("records", &BattleRecord::records)
      .Method("Record", &BattleRecord::Record);
}

}  // namespace

// Script callbacks get the user data as an array (from index 1); the values are the ones the
// script passed after the callback, tables and functions included.
void RegisterBattleTimerBindings(lua::Registry& registry) {
  // These are the node's raw members. Assigning ExpireTick on a pending node changes only the
  // number and does not move the node to another list of the wheel; clearing both callbacks makes
  // HasCallback false, so the node does nothing when its tick comes.
  registry.Class<TimerNode>("TimerNode")
      .Constructor<>()
      .Field("ExpireTick", &TimerNode::ExpireTick)
      .Field("CallbackWithArgs", &TimerNode::CallbackWithArgs)
      .Field("Callback", &TimerNode::Callback)
      .Field("UserData", &TimerNode::UserData)
      .Method("HasCallback", &TimerNode::HasCallback);

  // The shift, count and mask constants let a script work out where a timer sits. From tick 0,
  // expiry 300 is beyond the 256 near lists: 300 >> TimeNearShift is 1, so it waits in list 1 of
  // the first coarse level, and 300 & TimeNearMask is 44, its near list after the spread. TimeOut
  // has two forms, one for a plain callback and one that collects further arguments. Index has no
  // setter, so scripts move the clock only through Update.
  registry.Class<BattleTimer>("BattleTimer")
      .Constructor<>()
      .Constant("TimeNearShift", BattleTimer::TimeNearShift)
      .Constant("TimeNearNum", BattleTimer::TimeNearNum)
      .Constant("TimeNearMask", BattleTimer::TimeNearMask)
      .Constant("TimeLevelShift", BattleTimer::TimeLevelShift)
      .Constant("TimeLevelNum", BattleTimer::TimeLevelNum)
      .Constant("TimeLevelMask", BattleTimer::TimeLevelMask)
      .Static("SecondsToTicks", &BattleTimer::SecondsToTicks)
      .Method("NextFrame", &BattleTimer::NextFrame)
      .Method("TimeOut", lua::Select<std::shared_ptr<TimerNode>(float, OnTimeOut)>(&BattleTimer::TimeOut))
      .Method("TimeOut",
              [](BattleTimer& timer, float time, OnTimeOutWithArgs callback, const lua::Params& userData) {
                // The script's trailing arguments arrive as stack values and are converted into
                // std::any entries that the timer node can keep until it fires.
                TimerUserData data;
                data.reserve(userData.size());
                // Order is kept: after TimeOut(2, f, "a", 7), entry 0 holds "a" and entry 1 holds
                // 7.
                for (const auto& value : userData) data.push_back(lua::ToAny(value));
                // Three arguments select the overload with user data, even when data is empty.
                // Callback and data are moved because this lambda has no further use for them.
                return timer.TimeOut(time, std::move(callback), std::move(data));
              })
      .Method("RemoveTimer", &BattleTimer::RemoveTimer)
      .Method("Update", &BattleTimer::Update)
      .Property("Index", &BattleTimer::Index);
  RegisterRecord(registry);
}
