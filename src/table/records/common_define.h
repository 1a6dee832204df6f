// The common settings of the game: one row, the first of its table. Most columns are read
// only by the scripts' side of the game; the file carries them all.
#pragma once

#include <cstdint>
#include <string>

#include "core/list.h"

// Declared without its definition, which is enough for the reference that Schema returns and keeps
// the schema header out of this one.
template <typename R>
class TableSchema;

// Each number has a zero initializer, and lists and strings start empty, so a default-constructed
// row is fully defined before any column is filled. Zero therefore does not show whether a column
// was set.
struct CommonDefine {
  core::List<std::string> AssetsEffect;
  std::int32_t RecruitMax = 0;
  float RecruitCD = 0;
  float MinRecruitCD = 0;
  std::int32_t RecruitADSpeed = 0;
  core::List<std::int32_t> RecruitADTime;
  core::List<std::int32_t> RecruitADTimeMax;
  std::int32_t ComposeMax = 0;
  // Least and greatest seconds between two bonus monsters: the next is due after a random
  // whole number of seconds in [element 0, element 1).
  core::List<std::int32_t> RainbowTimeDropCD;
  // A whole number, while RainbowTimeInterval after it may hold a fraction.
  std::int32_t RainbowTimeDuration = 0;
  float RainbowTimeInterval = 0;
  std::int32_t AutoComposeTime = 0;
  std::int32_t AutoComposeADSpeed = 0;
  core::List<std::int32_t> AutoComposeADTime;
  // A single integer, whereas RecruitADTimeMax and AttackADTimeMax are lists; code written for one
  // shape does not fit the other.
  std::int32_t AutoComposeADTimeMax = 0;
  float AutoComposeAdInerval = 0;
  std::int32_t AutoRecruitTime = 0;
  std::int32_t AutoRecruitADSpeed = 0;
  core::List<std::int32_t> AutoRecruitADTime;
  std::int32_t AutoRecruitADTimeMax = 0;
  float AutoRecruitAdInerval = 0;
  std::int32_t HeroLevel = 0;
  std::int32_t UFOCD = 0;
  // The elements are floats, unlike the integer lists around it, so entries may have fractions.
  core::List<float> UFOAward;
  std::int32_t UFOAD = 0;
  std::int32_t BattleADSpeed = 0;
  std::int32_t BattleADTime = 0;
  std::int32_t BattleADTimeMax = 0;
  std::int32_t AttackADAddition = 0;
  core::List<std::int32_t> AttackADTime;
  core::List<std::int32_t> AttackADTimeMax;
  std::int32_t OfflineGoldADAddition = 0;
  std::int32_t DiscoverySpeedTime = 0;
  std::int32_t DiscoverySpeedFree = 0;
  std::int32_t DiscoverySpeedCrystal = 0;
  core::List<std::int32_t> DiscoverySpeedCost;
  std::int32_t DiscoveryTimes = 0;
  std::int32_t DiscoveryAD = 0;
  std::string AboutUsURL;
  std::int32_t VipCrystal = 0;
  float VipShopDiscount = 0;
  std::int32_t VipDiscoveryCount = 0;
  std::int32_t VipBuyGemCount = 0;
  // Base critical-damage factor, before rune and god bonuses.
  float CritValue = 0;
  std::int32_t BuffAdCount = 0;
  core::List<std::int32_t> BuffAdReward;
  // Three separate members rather than a list of lists, so code must choose one by name and cannot
  // index them.
  core::List<std::int32_t> GuidePresented_1;
  core::List<std::int32_t> GuidePresented_2;
  core::List<std::int32_t> GuidePresented_3;
  // One list per platform. Their lengths are independent, so an index that fits one list may be
  // out of range in the other.
  core::List<std::string> FakeAdIdANDROID;
  core::List<std::string> FakeAdIdIOS;
  core::List<std::int32_t> FirstRuneId;
  std::int32_t AwardBoxAd = 0;
  std::int32_t AwardBoxAuto = 0;
  // The FeedBack and Score texts come in four variants each, by platform and by the suffix MB or
  // KR. A variant that was not filled is an empty string.
  std::string FeedBackIOSMB;
  std::string FeedBackANDROIDMB;
  std::string FeedBackIOSKR;
  std::string FeedBackANDROIDKR;
  std::string ScoreIOSMB;
  std::string ScoreANDROIDMB;
  std::string ScoreIOSKR;
  std::string ScoreANDROIDKR;
  core::List<std::int32_t> ScoreAward;
  core::List<std::int32_t> HeroPackageRefresh;
  core::List<std::int32_t> FirstRechargeReward;
  // Split by the suffix MB or KR only, without the platform part of the members above.
  std::string PrivateURLMB;
  std::string PrivateURLKR;
  std::int32_t RankPveWorldCount = 0;
  core::List<std::int32_t> RankPveSelfPVE;
  std::int32_t RealNameShow = 0;
  std::int32_t DailySignRefreshTime = 0;
  std::int32_t PrincessSkinDefault = 0;
  core::List<std::int32_t> FirstTower;
  std::int32_t ChallengeAD = 0;
  core::List<std::int32_t> PushTime;
  float PrincessTalkShowTime = 0;
  core::List<std::int32_t> UnfocusPause;
  std::int32_t RandomDropUpper = 0;
  std::int32_t LimitProductsRefreshTime = 0;
  std::int32_t WheelCount = 0;
  std::int32_t WheelFree = 0;
  core::List<std::int32_t> WheelCost;
  core::List<std::int32_t> WheelRefreshCost;
  std::int32_t PokerRefresh = 0;
  std::int32_t PokerPlayFree = 0;
  // A list, while PokerPlayAddition beside it is one integer.
  core::List<std::int32_t> PokerPlayInit;
  std::int32_t PokerPlayAddition = 0;
  core::List<std::int32_t> BattlePassExtAward;
  std::int32_t BattlePassExtExp = 0;
  std::int32_t BattlePassExtCount = 0;
  std::int32_t BattlePassCrystalToExp = 0;
  core::List<std::int32_t> DailyTaskGroupCount;
  std::int32_t FreeScrollAD = 0;

  // Static, so the column list belongs to the type and adds nothing to a row's size.
  static const TableSchema<CommonDefine>& Schema();
};
