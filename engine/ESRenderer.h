// What the GL view asks of its renderer: a context, framebuffer storage that follows the view's drawable,
// and the size of that storage.
#pragma once

#include "engine/ccTypes.h"
#include "platform/gl/GLES.h"

namespace platform {
class GLContext;
class GLDrawable;
} // namespace platform

class ESRenderer {
public:
    virtual ~ESRenderer() = default;

    // Creates the context and the framebuffer; `depthFormat` 0 means no depth buffer.
    virtual bool initWithDepthFormat(GLenum depthFormat) = 0;
    // Gives the colour buffer storage from the drawable (and a depth buffer of the same size); answers
    // whether the framebuffer is complete.
    virtual bool resizeFromLayer(platform::GLDrawable* layer) = 0;
    // Owned by the renderer.
    virtual platform::GLContext* context() const = 0;
    // Pixels.
    virtual CGSize backingSize() const = 0;
};
