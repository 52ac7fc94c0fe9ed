// Reading back what GL drew, for tests with the headless context current: an offscreen RGBA target with a
// pixel projection, and the texels of a texture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gl/GLES.h"

namespace test {

struct Texel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A framebuffer of `width` x `height` RGBA pixels, bound while the object lives (the previous binding is
// restored afterwards), cleared to transparent black, with the viewport and an orthographic projection in
// pixels (0, 0 at the bottom left) and identity model-view. Blending is off and TEXTURE_2D enabled.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool complete() const { return complete_; }
    // (x, y) counted from the bottom left, as GL counts.
    Texel pixel(int x, int y) const;

private:
    int width_, height_;
    GLuint framebuffer_ = 0, texture_ = 0;
    GLint previous_ = 0;
    bool complete_ = false;
};

// The texture's stored pixels as RGBA bytes (16-bit formats expanded; alpha textures give black colour),
// rows in upload order: texels[y * width + x] is the pixel x of uploaded row y.
std::vector<Texel> readTexels(GLuint texture, int width, int height);

} // namespace test
