/*
 * Draws simple shapes and text on an in-memory cairo picture, and reads and writes it as PNG. A
 * canvas starts either white at a given size or from a PNG file, and both ways end in a surface
 * with one context that serves all later drawing. Drawing methods set their colour on that context
 * first, and settings carry over from call to call unless saved and restored. PixelAt and SavePng
 * flush the surface before using its pixels.
 */
#include "picture/canvas.h"

#include <cairo.h>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace picture {

// Owns both cairo handles; either may still be null when a constructor or ReadPng throws part-way.
// The context goes first, as it draws on the surface.
struct Canvas::Surface {
  cairo_surface_t* surface = nullptr;
  cairo_t* context = nullptr;

  ~Surface() {
    if (context != nullptr) cairo_destroy(context);
    if (surface != nullptr) cairo_surface_destroy(surface);
  }
};

Canvas::Canvas(int width, int height) : width_(width), height_(height), surface_(std::make_unique<Surface>()) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    throw std::invalid_argument("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels is outside 1.." + std::to_string(kMaxSide) + " per side");
  }
  surface_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // cairo reports failure through the status of the returned surface, not through a null pointer.
  if (cairo_surface_status(surface_->surface) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot make a picture: ") + cairo_status_to_string(cairo_surface_status(surface_->surface)));
  }
  surface_->context = cairo_create(surface_->surface);
  Fill({255, 255, 255, 255});
}

Canvas::Canvas(int width, int height, std::unique_ptr<Surface> surface)
    : width_(width), height_(height), surface_(std::move(surface)) {}

Canvas::~Canvas() = default;

std::unique_ptr<Canvas> Canvas::ReadPng(const std::string& path) {
  auto surface = std::make_unique<Surface>();
  surface->surface = cairo_image_surface_create_from_png(path.c_str());
  const cairo_status_t status = cairo_surface_status(surface->surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot read the picture " + path + ": " + cairo_status_to_string(status));
  }
  const int width = cairo_image_surface_get_width(surface->surface);
  const int height = cairo_image_surface_get_height(surface->surface);
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    throw std::invalid_argument("the picture " + path + " is " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
  }
  if (cairo_image_surface_get_format(surface->surface) != CAIRO_FORMAT_ARGB32) {
    // Pictures without alpha come back as RGB24; draw them onto an ARGB32 canvas so PixelAt reads one layout.
    auto canvas = std::make_unique<Canvas>(width, height);
    cairo_set_source_surface(canvas->surface_->context, surface->surface, 0, 0);
    cairo_paint(canvas->surface_->context);
    return canvas;
  }
  // ARGB32 pictures are taken over as they are and keep their transparency, with no white put
  // beneath them.
  surface->context = cairo_create(surface->surface);
  return std::unique_ptr<Canvas>(new Canvas(width, height, std::move(surface)));
}

void Canvas::SetColour(Rgba colour) {
  cairo_set_source_rgba(surface_->context, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, colour.a / 255.0);
}

void Canvas::Fill(Rgba colour) {
  cairo_save(surface_->context);
  // SOURCE replaces the pixels, alpha included, where the default operator would blend a
  // translucent colour over the old picture. The save and restore keep it from reaching later
  // drawing.
  cairo_set_operator(surface_->context, CAIRO_OPERATOR_SOURCE);
  SetColour(colour);
  cairo_paint(surface_->context);
  cairo_restore(surface_->context);
}

void Canvas::FillRect(double x, double y, double w, double h, Rgba colour) {
  SetColour(colour);
  cairo_rectangle(surface_->context, x, y, w, h);
  cairo_fill(surface_->context);
}

// The line is centred on the rectangle's edge: with x 10 and lineWidth 2 the left side covers 9 to
// 11.
void Canvas::StrokeRect(double x, double y, double w, double h, double lineWidth, Rgba colour) {
  SetColour(colour);
  cairo_set_line_width(surface_->context, lineWidth);
  cairo_rectangle(surface_->context, x, y, w, h);
  cairo_stroke(surface_->context);
}

void Canvas::Polyline(const std::vector<Point>& points, double lineWidth, Rgba colour) {
  if (points.size() < 2) return;
  SetColour(colour);
  cairo_set_line_width(surface_->context, lineWidth);
  // Round caps and joins stay set in the context after this call, so strokes drawn later have them
  // too.
  cairo_set_line_cap(surface_->context, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(surface_->context, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(surface_->context, points.front().x, points.front().y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(surface_->context, points[i].x, points[i].y);
  cairo_stroke(surface_->context);
}

void Canvas::FillCircle(Point centre, double radius, Rgba colour) {
  SetColour(colour);
  // Without a new sub-path the arc would be joined by a line to the current point, such as the one
  // Text leaves after its last glyph.
  cairo_new_sub_path(surface_->context);
  cairo_arc(surface_->context, centre.x, centre.y, radius, 0, 2 * 3.14159265358979323846);
  cairo_fill(surface_->context);
}

// The point x, y is the start of the baseline, not the top left corner of the text.
void Canvas::Text(double x, double y, double size, const std::string& text, Rgba colour) {
  SetColour(colour);
  cairo_select_font_face(surface_->context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(surface_->context, size);
  cairo_move_to(surface_->context, x, y);
  cairo_show_text(surface_->context, text.c_str());
}

Rgba Canvas::PixelAt(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the picture");
  }
  cairo_surface_flush(surface_->surface);
  // Rows are stepped by the stride, which may be more than width times 4.
  const unsigned char* row = cairo_image_surface_get_data(surface_->surface) +
                             static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_->surface);
  // Native-endian premultiplied ARGB in one 32-bit word.
  std::uint32_t word = 0;
  const unsigned char* at = row + static_cast<std::ptrdiff_t>(x) * 4;
  std::memcpy(&word, at, sizeof word);
  const auto a = static_cast<std::uint8_t>(word >> 24);
  // Undoes the alpha multiplication, rounding to nearest: 64 at alpha 128 gives (64 * 255 + 64) /
  // 128 = 128. Alpha 0 gives 0, which avoids dividing by zero.
  auto undo = [a](std::uint32_t c) {
    return static_cast<std::uint8_t>(a == 0 ? 0 : ((c & 0xFFu) * 255u + a / 2u) / a);
  };
  return {undo(word >> 16), undo(word >> 8), undo(word), a};
}

void Canvas::SavePng(const std::string& path) {
  cairo_surface_flush(surface_->surface);
  const cairo_status_t status = cairo_surface_write_to_png(surface_->surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write the picture " + path + ": " + cairo_status_to_string(status));
  }
}

}  // namespace picture
