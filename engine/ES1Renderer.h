// The OpenGL ES 1.1 renderer behind the GL view: its context, one framebuffer object, a colour
// renderbuffer whose storage comes from the view's drawable and, when a depth format is given, a depth
// renderbuffer of the same size made at the first resize.
//
// The context is made current on the creating thread (the main thread) and stays current from then on;
// while it is, the engine's model-view calls go to GL. Main thread only.
#pragma once

#include <string>

#include "engine/ESRenderer.h"
#include "platform/foundation/Object.h"
#include "platform/gl/GLContext.h"

class ES1Renderer final : public platform::Object, public ESRenderer {
public:
    ES1Renderer() = default;
    ~ES1Renderer() override;
    ES1Renderer(const ES1Renderer&) = delete;
    ES1Renderer& operator=(const ES1Renderer&) = delete;

    // `depthFormat`: 0, GL_DEPTH_COMPONENT16_OES or GL_DEPTH_COMPONENT24_OES. False when no context can be
    // made or made current.
    bool initWithDepthFormat(GLenum depthFormat) override;
    bool resizeFromLayer(platform::GLDrawable* layer) override;
    platform::GLContext* context() const override { return context_.get(); }
    CGSize backingSize() const override;
    std::string description() const;

    GLuint defaultFramebuffer() const { return defaultFramebuffer_; }
    GLuint colorRenderbuffer() const { return colorRenderbuffer_; }
    // 0 until the first resize with a depth format.
    GLuint depthBuffer() const { return depthBuffer_; }
    GLenum depthFormat() const { return depthFormat_; }

private:
    GLint backingWidth_ = 0, backingHeight_ = 0;
    platform::Ref<platform::GLContext> context_;
    GLuint defaultFramebuffer_ = 0, colorRenderbuffer_ = 0, depthBuffer_ = 0;
    GLenum depthFormat_ = 0;
};
