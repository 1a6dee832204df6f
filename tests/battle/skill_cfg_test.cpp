/*
 * Checks how skill configuration text becomes objects, and how a skill record hands those objects
 * out. Text and a file name go into a parse function; either a filled configuration comes back, or
 * a SkillCfgError whose message holds the path of the offending key and the file name. Variables
 * are read through their getters and not just compared as data, because one that names a
 * blackboard field resolves only if it was tied to the blackboard of its own configuration. The
 * record tests then cover the accessors, which test the extension of Cfg and the kind of object
 * cached in spellCfg.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/buffs/buff_args.h"
#include "battle/skills/skill_cfg.h"
#include "battle/skills/skill_cfg_reader.h"
#include "battle/units/blackboard.h"
#include "battle/units/variable.h"
#include "platform/engine/console.h"
#include "table/records/skill_define.h"

namespace {

TEST(SkillCfg, MissingKeysKeepTheirDefaults) {
  auto cfg = ParseActiveSkillCfg("{}", "Skills/empty.abi");
  EXPECT_EQ(cfg->anim, "");
  EXPECT_EQ(cfg->bulletId, 0);
  EXPECT_FALSE(cfg->isNormalAttack);
  EXPECT_EQ(cfg->skillTriggleType, SkillTriggleType::Cd);
  EXPECT_EQ(cfg->targetFinder->findTargetType, FindTargetType::Caster);
  // The chain dereferences targetFinder, findArgs and count with no null checks, so the parser has
  // to build the nested objects even when the text is an empty object. Code that reads a
  // configuration can rely on the same.
  EXPECT_EQ(cfg->targetFinder->findArgs->count->GetIntValue(), 0);
  EXPECT_EQ(cfg->cd->GetFloatValue(), 0.0f);
  EXPECT_EQ(cfg->skillActions.Count(), 0u);
  EXPECT_EQ(cfg->blackboard->blackboardFields.Count(), 0u);
  // null is read as missing.
  EXPECT_EQ(ParseActiveSkillCfg(R"({"anim": null, "cd": null})", "Skills/null.abi")->cd->GetIntValue(), 0);
}

TEST(SkillCfg, EveryKeyIsReadAndEveryVariableSharesTheBlackboard) {
  // In a variable, valueType 0 takes intV, 1 takes floatV, and 2 takes value as the name of a
  // blackboard field. So "n" leads to the integer 3 and "dmg" to the float 1.5.
  auto cfg = ParseActiveSkillCfg(R"({
    "blackboard": {"blackboardFields": [{"name": "dmg", "fieldType": 1, "floatValue": 1.5},
                                        {"name": "n", "fieldType": 0, "intValue": 3}]},
    "anim": "attack", "skillTime": 1.25, "skillActionTime": 0.5, "isCombo": true, "bulletId": 7,
    "isNormalAttack": true, "skillTriggleType": 1,
    "cd": {"valueType": 1, "floatV": 2.5},
    "randomRate": {"valueType": 0, "intV": 30},
    "attackCount": {"valueType": 2, "value": "n"},
    "targetFinder": {"findTargetType": 3, "findArgs": {"findCenter": 1, "flags": 2,
                     "range": {"valueType": 1, "floatV": 3}, "count": {"valueType": 0, "intV": 2}}},
    "skillActions": [
      {"skillTriggerTime": 1, "actionType": 3, "damageChainArgs": {"rate": {"valueType": 2, "value": "dmg"}},
       "targetFinder": {"findTargetType": 3, "findArgs": {"range": {"valueType": 2, "value": "dmg"}}}},
      {"actionType": 0, "buffArgs": {"id": 18, "duration": {"valueType": 1, "floatV": 2},
       "buffAttrs": [{"buffAttrType": 0, "value": {"valueType": 2, "value": "dmg"}}]},
       "spawnArgs": {"attackRate": 0.5, "duration": 6}}
    ]})",
                                 "Skills/full.abi");
  EXPECT_EQ(cfg->anim, "attack");
  EXPECT_EQ(cfg->skillTime, 1.25f);
  EXPECT_EQ(cfg->skillActionTime, 0.5f);
  EXPECT_TRUE(cfg->isCombo);
  EXPECT_EQ(cfg->bulletId, 7);
  EXPECT_TRUE(cfg->isNormalAttack);
  EXPECT_EQ(cfg->skillTriggleType, SkillTriggleType::AttackCount);
  EXPECT_EQ(cfg->cd->GetFloatValue(), 2.5f);
  EXPECT_EQ(cfg->randomRate->GetIntValue(), 30);
  EXPECT_EQ(cfg->attackCount->GetIntValue(), 3);
  EXPECT_EQ(cfg->targetFinder->findArgs->findCenter, FindCenter::SkillTarget);
  // The text has a plain 3 here; a whole number is accepted where a float is expected.
  EXPECT_EQ(cfg->targetFinder->findArgs->range->GetFloatValue(), 3.0f);
  EXPECT_EQ(cfg->targetFinder->findArgs->count->GetIntValue(), 2);
  // ASSERT stops the test on a wrong count, since the lines below index the list and would read
  // past its end.
  ASSERT_EQ(cfg->skillActions.Count(), 2u);
  const auto& chain = *cfg->skillActions[0];
  EXPECT_EQ(chain.skillTriggerTime, SkillTriggerTime::OnBulletHit);
  EXPECT_EQ(chain.actionType, SkillActionType::DamageChain);
  // Variables inside actions read the configuration's blackboard.
  EXPECT_EQ(chain.damageChainArgs->rate->GetFloatValue(), 1.5f);
  EXPECT_EQ(chain.targetFinder->findArgs->range->GetFloatValue(), 1.5f);
  const auto& buff = *cfg->skillActions[1];
  EXPECT_EQ(buff.buffArgs->id, 18);
  ASSERT_EQ(buff.buffArgs->buffAttrs.Count(), 1u);
  EXPECT_EQ(buff.buffArgs->buffAttrs[0]->value->GetFloatValue(), 1.5f);
  // This compares pointers, so a blackboard with equal contents would not pass. The duration on
  // the next line is a constant of valueType 1, yet it must hold the same blackboard too.
  EXPECT_EQ(buff.buffArgs->buffAttrs[0]->value->BlackboardV(), cfg->blackboard);
  EXPECT_EQ(buff.buffArgs->duration->BlackboardV(), cfg->blackboard);
  EXPECT_EQ(buff.spawnArgs->attackRate, 0.5f);
  EXPECT_EQ(buff.spawnArgs->duration, 6.0f);
}

TEST(SkillCfg, DamagedFilesAreRefusedNamingTheKey) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // Each fragment only has to occur somewhere in the message. Several values sit just past a
  // limit: 2147483648 is one above the largest 32-bit integer, and trigger type 3 is one above the
  // last member, 2. 1e300 is a valid JSON number but far beyond what a float can hold.
  const Case cases[] = {
      {"not json", "is not valid JSON"},
      {"[1, 2]", "the document must be an object"},
      {R"({"anim": 3})", "anim must be a string"},
      {R"({"isCombo": 1})", "isCombo must be true or false"},
      {R"({"bulletId": 2147483648})", "bulletId must be a 32-bit integer"},
      {R"({"bulletId": 1.5})", "bulletId must be a 32-bit integer"},
      {R"({"skillTriggleType": 3})", "skillTriggleType must be a member number from 0 to 2"},
      {R"({"skillTime": 1e300})", "skillTime must be a single-precision number"},
      {R"({"cd": {"valueType": 5}})", "cd.valueType must be a member"},
      {R"({"skillActions": {}})", "skillActions must be a list"},
      {R"({"skillActions": [{"actionType": 17}]})", "skillActions[0].actionType must be a member"},
      {R"({"skillActions": [{"buffArgs": {"buffAttrs": [3]}}]})", "skillActions[0].buffArgs.buffAttrs[0] must be an object"},
      {R"({"targetFinder": {"findArgs": {"count": "2"}}})", "targetFinder.findArgs.count must be an object"},
  };
  for (const Case& c : cases) {
    try {
      ParseActiveSkillCfg(c.text, "Skills/bad.abi");
      // Reached only when nothing was thrown. ADD_FAILURE does not leave the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const SkillCfgError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Skills/bad.abi"), std::string::npos) << e.what();
    }
  }
  // The brackets balance, but they nest 5000 deep. Such input must also end in a SkillCfgError,
  // not in an exhausted stack.
  EXPECT_THROW(ParseActiveSkillCfg(std::string(5000, '[') + std::string(5000, ']'), "deep.abi"), SkillCfgError);
}

TEST(SkillCfg, RecordAccessorsCheckTheExtensionAndTheCachedKind) {
  SkillDefine passive;
  passive.Cfg = "Skills/aura.pbi";
  engine::ConsoleCapture console;
  // A wrong extension is a soft failure: the caller gets null and one console line, with no
  // exception.
  EXPECT_EQ(passive.ActiveSkillCfg(), nullptr);
  EXPECT_EQ(console.Count("cfg extension is wrongSkills/aura.pbi"), 1u);

  SkillDefine active;
  active.Cfg = "Skills/shot.abi";
  auto cached = ParseActiveSkillCfg("{}", active.Cfg);
  active.spellCfg = cached;
  // The same pointer must come back, which shows that the cached object is served and not parsed
  // again.
  EXPECT_EQ(active.ActiveSkillCfg(), cached);
  // Same record, asked for the other kind under a passive name: none.
  active.Cfg = "Skills/shot.pbi";
  // The extension now fits the passive accessor, but the cached object is still an active
  // configuration, so the kind check yields null.
  EXPECT_EQ(active.PassiveSkillCfg(), nullptr);

  SkillDefine missing;
  missing.Cfg = "Skills/none.abi";
  // Unlike a wrong extension, a configuration that can't be loaded throws, and the cache stays
  // empty afterwards.
  EXPECT_THROW(missing.ActiveSkillCfg(), SkillCfgError);
  EXPECT_EQ(missing.spellCfg, nullptr);
}

TEST(SkillCfg, PassiveFilesReadTheirActions) {
  auto cfg = ParsePassiveSkillCfg(R"({"skillActions": [{"actionType": 4, "buffArgs": {"id": 9}}]})", "Skills/focus.pbi");
  ASSERT_EQ(cfg->skillActions.Count(), 1u);
  EXPECT_EQ(cfg->skillActions[0]->actionType, SkillActionType::Focus);
  EXPECT_EQ(cfg->skillActions[0]->buffArgs->id, 9);
}

}  // namespace
