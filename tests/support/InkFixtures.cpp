#include "tests/support/InkFixtures.h"

#include <algorithm>

namespace fixtures {

Canvas::Canvas(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::clear() {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

InkBox Canvas::ink(uint8_t threshold) const {
    cairo_surface_flush(surface_);
    int width = cairo_image_surface_get_width(surface_), height = cairo_image_surface_get_height(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    InkBox box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) <= threshold) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    if (box.right == 0) box = InkBox{};
    return box;
}

void Canvas::pixel(int x, int y, uint8_t rgba[4]) const {
    cairo_surface_flush(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    uint32_t p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_) + y * stride)[x];
    uint8_t a = uint8_t(p >> 24);
    auto un = [a](uint32_t c) {
        return a ? uint8_t(std::min<uint32_t>(255, (c & 0xFF) * 255 / a)) : uint8_t(0);
    };
    rgba[0] = un(p >> 16);
    rgba[1] = un(p >> 8);
    rgba[2] = un(p);
    rgba[3] = a;
}

} // namespace fixtures
