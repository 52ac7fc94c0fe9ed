/*
 * Tests ES1Renderer on its own against bare GLDrawable layers. Initialisation makes the renderer's
 * context current and selects the GL matrix backend. The first resize creates the depth buffer and
 * sizes the framebuffer from bounds times contents scale, and a drawable with no pixels fails.
 * Destroying the renderer deletes its GL names in its own context and leaves current whichever
 * other context was current.
 */
#include "engine/ES1Renderer.h"

#include <regex>

#include <gtest/gtest.h>

#include "engine/Support/ccGLMatrix.h"
#include "platform/foundation/Log.h"
#include "platform/gl/GLDrawable.h"
#include "tests/support/HeadlessGL.h"

namespace es1_renderer_test {

using platform::GLContext;
using platform::GLDrawable;
using platform::Ref;

// The drawable is given bounds only, and its contents scale stays at whatever GLDrawable::make
// sets.
Ref<GLDrawable> drawable(float width, float height) {
    Ref<GLDrawable> layer = GLDrawable::make();
    layer->setBounds(CGSize{width, height});
    return layer;
}

TEST(ES1RendererTest, MakesItsContextCurrentAndSizesTheFramebufferFromTheDrawable) {
    Ref<ES1Renderer> renderer = platform::make<ES1Renderer>();
    ASSERT_TRUE(renderer->initWithDepthFormat(GL_DEPTH_COMPONENT16_OES));
    EXPECT_EQ(GLContext::currentContext(), renderer->context());
    EXPECT_EQ(ccGLMatrixBackend(), ccGLMatrixBackendGL());
    EXPECT_EQ(renderer->depthBuffer(), 0u); // made at the first resize

    Ref<GLDrawable> layer = drawable(200, 100);
    layer->setContentsScale(2);
    // Bounds of 200×100 at contents scale 2 give a 400×200 backing.
    EXPECT_TRUE(renderer->resizeFromLayer(layer.get()));
    EXPECT_EQ(renderer->backingSize(), (CGSize{400, 200}));
    EXPECT_NE(renderer->depthBuffer(), 0u);
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), renderer->colorRenderbuffer()); // ready to present
    // The description holds an address of at least 8 uppercase hex digits and the backing size.
    EXPECT_TRUE(std::regex_match(renderer->description(),
                                 std::regex("<ES1Renderer = [0-9A-F]{8,} \\| size = 400x200>")))
        << renderer->description();
}

TEST(ES1RendererTest, ADrawableWithoutPixelsLeavesTheFramebufferIncomplete) {
    Ref<ES1Renderer> renderer = platform::make<ES1Renderer>();
    ASSERT_TRUE(renderer->initWithDepthFormat(0));
    platform::LogCapture logs; // the storage refusal is logged by the GL layer
    // A zero-size drawable gets no storage, so the resize reports failure and the backing size
    // stays zero.
    EXPECT_FALSE(renderer->resizeFromLayer(drawable(0, 0).get()));
    EXPECT_EQ(renderer->backingSize(), CGSizeZero);
}

TEST(ES1RendererTest, GoingAwayFreesItsNamesInItsOwnContext) {
    GLContext* other = test::headlessGL();
    ASSERT_NE(other, nullptr);
    Ref<ES1Renderer> renderer = platform::make<ES1Renderer>();
    ASSERT_TRUE(renderer->initWithDepthFormat(0));
    GLuint framebuffer = renderer->defaultFramebuffer();

    // Destroyed while another context is current: that one stays current.
    GLContext::setCurrentContext(other);
    // This extra reference keeps the renderer's context alive after the renderer goes, so its
    // names can still be checked in it.
    Ref<GLContext> context(renderer->context());
    renderer = nullptr;
    EXPECT_EQ(GLContext::currentContext(), other);
    GLContext::setCurrentContext(context.get());
    // The framebuffer name is gone in the renderer's context, even though another context was
    // current at destruction.
    EXPECT_FALSE(glIsFramebufferOES(framebuffer));

    // Destroyed while its own context is current: none is current afterwards.
    renderer = platform::make<ES1Renderer>();
    ASSERT_TRUE(renderer->initWithDepthFormat(0));
    renderer = nullptr;
    EXPECT_EQ(GLContext::currentContext(), nullptr);
    // The matrix backend is cleared along with the context.
    EXPECT_EQ(ccGLMatrixBackend(), nullptr);
}

} // namespace es1_renderer_test
