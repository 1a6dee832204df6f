#include "table/bindings.h"

#include <string>

#include "platform/lua/binding.h"
#include "table/add_rule.h"
#include "table/atk_kind.h"
#include "table/att_type.h"
#include "table/attach_pos.h"
#include "table/blessing_define.h"
#include "table/buff_define.h"
#include "table/buff_type.h"
#include "table/bullet_define.h"
#include "table/bullet_param.h"
#include "table/bullet_type.h"
#include "table/common_define.h"
#include "table/effect_define.h"
#include "table/enemy_group_define.h"
#include "table/god_define.h"
#include "table/god_skin_define.h"
#include "table/level_challenge_define.h"
#include "table/level_world_define.h"
#include "table/level_world_map_define.h"
#include "table/model_define.h"
#include "table/modular_unlock_define.h"
#include "table/monster_define.h"
#include "table/move_type.h"
#include "table/rune_define.h"
#include "table/skill_define.h"
#include "table/table_enum.h"
#include "table/tech_card_upgrade_define.h"
#include "table/tech_define.h"
#include "table/tower_addition_all_define.h"
#include "table/tower_addition_level_define.h"
#include "table/tower_card_define.h"
#include "table/tower_card_upgrade_define.h"
#include "table/tower_define.h"
#include "table/tower_upgrade_define.h"
#include "table/units_define.h"
#include "table/unlock_type.h"

// A bullet row's flight parameters are a part of the row: scripts change them in place.
template <>
struct engine::lua::ValueSemantics<BulletParam> : std::false_type {};

namespace {

using engine::lua::Registry;

template <typename E>
void RegisterTableEnum(Registry& registry) {
  auto builder = registry.Enum<E>(std::string(TableEnumTraits<E>::kTypeName));
  for (const auto& entry : TableEnumTraits<E>::kNames) builder.Value(std::string(entry.name), entry.value);
}

}  // namespace

void RegisterTableBindings(Registry& registry) {
  RegisterTableEnum<AddRule>(registry);
  RegisterTableEnum<AtkKind>(registry);
  RegisterTableEnum<AttachPos>(registry);
  RegisterTableEnum<AttType>(registry);
  RegisterTableEnum<BuffType>(registry);
  RegisterTableEnum<BulletType>(registry);
  RegisterTableEnum<MoveType>(registry);
  RegisterTableEnum<UnlockType>(registry);

  registry.Class<BulletParam>("BulletParam")
      .Constructor<>()
      .Field("Angle", &BulletParam::Angle)
      .Field("Speed", &BulletParam::Speed)
      .Field("JumpCount", &BulletParam::JumpCount)
      .Field("R", &BulletParam::R)
      .Field("Delay", &BulletParam::Delay)
      .Field("FlyDist", &BulletParam::FlyDist)
      .Field("LifeTime", &BulletParam::LifeTime);

  registry.Class<BlessingDefine>("BlessingDefine")
      .Constructor<>()
      .Field("Id", &BlessingDefine::Id)
      .Field("TowerKind", &BlessingDefine::TowerKind)
      .Field("AttType", &BlessingDefine::AttType)
      .Field("Init", &BlessingDefine::Init)
      .Field("Increase", &BlessingDefine::Increase)
      .Field("Name", &BlessingDefine::Name)
      .Field("Desc", &BlessingDefine::Desc);

  registry.Class<BuffDefine>("BuffDefine")
      .Constructor<>()
      .Field("Id", &BuffDefine::Id)
      .Field("EffectId", &BuffDefine::EffectId)
      .Field("BuffType", &BuffDefine::BuffType)
      .Field("Priority", &BuffDefine::Priority)
      .Field("AddRule", &BuffDefine::AddRule)
      .Field("MaxOverlayCount", &BuffDefine::MaxOverlayCount);

  registry.Class<BulletDefine>("BulletDefine")
      .Constructor<>()
      .Field("Id", &BulletDefine::Id)
      .Field("BulletType", &BulletDefine::BulletType)
      .Field("BulletModel", &BulletDefine::BulletModel)
      .Field("BulletBoomEffect", &BulletDefine::BulletBoomEffect)
      .Field("BulletParam", &BulletDefine::BulletParam)
      .Field("BulletBoomSFX", &BulletDefine::BulletBoomSFX);

  registry.Class<CommonDefine>("CommonDefine")
      .Constructor<>()
      .Field("AssetsEffect", &CommonDefine::AssetsEffect)
      .Field("RecruitMax", &CommonDefine::RecruitMax)
      .Field("RecruitCD", &CommonDefine::RecruitCD)
      .Field("MinRecruitCD", &CommonDefine::MinRecruitCD)
      .Field("RecruitADSpeed", &CommonDefine::RecruitADSpeed)
      .Field("RecruitADTime", &CommonDefine::RecruitADTime)
      .Field("RecruitADTimeMax", &CommonDefine::RecruitADTimeMax)
      .Field("ComposeMax", &CommonDefine::ComposeMax)
      .Field("RainbowTimeDropCD", &CommonDefine::RainbowTimeDropCD)
      .Field("RainbowTimeDuration", &CommonDefine::RainbowTimeDuration)
      .Field("RainbowTimeInterval", &CommonDefine::RainbowTimeInterval)
      .Field("AutoComposeTime", &CommonDefine::AutoComposeTime)
      .Field("AutoComposeADSpeed", &CommonDefine::AutoComposeADSpeed)
      .Field("AutoComposeADTime", &CommonDefine::AutoComposeADTime)
      .Field("AutoComposeADTimeMax", &CommonDefine::AutoComposeADTimeMax)
      .Field("AutoComposeAdInerval", &CommonDefine::AutoComposeAdInerval)
      .Field("AutoRecruitTime", &CommonDefine::AutoRecruitTime)
      .Field("AutoRecruitADSpeed", &CommonDefine::AutoRecruitADSpeed)
      .Field("AutoRecruitADTime", &CommonDefine::AutoRecruitADTime)
      .Field("AutoRecruitADTimeMax", &CommonDefine::AutoRecruitADTimeMax)
      .Field("AutoRecruitAdInerval", &CommonDefine::AutoRecruitAdInerval)
      .Field("HeroLevel", &CommonDefine::HeroLevel)
      .Field("UFOCD", &CommonDefine::UFOCD)
      .Field("UFOAward", &CommonDefine::UFOAward)
      .Field("UFOAD", &CommonDefine::UFOAD)
      .Field("BattleADSpeed", &CommonDefine::BattleADSpeed)
      .Field("BattleADTime", &CommonDefine::BattleADTime)
      .Field("BattleADTimeMax", &CommonDefine::BattleADTimeMax)
      .Field("AttackADAddition", &CommonDefine::AttackADAddition)
      .Field("AttackADTime", &CommonDefine::AttackADTime)
      .Field("AttackADTimeMax", &CommonDefine::AttackADTimeMax)
      .Field("OfflineGoldADAddition", &CommonDefine::OfflineGoldADAddition)
      .Field("DiscoverySpeedTime", &CommonDefine::DiscoverySpeedTime)
      .Field("DiscoverySpeedFree", &CommonDefine::DiscoverySpeedFree)
      .Field("DiscoverySpeedCrystal", &CommonDefine::DiscoverySpeedCrystal)
      .Field("DiscoverySpeedCost", &CommonDefine::DiscoverySpeedCost)
      .Field("DiscoveryTimes", &CommonDefine::DiscoveryTimes)
      .Field("DiscoveryAD", &CommonDefine::DiscoveryAD)
      .Field("AboutUsURL", &CommonDefine::AboutUsURL)
      .Field("VipCrystal", &CommonDefine::VipCrystal)
      .Field("VipShopDiscount", &CommonDefine::VipShopDiscount)
      .Field("VipDiscoveryCount", &CommonDefine::VipDiscoveryCount)
      .Field("VipBuyGemCount", &CommonDefine::VipBuyGemCount)
      .Field("CritValue", &CommonDefine::CritValue)
      .Field("BuffAdCount", &CommonDefine::BuffAdCount)
      .Field("BuffAdReward", &CommonDefine::BuffAdReward)
      .Field("GuidePresented_1", &CommonDefine::GuidePresented_1)
      .Field("GuidePresented_2", &CommonDefine::GuidePresented_2)
      .Field("GuidePresented_3", &CommonDefine::GuidePresented_3)
      .Field("FakeAdIdANDROID", &CommonDefine::FakeAdIdANDROID)
      .Field("FakeAdIdIOS", &CommonDefine::FakeAdIdIOS)
      .Field("FirstRuneId", &CommonDefine::FirstRuneId)
      .Field("AwardBoxAd", &CommonDefine::AwardBoxAd)
      .Field("AwardBoxAuto", &CommonDefine::AwardBoxAuto)
      .Field("FeedBackIOSMB", &CommonDefine::FeedBackIOSMB)
      .Field("FeedBackANDROIDMB", &CommonDefine::FeedBackANDROIDMB)
      .Field("FeedBackIOSKR", &CommonDefine::FeedBackIOSKR)
      .Field("FeedBackANDROIDKR", &CommonDefine::FeedBackANDROIDKR)
      .Field("ScoreIOSMB", &CommonDefine::ScoreIOSMB)
      .Field("ScoreANDROIDMB", &CommonDefine::ScoreANDROIDMB)
      .Field("ScoreIOSKR", &CommonDefine::ScoreIOSKR)
      .Field("ScoreANDROIDKR", &CommonDefine::ScoreANDROIDKR)
      .Field("ScoreAward", &CommonDefine::ScoreAward)
      .Field("HeroPackageRefresh", &CommonDefine::HeroPackageRefresh)
      .Field("FirstRechargeReward", &CommonDefine::FirstRechargeReward)
      .Field("PrivateURLMB", &CommonDefine::PrivateURLMB)
      .Field("PrivateURLKR", &CommonDefine::PrivateURLKR)
      .Field("RankPveWorldCount", &CommonDefine::RankPveWorldCount)
      .Field("RankPveSelfPVE", &CommonDefine::RankPveSelfPVE)
      .Field("RealNameShow", &CommonDefine::RealNameShow)
      .Field("DailySignRefreshTime", &CommonDefine::DailySignRefreshTime)
      .Field("PrincessSkinDefault", &CommonDefine::PrincessSkinDefault)
      .Field("FirstTower", &CommonDefine::FirstTower)
      .Field("ChallengeAD", &CommonDefine::ChallengeAD)
      .Field("PushTime", &CommonDefine::PushTime)
      .Field("PrincessTalkShowTime", &CommonDefine::PrincessTalkShowTime)
      .Field("UnfocusPause", &CommonDefine::UnfocusPause)
      .Field("RandomDropUpper", &CommonDefine::RandomDropUpper)
      .Field("LimitProductsRefreshTime", &CommonDefine::LimitProductsRefreshTime)
      .Field("WheelCount", &CommonDefine::WheelCount)
      .Field("WheelFree", &CommonDefine::WheelFree)
      .Field("WheelCost", &CommonDefine::WheelCost)
      .Field("WheelRefreshCost", &CommonDefine::WheelRefreshCost)
      .Field("PokerRefresh", &CommonDefine::PokerRefresh)
      .Field("PokerPlayFree", &CommonDefine::PokerPlayFree)
      .Field("PokerPlayInit", &CommonDefine::PokerPlayInit)
      .Field("PokerPlayAddition", &CommonDefine::PokerPlayAddition)
      .Field("BattlePassExtAward", &CommonDefine::BattlePassExtAward)
      .Field("BattlePassExtExp", &CommonDefine::BattlePassExtExp)
      .Field("BattlePassExtCount", &CommonDefine::BattlePassExtCount)
      .Field("BattlePassCrystalToExp", &CommonDefine::BattlePassCrystalToExp)
      .Field("DailyTaskGroupCount", &CommonDefine::DailyTaskGroupCount)
      .Field("FreeScrollAD", &CommonDefine::FreeScrollAD);

  registry.Class<EffectDefine>("EffectDefine")
      .Constructor<>()
      .Field("Id", &EffectDefine::Id)
      .Field("AttachPos", &EffectDefine::AttachPos)
      .Field("EffectModel", &EffectDefine::EffectModel)
      .Field("EffectColor", &EffectDefine::EffectColor)
      .Field("Type", &EffectDefine::Type)
      .Field("Priority", &EffectDefine::Priority);

  registry.Class<EnemyGroupDefine>("EnemyGroupDefine")
      .Constructor<>()
      .Field("Id", &EnemyGroupDefine::Id)
      .Field("Style", &EnemyGroupDefine::Style)
      .Field("Seq", &EnemyGroupDefine::Seq)
      .Field("Troops", &EnemyGroupDefine::Troops)
      .Field("troopList", &EnemyGroupDefine::troopList);

  registry.Class<GodDefine>("GodDefine")
      .Constructor<>()
      .Field("Id", &GodDefine::Id)
      .Field("Name", &GodDefine::Name)
      .Field("Desc", &GodDefine::Desc)
      .Field("UISort", &GodDefine::UISort)
      .Field("UnlockPve", &GodDefine::UnlockPve)
      .Field("Skills", &GodDefine::Skills)
      .Field("Skill1Name", &GodDefine::Skill1Name)
      .Field("Skill1Desc", &GodDefine::Skill1Desc)
      .Field("Skill2Name", &GodDefine::Skill2Name)
      .Field("Skill2Desc", &GodDefine::Skill2Desc)
      .Field("Blessing1", &GodDefine::Blessing1)
      .Field("Blessing2", &GodDefine::Blessing2)
      .Field("Blessing3", &GodDefine::Blessing3)
      .Field("GodItemId", &GodDefine::GodItemId)
      .Field("CardItemId", &GodDefine::CardItemId)
      .Field("Model", &GodDefine::Model)
      .Field("Assets", &GodDefine::Assets)
      .Field("AtkKind", &GodDefine::AtkKind)
      .Field("AtkLevel", &GodDefine::AtkLevel)
      .Field("CDLevel", &GodDefine::CDLevel)
      .Field("RangeLevel", &GodDefine::RangeLevel)
      .Field("Skins", &GodDefine::Skins)
      .Field("DefaultSkin", &GodDefine::DefaultSkin);

  registry.Class<GodSkinDefine>("GodSkinDefine")
      .Constructor<>()
      .Field("Id", &GodSkinDefine::Id)
      .Field("Icon", &GodSkinDefine::Icon)
      .Field("Name", &GodSkinDefine::Name)
      .Field("Desc", &GodSkinDefine::Desc)
      .Field("God", &GodSkinDefine::God)
      .Field("Param", &GodSkinDefine::Param)
      .Field("Model", &GodSkinDefine::Model);

  registry.Class<LevelChallengeDefine>("LevelChallengeDefine")
      .Constructor<>()
      .Field("Id", &LevelChallengeDefine::Id)
      .Field("Style", &LevelChallengeDefine::Style)
      .Field("MapId", &LevelChallengeDefine::MapId)
      .Field("EnemyGroup", &LevelChallengeDefine::EnemyGroup)
      .Field("EnemyNumber", &LevelChallengeDefine::EnemyNumber)
      .Field("AdditionHp", &LevelChallengeDefine::AdditionHp)
      .Field("AwardBuffType", &LevelChallengeDefine::AwardBuffType)
      .Field("BuffValue", &LevelChallengeDefine::BuffValue)
      .Field("AwardItem", &LevelChallengeDefine::AwardItem);

  registry.Class<LevelWorldDefine>("LevelWorldDefine")
      .Constructor<>()
      .Field("Id", &LevelWorldDefine::Id)
      .Field("Style", &LevelWorldDefine::Style)
      .Field("MapId", &LevelWorldDefine::MapId)
      .Field("Levels", &LevelWorldDefine::Levels)
      .Field("AdditionHp", &LevelWorldDefine::AdditionHp)
      .Field("Gold", &LevelWorldDefine::Gold)
      .Field("OfflineGold", &LevelWorldDefine::OfflineGold)
      .Field("OfflineTower", &LevelWorldDefine::OfflineTower)
      .Field("AwardBox5", &LevelWorldDefine::AwardBox5)
      .Field("AwardBox10", &LevelWorldDefine::AwardBox10)
      .Field("PassDrop", &LevelWorldDefine::PassDrop)
      .Field("RandomDrop", &LevelWorldDefine::RandomDrop);

  registry.Class<LevelWorldMapDefine>("LevelWorldMapDefine")
      .Constructor<>()
      .Field("Id", &LevelWorldMapDefine::Id)
      .Field("SizeX", &LevelWorldMapDefine::SizeX)
      .Field("SizeY", &LevelWorldMapDefine::SizeY)
      .Field("MapStr", &LevelWorldMapDefine::MapStr)
      .Field("MapName", &LevelWorldMapDefine::MapName);

  registry.Class<ModelDefine>("ModelDefine")
      .Constructor<>()
      .Field("Model", &ModelDefine::Model)
      .Field("Center", &ModelDefine::Center)
      .Field("Head", &ModelDefine::Head);

  registry.Class<ModularUnlockDefine>("ModularUnlockDefine")
      .Constructor<>()
      .Field("Id", &ModularUnlockDefine::Id)
      .Field("PveId", &ModularUnlockDefine::PveId)
      .Field("RuneId", &ModularUnlockDefine::RuneId)
      .Field("GuideId", &ModularUnlockDefine::GuideId)
      .Field("UnlockType", &ModularUnlockDefine::UnlockType)
      .Field("Tips", &ModularUnlockDefine::Tips);

  registry.Class<MonsterDefine>("MonsterDefine")
      .Constructor<>()
      .Field("Id", &MonsterDefine::Id)
      .Field("Name", &MonsterDefine::Name)
      .Field("MoveSpeed", &MonsterDefine::MoveSpeed)
      .Field("HP", &MonsterDefine::HP)
      .Field("Gold", &MonsterDefine::Gold)
      .Field("Model", &MonsterDefine::Model)
      .Field("Rainbow", &MonsterDefine::Rainbow)
      .Field("Skill", &MonsterDefine::Skill)
      .Field("Flag", &MonsterDefine::Flag)
      .Field("DeadEffect", &MonsterDefine::DeadEffect)
      .Field("Handbook", &MonsterDefine::Handbook);

  registry.Class<RuneDefine>("RuneDefine")
      .Constructor<>()
      .Field("Id", &RuneDefine::Id)
      .Field("DropWeight", &RuneDefine::DropWeight)
      .Field("ShowValue", &RuneDefine::ShowValue)
      .Field("Value", &RuneDefine::Value)
      .Field("LevelMax", &RuneDefine::LevelMax)
      .Field("CountMax", &RuneDefine::CountMax)
      .Field("ItemId", &RuneDefine::ItemId)
      .Field("Quality", &RuneDefine::Quality)
      .Field("Kind", &RuneDefine::Kind)
      .Field("RefreshKind", &RuneDefine::RefreshKind);

  registry.Class<SkillDefine>("SkillDefine")
      .Constructor<>()
      .Field("Id", &SkillDefine::Id)
      .Field("Name", &SkillDefine::Name)
      .Field("Icon", &SkillDefine::Icon)
      .Field("IconAtlas", &SkillDefine::IconAtlas)
      .Field("Level", &SkillDefine::Level)
      .Field("Cfg", &SkillDefine::Cfg)
      .Field("Sfx", &SkillDefine::Sfx)
      .Field("SkillArgs1", &SkillDefine::SkillArgs1)
      .Field("SkillArgs2", &SkillDefine::SkillArgs2)
      .Field("SkillArgs3", &SkillDefine::SkillArgs3)
      .Field("ShowSkillArgs1", &SkillDefine::ShowSkillArgs1)
      .Field("ShowSkillArgs2", &SkillDefine::ShowSkillArgs2)
      .Field("ShowSkillArgs3", &SkillDefine::ShowSkillArgs3);

  registry.Class<TechCardUpgradeDefine>("TechCardUpgradeDefine")
      .Constructor<>()
      .Field("Level", &TechCardUpgradeDefine::Level)
      .Field("Cost", &TechCardUpgradeDefine::Cost);

  registry.Class<TechDefine>("TechDefine")
      .Constructor<>()
      .Field("Type", &TechDefine::Type)
      .Field("PerValue", &TechDefine::PerValue)
      .Field("LevelMax", &TechDefine::LevelMax)
      .Field("UpgradeInit", &TechDefine::UpgradeInit)
      .Field("UpgradeIncrease", &TechDefine::UpgradeIncrease)
      .Field("Name", &TechDefine::Name)
      .Field("Desc", &TechDefine::Desc)
      .Field("DescValueInt", &TechDefine::DescValueInt)
      .Field("Icon", &TechDefine::Icon)
      .Field("UnlockTargetId", &TechDefine::UnlockTargetId)
      .Field("UnlockTargetLevel", &TechDefine::UnlockTargetLevel)
      .Field("UnlockPveId", &TechDefine::UnlockPveId)
      .Field("TechCard", &TechDefine::TechCard);

  registry.Class<TowerAdditionAllDefine>("TowerAdditionAllDefine")
      .Constructor<>()
      .Field("Id", &TowerAdditionAllDefine::Id)
      .Field("Level", &TowerAdditionAllDefine::Level)
      .Field("Addition", &TowerAdditionAllDefine::Addition)
      .Field("AdditionHero", &TowerAdditionAllDefine::AdditionHero);

  registry.Class<TowerAdditionLevelDefine>("TowerAdditionLevelDefine")
      .Constructor<>()
      .Field("Id", &TowerAdditionLevelDefine::Id)
      .Field("Level", &TowerAdditionLevelDefine::Level)
      .Field("Addition", &TowerAdditionLevelDefine::Addition);

  registry.Class<TowerCardDefine>("TowerCardDefine")
      .Constructor<>()
      .Field("UpgradeType", &TowerCardDefine::UpgradeType)
      .Field("CardKind", &TowerCardDefine::CardKind)
      .Field("TowerName", &TowerCardDefine::TowerName)
      .Field("TowerInfo", &TowerCardDefine::TowerInfo)
      .Field("Icon", &TowerCardDefine::Icon)
      .Field("ItemId", &TowerCardDefine::ItemId);

  registry.Class<TowerCardUpgradeDefine>("TowerCardUpgradeDefine")
      .Constructor<>()
      .Field("Id", &TowerCardUpgradeDefine::Id)
      .Field("CardKind", &TowerCardUpgradeDefine::CardKind)
      .Field("Level", &TowerCardUpgradeDefine::Level)
      .Field("Cost", &TowerCardUpgradeDefine::Cost)
      .Field("Addition", &TowerCardUpgradeDefine::Addition)
      .Field("TowerLevelMax", &TowerCardUpgradeDefine::TowerLevelMax);

  registry.Class<TowerDefine>("TowerDefine")
      .Constructor<>()
      .Field("Type", &TowerDefine::Type)
      .Field("Name", &TowerDefine::Name)
      .Field("Kind", &TowerDefine::Kind)
      .Field("ComposeLevel", &TowerDefine::ComposeLevel)
      .Field("Star", &TowerDefine::Star)
      .Field("ComposeTarget", &TowerDefine::ComposeTarget)
      .Field("UpgradeType", &TowerDefine::UpgradeType)
      .Field("ModelType", &TowerDefine::ModelType)
      .Field("AttackFix", &TowerDefine::AttackFix)
      .Field("Model", &TowerDefine::Model)
      .Field("Scale", &TowerDefine::Scale)
      .Field("Icon", &TowerDefine::Icon)
      .Field("Skill", &TowerDefine::Skill)
      .Field("ShowSkill", &TowerDefine::ShowSkill)
      .Field("SkillInfo", &TowerDefine::SkillInfo)
      .Field("CD", &TowerDefine::CD)
      .Field("Range", &TowerDefine::Range)
      .Field("Crit", &TowerDefine::Crit)
      .Field("Info", &TowerDefine::Info)
      .Field("DiscoveryType", &TowerDefine::DiscoveryType)
      .Field("Power", &TowerDefine::Power)
      .Field("UnlockAward", &TowerDefine::UnlockAward)
      .Field("ItemId", &TowerDefine::ItemId)
      .Field("Assets", &TowerDefine::Assets)
      .Field("ModelEffect", &TowerDefine::ModelEffect)
      .Field("TargetFlag", &TowerDefine::TargetFlag);

  registry.Class<TowerUpgradeDefine>("TowerUpgradeDefine")
      .Constructor<>()
      .Field("Level", &TowerUpgradeDefine::Level)
      .Field("MLevel1", &TowerUpgradeDefine::MLevel1)
      .Field("MLevel2", &TowerUpgradeDefine::MLevel2)
      .Field("MLevel3", &TowerUpgradeDefine::MLevel3)
      .Field("MLevel4", &TowerUpgradeDefine::MLevel4)
      .Field("MLevel5", &TowerUpgradeDefine::MLevel5)
      .Field("MLevel6", &TowerUpgradeDefine::MLevel6)
      .Field("MLevel7", &TowerUpgradeDefine::MLevel7)
      .Field("MLevel8", &TowerUpgradeDefine::MLevel8)
      .Field("MLevel9", &TowerUpgradeDefine::MLevel9)
      .Field("MLevel10", &TowerUpgradeDefine::MLevel10)
      .Field("MLevel11", &TowerUpgradeDefine::MLevel11)
      .Field("MLevel12", &TowerUpgradeDefine::MLevel12)
      .Field("MLevel13", &TowerUpgradeDefine::MLevel13)
      .Field("MLevel14", &TowerUpgradeDefine::MLevel14)
      .Field("MLevel15", &TowerUpgradeDefine::MLevel15)
      .Field("MLevel16", &TowerUpgradeDefine::MLevel16)
      .Field("MLevel17", &TowerUpgradeDefine::MLevel17)
      .Field("MLevel18", &TowerUpgradeDefine::MLevel18)
      .Field("MLevel19", &TowerUpgradeDefine::MLevel19)
      .Field("MLevel20", &TowerUpgradeDefine::MLevel20)
      .Field("MLevel21", &TowerUpgradeDefine::MLevel21)
      .Field("MLevel22", &TowerUpgradeDefine::MLevel22)
      .Field("CostGold", &TowerUpgradeDefine::CostGold)
      .Field("CostGold1", &TowerUpgradeDefine::CostGold1)
      .Field("CostGold2", &TowerUpgradeDefine::CostGold2)
      .Field("CostGold3", &TowerUpgradeDefine::CostGold3)
      .Field("CostGold4", &TowerUpgradeDefine::CostGold4)
      .Field("CostGold5", &TowerUpgradeDefine::CostGold5)
      .Field("CostGold6", &TowerUpgradeDefine::CostGold6)
      .Field("CostGold7", &TowerUpgradeDefine::CostGold7)
      .Field("CostGold8", &TowerUpgradeDefine::CostGold8)
      .Field("CostGold9", &TowerUpgradeDefine::CostGold9)
      .Field("CostGold10", &TowerUpgradeDefine::CostGold10)
      .Field("CostGold11", &TowerUpgradeDefine::CostGold11)
      .Field("CostGold12", &TowerUpgradeDefine::CostGold12)
      .Field("CostGold13", &TowerUpgradeDefine::CostGold13)
      .Field("CostGold16", &TowerUpgradeDefine::CostGold16)
      .Field("MLevels", &TowerUpgradeDefine::MLevels);

  registry.Class<UnitsDefine>("UnitsDefine")
      .Constructor<>()
      .Field("Id", &UnitsDefine::Id)
      .Field("Power10", &UnitsDefine::Power10)
      .Field("Unit", &UnitsDefine::Unit);
}
