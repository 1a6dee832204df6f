// Canvas: exact fills, PNG written and read back, refusals of bad sizes and files.
#include "picture/canvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Every test works in a folder of its own, created before it and removed with all its contents
// afterwards. The test name is part of the path, so tests of this fixture do not meet in one
// folder.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("canvas-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(CanvasTest, RectanglesOnWholePixelsAreExactAndSurviveAPngRoundTrip) {
  picture::Canvas canvas(40, 30);
  canvas.Fill({10, 20, 30, 255});
  canvas.FillRect(10, 5, 10, 10, {200, 100, 50, 255});
  canvas.FillRect(0, 0, 40, 1, {0, 0, 0, 40});  // translucent over the fill
  canvas.FillCircle({30, 20}, 4, {1, 2, 250, 255});
  EXPECT_EQ(canvas.PixelAt(0, 29), (picture::Rgba{10, 20, 30, 255}));
  EXPECT_EQ(canvas.PixelAt(10, 5), (picture::Rgba{200, 100, 50, 255}));
  // The rectangle starts at (10, 5) and is 10 by 10, so it covers x 10 to 19 and y 5 to 14. This
  // is its last pixel; x 20 below must still show the fill.
  EXPECT_EQ(canvas.PixelAt(19, 14), (picture::Rgba{200, 100, 50, 255}));
  EXPECT_EQ(canvas.PixelAt(20, 14), (picture::Rgba{10, 20, 30, 255}));
  EXPECT_EQ(canvas.PixelAt(30, 20), (picture::Rgba{1, 2, 250, 255}));
  // Black at alpha 40 keeps 215/255 of the blue beneath, so 30 becomes about 25. The bounds allow
  // for rounding.
  const picture::Rgba blended = canvas.PixelAt(5, 0);
  EXPECT_LT(blended.b, 30);
  EXPECT_GT(blended.b, 20);

  const std::string file = (folder / "round.png").string();
  canvas.SavePng(file);
  const auto back = picture::Canvas::ReadPng(file);
  EXPECT_EQ(back->Width(), 40);
  EXPECT_EQ(back->Height(), 30);
  // The blended pixel at (5, 0) is among the points, so the file must keep mixed colours exactly
  // too.
  for (auto [x, y] : {std::pair{0, 29}, {10, 5}, {19, 14}, {30, 20}, {5, 0}}) {
    EXPECT_EQ(back->PixelAt(x, y), canvas.PixelAt(x, y)) << x << ", " << y;
  }
}

TEST_F(CanvasTest, RefusesBadSizesPixelsAndFiles) {
  EXPECT_THROW(picture::Canvas(0, 10), std::invalid_argument);
  EXPECT_THROW(picture::Canvas(10, picture::Canvas::kMaxSide + 1), std::invalid_argument);
  picture::Canvas canvas(4, 4);
  // Valid coordinates on a side of 4 are 0 to 3.
  EXPECT_THROW(canvas.PixelAt(4, 0), std::out_of_range);
  EXPECT_THROW(canvas.PixelAt(0, -1), std::out_of_range);
  // SavePng must report an absent parent folder as an error.
  EXPECT_THROW(canvas.SavePng((folder / "no-such-folder" / "x.png").string()), std::runtime_error);
  EXPECT_THROW(picture::Canvas::ReadPng((folder / "missing.png").string()), std::runtime_error);
  std::ofstream((folder / "text.png").string()) << "not a picture";
  EXPECT_THROW(picture::Canvas::ReadPng((folder / "text.png").string()), std::runtime_error);
}

TEST_F(CanvasTest, TextAndLinesDrawWithoutLeavingThePicture) {
  picture::Canvas canvas(60, 20);
  // Both ends lie 10 pixels outside the 60-pixel width, so the line has to be clipped and still
  // reach the last column, x 59.
  canvas.Polyline({{-10, 10}, {70, 10}}, 3, {255, 0, 0, 255});
  canvas.Polyline({{5, 5}}, 3, {0, 255, 0, 255});  // one point: nothing
  canvas.Text(2, 15, 12, "wave 3", {0, 0, 0, 255});
  EXPECT_EQ(canvas.PixelAt(59, 10), (picture::Rgba{255, 0, 0, 255}));
  // A new canvas starts opaque white, as this undrawn pixel shows.
  EXPECT_EQ(canvas.PixelAt(5, 2), (picture::Rgba{255, 255, 255, 255}));
}

}  // namespace
