// A small cairo canvas for drawing tests, and where the ink landed on it.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace fixtures {

// Edges of the inked pixels: left and top inclusive, right and bottom exclusive.
struct InkBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    float centerX() const { return (left + right) / 2.0f; }
    float centerY() const { return (top + bottom) / 2.0f; }
};

// A transparent ARGB32 surface of width x height pixels and a context on it (1 pixel per unit).
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* context() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    void clear();
    // The box of pixels whose alpha is above `threshold` (0...255).
    InkBox ink(uint8_t threshold = 64) const;
    // Unpremultiplied RGBA of one pixel (0...255 each).
    void pixel(int x, int y, uint8_t rgba[4]) const;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace fixtures
