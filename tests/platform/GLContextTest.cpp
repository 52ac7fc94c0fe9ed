/*
 * Checks GLContext against the headless OpenGL ES 1.1 context that the HeadlessGLTest fixture
 * makes current. The areas covered are drawable-backed renderbuffer storage, presenting and
 * reading pixels back, the failure and assertion paths, sharegroups across threads, and a few
 * extension entry points. The Framebuffer helper binds a new framebuffer, gives its colour
 * renderbuffer storage from a drawable through renderbufferStorage, and can add a depth
 * renderbuffer of the same pixel size; its destructor unbinds and deletes them. Every raw GL call
 * here acts on whichever context is current on the calling thread, so a test that switches
 * contexts switches back before cleaning up.
 */
#include "platform/gl/GLContext.h"

#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/gl/GLDrawable.h"
#include "tests/support/HeadlessGL.h"

namespace gl_context_test {

using namespace platform;

// A framebuffer like the engine's renderer builds: colour storage from a drawable, optional depth.
struct Framebuffer {
    // GL object names, where 0 means not created; depth stays 0 when no depth format is asked for,
    // and the destructor checks that.
    GLuint framebuffer = 0, color = 0, depth = 0;
    // Result of renderbufferStorage; tests assert it before trusting any size or completeness
    // check.
    bool storageOk = false;

    // The order matters: the framebuffer is bound first so the attachments land on it, and the
    // colour renderbuffer is bound before renderbufferStorage because the context gives storage to
    // the bound renderbuffer. A depthFormat of 0 means colour only.
    Framebuffer(GLContext* context, GLDrawable* drawable, GLenum depthFormat) {
        glGenFramebuffersOES(1, &framebuffer);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glGenRenderbuffersOES(1, &color);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, color);
        // The colour storage takes the drawable's size in pixels, e.g. 480 × 320 points at scale 2
        // gives 960 × 640.
        storageOk = context->renderbufferStorage(GL_RENDERBUFFER_OES, drawable);
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                     color);
        if (depthFormat) {
            glGenRenderbuffersOES(1, &depth);
            glBindRenderbufferOES(GL_RENDERBUFFER_OES, depth);
            // Depth is sized from the drawable's pixel size so both attachments have equal
            // dimensions, which a complete OES framebuffer requires.
            glRenderbufferStorageOES(GL_RENDERBUFFER_OES, depthFormat, drawable->pixelWidth(),
                                     drawable->pixelHeight());
            glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                         depth);
            // Rebinding colour leaves it as the bound renderbuffer, so a later
            // presentRenderbuffer(GL_RENDERBUFFER_OES) presents the colour buffer and not the
            // depth buffer.
            glBindRenderbufferOES(GL_RENDERBUFFER_OES, color);
        }
    }
    // Returns the context to framebuffer 0 before deleting the names; the depth renderbuffer is
    // deleted only if one was created.
    ~Framebuffer() {
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glDeleteFramebuffersOES(1, &framebuffer);
        glDeleteRenderbuffersOES(1, &color);
        if (depth) glDeleteRenderbuffersOES(1, &depth);
    }
    // The parameter query reads the bound renderbuffer, so colour is rebound first and stays bound
    // afterwards.
    GLint colorParameter(GLenum name) const {
        GLint value = 0;
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, color);
        glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, name, &value);
        return value;
    }
};

// Bounds are in points, and the contents scale multiplies them into pixels; the colour format
// defaults to RGBA8.
Ref<GLDrawable> drawable(float width, float height, float scale,
                         GLColorFormat format = GLColorFormat::RGBA8) {
    Ref<GLDrawable> d = GLDrawable::make();
    d->setBounds(Size{width, height});
    d->setContentsScale(scale);
    d->setColorFormat(format);
    return d;
}

// Compares red, green and blue within the tolerance; alpha is not checked.
void expectNear(PixelBuffer::RGBA got, PixelBuffer::RGBA want, int tolerance) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

class GLContextTest : public test::HeadlessGLTest {};

TEST_F(GLContextTest, HeadlessContextIsOpenGLES11) {
    EXPECT_EQ(GLContext::currentContext(), context());
    std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // rfind with a start position of 0 can only match at the beginning, so this is a prefix test
    // on the version string.
    EXPECT_EQ(version.rfind("OpenGL ES-CM 1.1", 0), 0u) << version;
    std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    EXPECT_NE(extensions.find("GL_OES_framebuffer_object"), std::string::npos);
}

// 480 × 320 points at scale 2 must give 960 × 640 in both the renderbuffer and the drawable's own
// record, and the drawable must remember which renderbuffer it backs.
TEST_F(GLContextTest, ScaledDrawableGivesFullSizeColourAndDepthAndCompleteFramebuffer) {
    Ref<GLDrawable> surface = drawable(480, 320, 2);
    Framebuffer fb(context(), surface.get(), GL_DEPTH_COMPONENT24_OES);
    ASSERT_TRUE(fb.storageOk);
    EXPECT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    EXPECT_EQ(fb.colorParameter(GL_RENDERBUFFER_WIDTH_OES), 960);
    EXPECT_EQ(fb.colorParameter(GL_RENDERBUFFER_HEIGHT_OES), 640);
    EXPECT_EQ(surface->storageWidth(), 960);
    EXPECT_EQ(surface->storageHeight(), 640);
    EXPECT_EQ(surface->renderbuffer(), fb.color);
    GLint depthBits = 0;
    // Queried on the bound framebuffer, so it reports the 24-bit depth attachment made from
    // GL_DEPTH_COMPONENT24_OES.
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(depthBits, 24);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLContextTest, ClearColourReadsBackAfterPresent) {
    struct Case {
        GLColorFormat format;
        int tolerance;
    };
    // RGB565 keeps only 5 or 6 bits a channel, so values come back in steps of about 8 out of 255;
    // its tolerance is 9, against 1 for RGBA8.
    for (Case c : {Case{GLColorFormat::RGBA8, 1}, Case{GLColorFormat::RGB565, 9}}) {
        Ref<GLDrawable> surface = drawable(480, 320, 1, c.format);
        Framebuffer fb(context(), surface.get(), GL_DEPTH_COMPONENT16_OES);
        glViewport(0, 0, 480, 320);
        // 0.2, 0.4 and 0.6 of 255 are the 51, 102 and 153 expected below.
        glClearColor(0.2f, 0.4f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A differently coloured bottom-left corner shows the rows come back top to bottom.
        glEnable(GL_SCISSOR_TEST);
        // The scissor box is in GL coordinates, whose origin is the bottom-left, so this paints
        // the bottom-left 10 × 10 pixels red.
        glScissor(0, 0, 10, 10);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        ASSERT_TRUE(context()->presentRenderbuffer(GL_RENDERBUFFER_OES));
        // Each successful present adds one to the drawable's count; this is the first present for
        // this drawable.
        EXPECT_EQ(surface->presentCount(), 1u);

        PixelBuffer pixels = surface->readPixels();
        ASSERT_EQ(pixels.width, 480);
        ASSERT_EQ(pixels.height, 320);
        expectNear(pixels.at(240, 160), {51, 102, 153, 255}, c.tolerance);
        expectNear(pixels.at(0, 0), {51, 102, 153, 255}, c.tolerance);
        // Row 319 is the last row in the read-back buffer and holds the red GL bottom-left corner,
        // while row 0 keeps the clear colour; readPixels therefore returns rows top to bottom.
        expectNear(pixels.at(0, 319), {255, 0, 0, 255}, c.tolerance);
        // Reading back leaves the caller's framebuffer bound.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), fb.framebuffer);
    }
}

// A zero width and an oversized width both fail to get storage and log the same message.
// Presenting the bound renderbuffer then fails because it has no drawable storage. Once the
// renderbuffer is deleted, storage fails again because nothing is bound.
TEST_F(GLContextTest, StorageFailsWithoutSizeOrBoundRenderbuffer) {
    // Collects log output for the rest of the test so contains() can find the expected messages.
    LogCapture log;
    GLuint rb = 0;
    glGenRenderbuffersOES(1, &rb);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, rb);
    EXPECT_FALSE(context()->renderbufferStorage(GL_RENDERBUFFER_OES, drawable(0, 320, 2).get()));
    EXPECT_FALSE(context()->renderbufferStorage(GL_RENDERBUFFER_OES, drawable(100000, 10, 1).get()));
    EXPECT_TRUE(log.contains("cannot have storage"));
    // A renderbuffer that never got drawable storage cannot be presented.
    EXPECT_FALSE(context()->presentRenderbuffer(GL_RENDERBUFFER_OES));
    EXPECT_TRUE(log.contains("no drawable storage"));
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, 0);
    glDeleteRenderbuffersOES(1, &rb);
    EXPECT_FALSE(context()->renderbufferStorage(GL_RENDERBUFFER_OES, drawable(10, 10, 1).get()));
    EXPECT_TRUE(log.contains("no renderbuffer is bound"));
}

// Passing a non-renderbuffer target or a null drawable throws AssertionFailure instead of
// returning false. Presenting on a freshly made context that is not current throws as well.
TEST_F(GLContextTest, MisuseIsAnAssertion) {
    EXPECT_THROW(context()->renderbufferStorage(GL_FRAMEBUFFER_OES, drawable(1, 1, 1).get()),
                 AssertionFailure);
    EXPECT_THROW(context()->renderbufferStorage(GL_RENDERBUFFER_OES, nullptr), AssertionFailure);
    Ref<GLContext> other = GLContext::make();
    ASSERT_TRUE(other);
    EXPECT_THROW(other->presentRenderbuffer(GL_RENDERBUFFER_OES), AssertionFailure);
}

TEST_F(GLContextTest, SharedContextOnAnotherThreadMakesTexturesTheMainContextSees) {
    // Passing the fixture context's sharegroup makes the new context share its objects, which the
    // equality just below confirms.
    Ref<GLContext> loader = GLContext::make(context()->sharegroup());
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->sharegroup(), context()->sharegroup());

    GLuint texture = 0;
    bool madeCurrent = false;
    // Current contexts are per thread, so the worker can make the loader current without
    // disturbing the main thread's context.
    std::thread([&] {
        madeCurrent = GLContext::setCurrentContext(loader.get());
        if (!madeCurrent) return;
        // Four RGBA pixels of opaque green for a 2 × 2 texture.
        const uint8_t green[4 * 4] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
        // Waits until the upload has finished so the main context sees complete texture data after
        // join.
        glFinish();
        // Releases the loader on the worker before the thread ends.
        GLContext::setCurrentContext(nullptr);
    }).join();
    ASSERT_TRUE(madeCurrent);
    EXPECT_EQ(GLContext::currentContext(), context()); // per thread

    // The main context reads the texture the loader filled.
    GLuint fb = 0;
    glGenFramebuffersOES(1, &fb);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fb);
    // Attaching the loader's texture as a colour target lets glReadPixels read its contents
    // through the main context.
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
    ASSERT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    uint8_t pixel[4] = {};
    // Pixel (1, 1) of the 2 × 2 texture must be green: the green channel is 255 and the red
    // channel is 0.
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[0], 0);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    glDeleteFramebuffersOES(1, &fb);

    // A context of another sharegroup does not see it.
    Ref<GLContext> stranger = GLContext::make();
    ASSERT_TRUE(stranger);
    EXPECT_NE(stranger->sharegroup(), context()->sharegroup());
    ASSERT_TRUE(GLContext::setCurrentContext(stranger.get()));
    // The texture name means nothing in a different sharegroup, but it is valid again once the
    // fixture context is current.
    EXPECT_FALSE(glIsTexture(texture));
    ASSERT_TRUE(GLContext::setCurrentContext(context()));
    EXPECT_TRUE(glIsTexture(texture));
    glDeleteTextures(1, &texture);
}

TEST_F(GLContextTest, DrawableReadBackWorksWhileAnotherSharegroupIsCurrent) {
    // An 8 × 8 drawable at scale 1, filled blue through a colour-only framebuffer inside the
    // block.
    Ref<GLDrawable> surface = drawable(8, 8, 1);
    {
        Framebuffer fb(context(), surface.get(), 0);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Ref<GLContext> stranger = GLContext::make();
        ASSERT_TRUE(GLContext::setCurrentContext(stranger.get()));
        // readPixels must still return the drawable's contents while a context of another
        // sharegroup is current, and it must leave that context current.
        PixelBuffer pixels = surface->readPixels();
        EXPECT_EQ(GLContext::currentContext(), stranger.get());
        ASSERT_TRUE(GLContext::setCurrentContext(context()));
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(pixels.at(4, 4), (PixelBuffer::RGBA{0, 0, 255, 255}));
    }
    // A drawable that never received storage reads back as an empty PixelBuffer.
    EXPECT_TRUE(GLDrawable::make()->readPixels().empty());
}

// Exercises the mipmap and discard extensions. The only checks are framebuffer completeness and
// the absence of a GL error, not the contents.
TEST_F(GLContextTest, MipmapAndDiscardFunctionsAreCallable) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A null data pointer allocates level 0 without giving it any contents.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenerateMipmapOES(GL_TEXTURE_2D);
    // Level 2 of a 4 × 4 texture is 1 × 1 once the chain exists; sample it through a framebuffer.
    GLuint fb = 0;
    glGenFramebuffersOES(1, &fb);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fb);
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 2);
    EXPECT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    const GLenum attachment = GL_COLOR_ATTACHMENT0_OES;
    // Discarding tells GL the attachment's contents are no longer needed; the test only requires
    // that the call raises no error.
    glDiscardFramebufferEXT(GL_FRAMEBUFFER_OES, 1, &attachment);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    glDeleteFramebuffersOES(1, &fb);
    glDeleteTextures(1, &texture);
}

} // namespace gl_context_test
