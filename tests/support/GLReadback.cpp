/*
 * OffscreenTarget binds a texture-backed framebuffer for as long as it lives, and readTexels draws
 * a texture through one such target as a full-size quad and reads the pixels back. Both need a
 * current GL ES 1.1 context with the OES framebuffer calls.
 */
#include "tests/support/GLReadback.h"

#include <cstddef>

namespace test {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    // The earlier binding is saved first so the destructor can restore it.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Nearest filtering makes each pixel take exactly one texel, with no blend of neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A null data pointer only allocates the storage; the glClear below gives it defined contents.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffersOES(1, &framebuffer_);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer_);
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture_, 0);
    // The constructor goes on setting up state even when the framebuffer is incomplete; callers
    // must check complete().
    complete_ = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit maps to one pixel, with (0, 0) at the bottom left.
    glOrthof(0, float(width), 0, float(height), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

OffscreenTarget::~OffscreenTarget() {
    // The earlier framebuffer is bound again before this one is deleted.
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, GLuint(previous_));
    glDeleteFramebuffersOES(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

Texel OffscreenTarget::pixel(int x, int y) const {
    uint8_t p[4] = {};
    // Coordinates outside the target give all-zero bytes without reading.
    if (x >= 0 && y >= 0 && x < width_ && y < height_) glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Texel{p[0], p[1], p[2], p[3]};
}

std::vector<Texel> readTexels(GLuint texture, int width, int height) {
    std::vector<Texel> texels(std::size_t(width) * std::size_t(height));
    OffscreenTarget target(width, height);
    // An incomplete target gives all-zero texels of the requested size.
    if (!target.complete()) return texels;
    // Texture row 0 at the top of the target; REPLACE writes the texel itself.
    const GLfloat vertices[] = {0, 0, float(width), 0, 0, float(height), float(width), float(height)};
    // Texture coordinate t = 0 is placed at the top vertices, so uploaded row 0 lands on the top
    // row of the framebuffer.
    const GLfloat coordinates[] = {0, 1, 1, 1, 0, 0, 1, 0};
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(0, 0, 0, 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Puts back MODULATE, GL's default texture environment.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    std::vector<uint8_t> rows(texels.size() * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // glReadPixels returns the bottom row first, so uploaded row y is read row height-1-y:
            // with height 4, row 0 comes from read row 3.
            const uint8_t* p = rows.data() + (std::size_t(height - 1 - y) * width + x) * 4;
            texels[std::size_t(y) * width + x] = Texel{p[0], p[1], p[2], p[3]};
        }
    return texels;
}

} // namespace test
