// A small canvas for drawing tests, and where the ink landed on it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/GraphicsContext.h"

namespace fixtures {

// Edges of the inked pixels: left and top inclusive, right and bottom exclusive.
struct InkBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    float centerX() const { return (left + right) / 2.0f; }
    float centerY() const { return (top + bottom) / 2.0f; }
};

// A transparent image context of width x height pixels (1 pixel per unit), current while the canvas
// lives; canvases nest as image contexts do, and only the newest may be read.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    platform::GraphicsContext& context() const { return *context_; }
    void clear();
    // The box of pixels whose alpha is above `threshold` (0...255).
    InkBox ink(uint8_t threshold = 64) const;
    // Unpremultiplied RGBA of one pixel (0...255 each).
    void pixel(int x, int y, uint8_t rgba[4]) const;

private:
    // Premultiplied RGBA rows of what was drawn so far.
    std::vector<uint8_t> premultiplied() const;

    int width_, height_;
    platform::GraphicsContext* context_;
};

} // namespace fixtures
