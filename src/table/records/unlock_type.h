// The features that the campaign unlocks, one row of the modular-unlock table each.
// Stored as its number (wire type Enum); a number without an enumerator is kept as it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "table/table_enum.h"

// Numbers the features and ties each number to the name that JSON may use for it. Table files
// carry the number, so changing or reusing a value would make existing files point to another
// feature; the next free number is 38. TableEnumToName and TableEnumFromName search the name list
// below to go from one form to the other.
enum class UnlockType : std::int32_t {
  RemoteTower = 0,
  MagicTower = 1,
  EditFormation = 2,
  Task = 3,
  DoubleGold = 4,
  DoubleBattleSpd = 5,
  AutoRecruit = 6,
  AutoMerge = 7,
  RecruitCD = 8,
  Camp = 9,
  Rune = 10,
  Shop = 11,
  Ufo = 12,
  RainbowTime = 13,
  Turntalbe = 14,
  SortLayout = 15,
  ADExtraGoods = 16,
  AutoMergeSpd = 17,
  PveChallenge = 18,
  Research = 19,
  AwardBoxAD = 20,
  FaildTips = 21,
  Tech = 22,
  AwardBoxAuto = 23,
  PackageDays = 24,
  PackageHeros = 25,
  PackageFirst = 26,
  Score = 27,
  Rank = 28,
  Challenge = 29,
  BattleInfo = 30,
  SignIn = 31,
  Skin = 32,
  Setting = 33,
  NewComing = 34,
  God = 35,
  DailyTask = 36,
  BattlePass = 37,
};

// This specialisation must be visible wherever the name lookups are used with UnlockType, because
// the general TableEnumTraits is only declared and has no members.
template <>
struct TableEnumTraits<UnlockType> {
  static constexpr std::string_view kTypeName = "UnlockType";
  // Both lookups walk this list and return the first match, comparing names exactly, case
  // included: "Rune" gives the enumerator 10 and 10 gives "Rune", while "rune" and 38 give
  // nullopt. An enumerator left out here would still work as a number but have no name.
  static constexpr TableEnumName<UnlockType> kNames[] = {
      {UnlockType::RemoteTower, "RemoteTower"},
      {UnlockType::MagicTower, "MagicTower"},
      {UnlockType::EditFormation, "EditFormation"},
      {UnlockType::Task, "Task"},
      {UnlockType::DoubleGold, "DoubleGold"},
      {UnlockType::DoubleBattleSpd, "DoubleBattleSpd"},
      {UnlockType::AutoRecruit, "AutoRecruit"},
      {UnlockType::AutoMerge, "AutoMerge"},
      {UnlockType::RecruitCD, "RecruitCD"},
      {UnlockType::Camp, "Camp"},
      {UnlockType::Rune, "Rune"},
      {UnlockType::Shop, "Shop"},
      {UnlockType::Ufo, "Ufo"},
      {UnlockType::RainbowTime, "RainbowTime"},
      {UnlockType::Turntalbe, "Turntalbe"},
      {UnlockType::SortLayout, "SortLayout"},
      {UnlockType::ADExtraGoods, "ADExtraGoods"},
      {UnlockType::AutoMergeSpd, "AutoMergeSpd"},
      {UnlockType::PveChallenge, "PveChallenge"},
      {UnlockType::Research, "Research"},
      {UnlockType::AwardBoxAD, "AwardBoxAD"},
      {UnlockType::FaildTips, "FaildTips"},
      {UnlockType::Tech, "Tech"},
      {UnlockType::AwardBoxAuto, "AwardBoxAuto"},
      {UnlockType::PackageDays, "PackageDays"},
      {UnlockType::PackageHeros, "PackageHeros"},
      {UnlockType::PackageFirst, "PackageFirst"},
      {UnlockType::Score, "Score"},
      {UnlockType::Rank, "Rank"},
      {UnlockType::Challenge, "Challenge"},
      {UnlockType::BattleInfo, "BattleInfo"},
      {UnlockType::SignIn, "SignIn"},
      {UnlockType::Skin, "Skin"},
      {UnlockType::Setting, "Setting"},
      {UnlockType::NewComing, "NewComing"},
      {UnlockType::God, "God"},
      {UnlockType::DailyTask, "DailyTask"},
      {UnlockType::BattlePass, "BattlePass"},
  };
};
