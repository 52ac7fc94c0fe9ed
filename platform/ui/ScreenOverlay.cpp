// The screen's windows over the game window's GL frame: rendered with cairo into a texture of the
// window's own context, again only when something visible changed, and drawn blended over the frame.
#include <vector>

#include "platform/gl/GLES.h"
#include "platform/ui/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"

namespace platform {

bool ScreenOverlay::isStale() const {
    return !drawn_ || Renderer::screenSignature() != signature_;
}

void ScreenOverlay::draw(int width, int height) {
    if (width <= 0 || height <= 0) return;
    Rect screen = Screen::mainScreen()->bounds();
    if (screen.size.width <= 0) return;
    if (!texture_) {
        GLuint name = 0;
        glGenTextures(1, &name);
        texture_ = name;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (isStale() || width != width_ || height != height_) {
        Ref<Image> image = Renderer::renderScreen(width / screen.size.width);
        if (!image) return;
        // Premultiplied RGBA, top row first: drawn with (1, 1 - source alpha) blending below.
        std::vector<uint8_t> pixels = image->pixels(ImagePixelFormat::RGBA8Premultiplied);
        empty_ = true;
        for (size_t i = 3; i < pixels.size(); i += 4)
            if (pixels[i]) {
                empty_ = false;
                break;
            }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width(), image->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        signature_ = Renderer::screenSignature(); // drawing cleared the needsDisplay flags
        width_ = width;
        height_ = height;
        drawn_ = true;
    }
    if (empty_) return;
    static const GLfloat vertices[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const GLfloat texCoords[] = {0, 1, 1, 1, 0, 0, 1, 0}; // the image's top row is at the top
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
}

} // namespace platform
