// Replay files: everything written is read back equal; texts that are not replays are refused
// with the line and the fault.
#include "battle/lab/replay_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills the replay with values that differ from one another, so that a field dropped or swapped in
// writing shows up when it is read back.
ReplayFile FullReplay() {
  ReplayFile replay;
  replay.level = 3;
  replay.mode = BattleMode::Challenge;
  // The largest unsigned 64-bit number, which would not survive a trip through a signed integer or
  // a double.
  replay.seed = 18446744073709551615u;
  replay.tablesDigest = "0a1b2c";
  BattleInfo& info = replay.setup;
  info.battleMode = BattleMode::Challenge;
  info.mapId = 3;
  info.wave = 2;
  info.best = 305;
  info.buffs.Add(7);
  info.towerLevels.Add(std::make_shared<TowerLevel>(1, 4, 2));
  // The list is optional, so an empty one is put in place before anything can be added through it;
  // the paths below need the same.
  info.runes = core::List<std::shared_ptr<Rune>>{};
  info.runes->Add(std::make_shared<Rune>(11, 2));
  info.techs.Add(std::make_shared<Tech>(5, 1));
  info.paths = core::List<core::List<std::int32_t>>{};
  info.paths->Add(core::List<std::int32_t>{1, 2, 3});
  info.towerKindLevels = core::List<std::int32_t>{1, 1, 2};
  auto god = std::make_shared<GodInfo>();
  god->id = 2;
  god->level = 9;
  god->skins.Add(51);
  info.gods.Add(god);
  info.rainbow = std::make_shared<Rainbow>();
  info.rainbow->unlocked = true;
  info.rainbow->nextTime = 205;
  info.challengeId = 10;
  // Neither 0.1 nor 1e-7 has an exact binary form, so writing too few digits would change them.
  info.goldPosition = {0.1f, -2.5f, 1e-7f};
  info.powerSave = true;
  // Steps may repeat but not go back, as the reader refuses a falling step. The arguments include
  // a negative number and an empty list.
  replay.inputs = {{0, "BuildTower", {1, 2, -65536}}, {0, "StartWave", {}}, {41, "SellTower", {1}}};
  // The product wraps at 32 bits, giving varied words: step 0 gives 0, step 1 gives 2654435761 and
  // step 2 gives 1013904226.
  for (std::uint32_t i = 0; i < 1201; ++i) replay.stepDigests.push_back(i * 2654435761u);
  // The gold has 30 digits, more than a 64-bit integer holds, so it travels as text.
  replay.outcome = ReplayOutcome{"won", 512, 5, 77, "123456789012345678901234567890", "ffee"};
  return replay;
}

TEST(ReplayFileTest, EverythingWrittenIsReadBackEqual) {
  const ReplayFile written = FullReplay();
  const ReplayFile read = ReplayFile::Read(written.Write());
  EXPECT_EQ(read.level, 3);
  EXPECT_EQ(read.mode, BattleMode::Challenge);
  EXPECT_EQ(read.seed, written.seed);
  EXPECT_EQ(read.tablesDigest, "0a1b2c");
  EXPECT_EQ(read.inputs, written.inputs);
  EXPECT_EQ(read.outcome, written.outcome);
  EXPECT_EQ(read.stepDigests, written.stepDigests);
  const BattleInfo& info = read.setup;
  EXPECT_EQ(info.battleMode, BattleMode::Challenge);
  EXPECT_EQ(info.best, 305);
  // Tower 1 was stored as (1, 4, 2), and its forge is the third number.
  EXPECT_EQ(info.GetTowerForge(1), 2);
  ASSERT_TRUE(info.runes.has_value());
  EXPECT_EQ((*info.runes)[0]->id, 11);
  ASSERT_TRUE(info.paths.has_value());
  EXPECT_EQ((*info.paths)[0].Count(), 3u);
  EXPECT_EQ(info.GetGodById(2)->skins[0], 51);
  EXPECT_EQ(info.rainbow->nextTime, 205);
  // Floats come back bit for bit.
  EXPECT_EQ(info.goldPosition.x, 0.1f);
  EXPECT_EQ(info.goldPosition.z, 1e-7f);
  EXPECT_TRUE(info.powerSave);
  // Absent runes, paths and rainbow stay absent, not empty.
  ReplayFile bare;
  const ReplayFile bareRead = ReplayFile::Read(bare.Write());
  EXPECT_FALSE(bareRead.setup.runes.has_value());
  EXPECT_FALSE(bareRead.setup.paths.has_value());
  EXPECT_EQ(bareRead.setup.rainbow, nullptr);
  EXPECT_FALSE(bareRead.outcome.has_value());
  // Writing what was read gives the same text again, so default values are stable too.
  EXPECT_EQ(bareRead.Write(), bare.Write());
}

TEST(ReplayFileTest, TextsThatAreNotReplaysAreRefusedWithTheLine) {
  const std::string good = FullReplay().Write();
  const std::string header = good.substr(0, good.find('\n') + 1);
  std::string manyArgs;  // 256 more after the first: one too many
  for (int i = 0; i < 256; ++i) manyArgs += ",0";
  struct Case {
    std::string text;
    std::string message;
  };
  // Each message is only a part of the expected text. The edge values sit just outside what is
  // accepted: 4294967296 is 2 to the power 32, six hex digits do not fill a word of eight, and the
  // full replay already ends with an outcome, so any further line is one too many.
  const std::vector<Case> cases{
      {"", "holds no header line"},
      {"\n  \n", "holds no header line"},
      {"[1, 2]\n", "line 1: not a JSON object"},
      {"{\"replay\": 2}\n", "line 1: not a replay of version 1"},
      {header + "{\"step\": 5, \"op\": \"A\", \"args\": []}\n{\"step\": 4, \"op\": \"B\", \"args\": []}\n", "line 3: \"step\" goes back in time"},
      {header + "{\"step\": -1, \"op\": \"A\", \"args\": []}\n", "line 2: \"step\" is negative"},
      {header + "{\"step\": 1, \"op\": \"\", \"args\": []}\n", "\"op\" must be a name"},
      {header + "{\"step\": 1, \"op\": \"A\", \"args\": [1.5]}\n", "\"args\" must be a whole number"},
      {header + "{\"step\": 1, \"op\": \"A\", \"args\": [0" + manyArgs + "]}\n", "\"args\" holds more than 256"},
      {header + "{\"step\": 1, \"op\": \"A\"}\n", "line 2: \"args\" is missing"},
      {header + "{\"outcome\": {\"result\": \"draw\", \"steps\": 1, \"waves\": 1, \"kills\": 0, \"gold\": \"0\", \"digest\": \"\"}}\n",
       "\"result\" is won, lost or unfinished"},
      {header + "{\"digests_from\": 1, \"digests\": \"0000000a\"}\n", "line 2: \"digests_from\" must continue at step 1"},
      {header + "{\"digests_from\": 0, \"digests\": \"000000\"}\n", "words of 8 hex digits"},
      {header + "{\"digests_from\": 0, \"digests\": \"\"}\n", "words of 8 hex digits"},
      {header + "{\"digests_from\": 0, \"digests\": \"0000000g\"}\n", "must be hex digits"},
      {good + "{\"step\": 600, \"op\": \"A\", \"args\": []}\n", "nothing may follow the outcome"},
      {"{\"replay\": 1, \"level\": 1, \"mode\": \"arena\"}\n", "\"mode\" is pve or challenge"},
      {"{\"replay\": 1, \"level\": 4294967296}\n", "\"level\" is out of range"},
      {"{\"replay\": 1, \"level\": 1, \"mode\": \"pve\", \"seed\": -1}\n", "\"seed\" is out of range"},
  };
  for (const Case& c : cases) {
    try {
      ReplayFile::Read(c.text);
      // Reached only when the text was read without an exception.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ReplayFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A damaged setup names its field.
  std::string damaged = good;
  // The count 23 is the length of the text searched for, so the whole field is swapped and its row
  // of three becomes a row of two. If the writer's format changes and the field is not found,
  // replace throws out_of_range.
  damaged.replace(damaged.find("\"towerLevels\":[[1,4,2]]"), 23, "\"towerLevels\":[[1,4]]");
  EXPECT_THROW(
      {
        try {
          ReplayFile::Read(damaged);
        } catch (const ReplayFormatError& e) {
          EXPECT_NE(std::string(e.what()).find("\"towerLevels\" rows must be lists of 3"), std::string::npos) << e.what();
          // Thrown on after the message check so that the enclosing macro can still see the
          // exception type.
          throw;
        }
      },
      ReplayFormatError);
}

}  // namespace
