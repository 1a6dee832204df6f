/*
 * Describes the challenge-level table as a single schema object that Schema() builds on demand and
 * hands out by reference.
 */
#include "table/records/level_challenge_define.h"

#include "table/table_schema.h"

const TableSchema<LevelChallengeDefine>& LevelChallengeDefine::Schema() {
  // A default-constructed row holds AllAttack with a BuffValue of 0, so AwardBuffType alone does
  // not show that a bonus exists.
  static const TableSchema<LevelChallengeDefine> schema(
      "LevelChallengeDefine",
      RM_TABLE_COLUMN(LevelChallengeDefine, Id),
      RM_TABLE_COLUMN(LevelChallengeDefine, Style),
      RM_TABLE_COLUMN(LevelChallengeDefine, MapId),
      RM_TABLE_COLUMN(LevelChallengeDefine, EnemyGroup),
      RM_TABLE_COLUMN(LevelChallengeDefine, EnemyNumber),
      RM_TABLE_COLUMN(LevelChallengeDefine, AdditionHp),
      RM_TABLE_COLUMN(LevelChallengeDefine, AwardBuffType),
      RM_TABLE_COLUMN(LevelChallengeDefine, BuffValue),
      RM_TABLE_COLUMN(LevelChallengeDefine, AwardItem));
  return schema;
}
