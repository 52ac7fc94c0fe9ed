/*
 * Creates and resizes the ES 1.1 framebuffer behind the GL view. initWithDepthFormat makes the
 * context current, points the engine's matrix calls at GL and creates a framebuffer with a colour
 * renderbuffer attached, leaving both bound; the view then gives the colour buffer storage from
 * its layer. resizeFromLayer runs after that on each layout: it re-takes the colour storage, reads
 * the pixel size and builds or resizes the depth buffer. The destructor deletes the names in this
 * context and then restores or clears the current context.
 */
#include "engine/ES1Renderer.h"

#include <cinttypes>
#include <cstdint>

#include "engine/Support/ccGLMatrix.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/gl/GLDrawable.h"

using platform::GLContext;

bool ES1Renderer::initWithDepthFormat(GLenum depthFormat) {
    platform::Ref<GLContext> context = GLContext::make();
    // On failure nothing is kept, so context_ stays null and the destructor returns at once.
    if (!context || !GLContext::setCurrentContext(context.get())) return false;
    context_ = context;
    // The engine's model-view calls draw into whatever context is current; from now on that is ours.
    ccGLSetMatrixBackend(ccGLMatrixBackendGL());

    glGenFramebuffersOES(1, &defaultFramebuffer_);
    PLATFORM_ASSERT(defaultFramebuffer_, "Can't create default frame buffer");
    glGenRenderbuffersOES(1, &colorRenderbuffer_);
    PLATFORM_ASSERT(colorRenderbuffer_, "Can't create default render buffer");
    // Both stay bound on return; the view's first storage call relies on the colour renderbuffer
    // being the bound one.
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, defaultFramebuffer_);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, colorRenderbuffer_);
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                 colorRenderbuffer_);
    depthFormat_ = depthFormat;

    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        platform::log("OpenGL error 0x%04X in %s", error, "-[ES1Renderer initWithDepthFormat:]");
    return true;
}

bool ES1Renderer::resizeFromLayer(platform::GLDrawable* layer) {
    // Storage and the size queries act on the bound renderbuffer, so the colour one is bound
    // first.
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, defaultFramebuffer_);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, colorRenderbuffer_);
    context_->renderbufferStorage(GL_RENDERBUFFER_OES, layer);
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_WIDTH_OES, &backingWidth_);
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_HEIGHT_OES, &backingHeight_);

    if (depthFormat_) {
        // The depth name is made once and reused; each resize reallocates its storage to the new
        // pixel size.
        if (!depthBuffer_) glGenRenderbuffersOES(1, &depthBuffer_);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, depthBuffer_);
        glRenderbufferStorageOES(GL_RENDERBUFFER_OES, depthFormat_, backingWidth_, backingHeight_);
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                     depthBuffer_);
        // Rebinding the colour buffer leaves it bound for presenting.
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, colorRenderbuffer_);
    }
    return glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
}

CGSize ES1Renderer::backingSize() const {
    return CGSize{static_cast<float>(backingWidth_), static_cast<float>(backingHeight_)};
}

std::string ES1Renderer::description() const {
    return platform::format("<%s = %08" PRIXPTR " | size = %ix%i>", std::string(className()).c_str(),
                            reinterpret_cast<uintptr_t>(this), backingWidth_, backingHeight_);
}

ES1Renderer::~ES1Renderer() {
    if (!context_) return;
    // The names belong to our context: delete them there, whatever is current now.
    platform::Ref<GLContext> previous(GLContext::currentContext());
    // Compares against the current context so that, when another context is current, it can be
    // restored after the deletes.
    bool ours = previous == context_;
    if (!ours) GLContext::setCurrentContext(context_.get());
    if (defaultFramebuffer_) glDeleteFramebuffersOES(1, &defaultFramebuffer_);
    if (colorRenderbuffer_) glDeleteRenderbuffersOES(1, &colorRenderbuffer_);
    if (depthBuffer_) glDeleteRenderbuffersOES(1, &depthBuffer_);
    // With this context current, none is left current, and the GL matrix backend is removed only
    // if it is still the installed one.
    if (ours) {
        GLContext::setCurrentContext(nullptr);
        if (ccGLMatrixBackend() == ccGLMatrixBackendGL()) ccGLSetMatrixBackend(nullptr);
    } else {
        GLContext::setCurrentContext(previous.get());
    }
}
