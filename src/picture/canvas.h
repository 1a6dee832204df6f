// A picture of fixed size in memory, drawn on with simple shapes in pixel coordinates (origin
// top left, y downwards) and written out as PNG. Colours are opaque unless their alpha says
// otherwise; lines and shape edges are antialiased, axis-aligned rectangles on whole pixels are
// exact.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace picture {

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  constexpr bool operator==(const Rgba&) const = default;
};

struct Point {
  double x = 0;
  double y = 0;
};

class Canvas {
 public:
  // The largest side accepted: far beyond any chart or map picture, small enough to stay in memory.
  static constexpr int kMaxSide = 16384;

  // Throws std::invalid_argument for a side below 1 or above kMaxSide.
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  void Fill(Rgba colour);
  void FillRect(double x, double y, double w, double h, Rgba colour);
  void StrokeRect(double x, double y, double w, double h, double lineWidth, Rgba colour);
  // An open polyline through the points; nothing for fewer than two.
  void Polyline(const std::vector<Point>& points, double lineWidth, Rgba colour);
  void FillCircle(Point centre, double radius, Rgba colour);
  // One line of text with its baseline's left end at (x, y), in a plain sans-serif face.
  void Text(double x, double y, double size, const std::string& text, Rgba colour);

  // The colour at a pixel (alpha undone); throws std::out_of_range outside the picture.
  Rgba PixelAt(int x, int y);
  // Throws std::runtime_error naming the file when it cannot be written.
  void SavePng(const std::string& path);
  // A PNG file read back; throws std::runtime_error naming the file when it is missing or not
  // a PNG picture cairo can read, std::invalid_argument when its size is out of bounds.
  static std::unique_ptr<Canvas> ReadPng(const std::string& path);

 private:
  struct Surface;

  Canvas(int width, int height, std::unique_ptr<Surface> surface);
  void SetColour(Rgba colour);

  int width_;
  int height_;
  std::unique_ptr<Surface> surface_;
};

}  // namespace picture
