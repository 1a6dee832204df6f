// ravelmoor map on the demo bundle: a picture of the level's size with its cells where they
// belong; refusals of bad command lines and unknown levels.
#include "client/map_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "battle/lab/board_colours.h"
#include "battle/lab/board_layout.h"
#include "picture/canvas.h"
#include "temp_dir.h"

namespace {

const std::string kBundle = std::string(RM_BINARY_DIR) + "/bundle";

TEST(MapCommandTest, DrawsTheDemoLevelWithItsStartAndEnd) {
  const testsupport::TempDir dir;
  const std::string file = (dir.Path() / "level1.png").string();
  std::ostringstream out;
  std::ostringstream error;
  ASSERT_EQ(client::RunMapCommand({"--level", "1", "--cell", "10", "--bundle", kBundle, file}, out, error), 0) << error.str();
  EXPECT_NE(out.str().find("level 1 - "), std::string::npos) << out.str();
  const auto picture = picture::Canvas::ReadPng(file);
  // The demo's first grid is 9 x 7 cells, its start at the top left and its end at the bottom right.
  EXPECT_EQ(picture->Width(), 9 * 10);
  EXPECT_EQ(picture->Height(), BoardLayout::kCaptionHeight + 7 * 10);
  const BoardLayout layout{10, 9, 7};
  const picture::Point start = layout.CellCorner({0, 0});
  const picture::Point end = layout.CellCorner({8, -6});
  EXPECT_EQ(picture->PixelAt(static_cast<int>(start.x) + 1, static_cast<int>(start.y) + 1), board_colours::kStart);
  EXPECT_EQ(picture->PixelAt(static_cast<int>(end.x) + 1, static_cast<int>(end.y) + 1), board_colours::kEnd);
}

TEST(MapCommandTest, RefusesBadCommandLinesAndUnknownLevels) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string text;
  };
  const std::vector<Case> cases{
      {{"--help"}, 0, "usage: ravelmoor map --level ID"},
      {{"x.png"}, 2, "--level ID is needed"},
      {{"--level", "1"}, 2, "no picture file given"},
      {{"--level", "0", "x.png"}, 2, "--level takes a whole number from 1"},
      {{"--level", "1x", "x.png"}, 2, "not \"1x\""},
      {{"--level", "1", "--cell", "500", "x.png"}, 2, "--cell takes a whole number from 4 to 128"},
      {{"--level", "1", "--mode", "arena", "x.png"}, 2, "--mode is pve or challenge"},
      {{"--level", "1", "a.png", "b.png"}, 2, "one picture file only"},
      {{"--level", "99", "--bundle", kBundle, "x.png"}, 1, "no world level 99"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    std::ostringstream error;
    EXPECT_EQ(client::RunMapCommand(c.args, out, error), c.status) << c.args.front();
    EXPECT_NE((out.str() + error.str()).find(c.text), std::string::npos) << out.str() << error.str();
  }
}

}  // namespace
