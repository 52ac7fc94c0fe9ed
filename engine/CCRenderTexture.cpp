/*
 * An offscreen target: initWithWidth makes a zeroed power-of-two texture, attaches it to a new
 * framebuffer and shows it through a flipped child sprite. begin saves the bound framebuffer,
 * scales projection and viewport to the texture and binds its own. end rebinds the saved one and
 * restores matrix and viewport, so every draw, clear or read in between lands in the texture.
 * clear and getUIImageFromBuffer wrap their GL calls in that pair, and saveBuffer encodes the
 * read-back image into a file in Documents.
 */
#include "engine/CCRenderTexture.h"

#include <cstring>
#include <new>
#include <vector>

#include "engine/CCDirector.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Sandbox.h"

using platform::Ref;

Ref<CCRenderTexture> CCRenderTexture::renderTextureWithWidth(int width, int height) {
    auto texture = platform::make<CCRenderTexture>();
    // Null when initWithWidth answers false; a framebuffer that will not complete throws instead.
    return texture->initWithWidth(width, height) ? texture : nullptr;
}

CCRenderTexture::~CCRenderTexture() {
    if (fbo_) glDeleteFramebuffersOES(1, &fbo_);
}

bool CCRenderTexture::initWithWidth(int width, int height) {
    if (!CCNode::init()) return false;
    if (width <= 0 || height <= 0) {
        platform::log("CCRenderTexture: invalid size %d x %d", width, height);
        return false;
    }
    // Remembered so that init can rebind it after binding its own framebuffer.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &oldFBO_);

    // Doubles from 8 until both sides fit: 100 x 60 gives 128, and 5 x 5 stays 8.
    unsigned side = 8;
    while (side < unsigned(width) || side < unsigned(height))
        side *= 2;

    Ref<CCTexture2D> texture = platform::make<CCTexture2D>();
    {
        // Freed at the end of this block, once initWithData has returned.
        std::vector<uint8_t> zeros(size_t(side) * side * 4, 0);
        if (!texture->initWithData(zeros.data(), CCPixelFormatRGBA8888, side, side,
                                   CGSize{float(width), float(height)}))
            return false;
    }

    glGenFramebuffersOES(1, &fbo_);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fbo_);
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture->name(),
                              0);
    GLenum status = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
    // The caller's framebuffer is bound again before throwing; fbo_ is still set, so the
    // destructor deletes it.
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, oldFBO_);
        throw platform::Exception(kCCRenderTextureException, "Could not attach texture to framebuffer");
    }

    Ref<CCSprite> sprite = CCSprite::spriteWithTexture(texture.get());
    texture_ = texture.get(); // the sprite is its owner from here on
    sprite_ = sprite.get();
    // The texture's rows run bottom-up: the sprite shows it upside down unless flipped back.
    sprite_->setScaleY(-1);
    addChild(sprite_);
    // The source colour is taken at factor one, so the texture's colours count as already
    // multiplied by alpha.
    sprite_->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});

    glBindFramebufferOES(GL_FRAMEBUFFER_OES, oldFBO_);
    return true;
}

void CCRenderTexture::begin() {
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPushMatrix();

    // Scale the scene so that its pixels land one to one on the texture's content area.
    const CGSize texSize = texture_->contentSize();
    const CGSize size = CCDirector::sharedDirector()->displaySize();
    // A 480-wide display and 240-wide content give rw 2 and x from -0.5 to 0.5, which doubles x so
    // the display's projection fits the 240-pixel viewport.
    const float rw = size.width / texSize.width, rh = size.height / texSize.height;
    glOrthof(-1 / rw, 1 / rw, -1 / rh, 1 / rh, -1, 1);
    glViewport(0, 0, GLsizei(texSize.width), GLsizei(texSize.height));

    // Read again here so end returns to whatever was bound at this begin, not at init.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &oldFBO_);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fbo_);

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
}

void CCRenderTexture::end() {
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, oldFBO_);
    // Pops the matrix begin pushed, undoing the scaling.
    glPopMatrix();
    const CGSize size = CCDirector::sharedDirector()->displaySize();
    glViewport(0, 0, GLsizei(size.width), GLsizei(size.height));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void CCRenderTexture::clear(float r, float g, float b, float a) {
    // The screen clears with the same state every frame: keep its colour.
    GLfloat screenColor[4];
    // Saved before begin; the snapshot's clear colour would otherwise stay for the next screen
    // clear.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, screenColor);
    begin();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    end();
    glClearColor(screenColor[0], screenColor[1], screenColor[2], screenColor[3]);
}

Ref<platform::Image> CCRenderTexture::getUIImageFromBuffer() {
    const CGSize texSize = texture_->contentSize();
    const int width = int(texSize.width), height = int(texSize.height);
    const size_t rowLength = size_t(width) * 4;
    std::vector<uint8_t> pixels, upright;
    // Two full buffers are needed, the read-back and the flipped one; a failed allocation answers
    // null.
    try {
        pixels.resize(rowLength * size_t(height));
        upright.resize(rowLength * size_t(height));
    } catch (const std::bad_alloc&) {
        platform::log("CCRenderTexture: no memory to read back %d x %d pixels", width, height);
        return nullptr;
    }

    begin();
    // Inside begin and end, so the read comes from the texture's framebuffer.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    end();

    // GL's row 0 is the bottom one.
    for (int y = 0; y < height; ++y)
        std::memcpy(&upright[size_t(y) * rowLength], &pixels[size_t(height - 1 - y) * rowLength], rowLength);
    // The flipped buffer is moved into the image, so no further copy is made here.
    return platform::Image::imageWithPixels(std::move(upright), width, height,
                                            platform::ImagePixelFormat::RGBA8Premultiplied);
}

bool CCRenderTexture::saveBuffer(const std::string& name) {
    return saveBuffer(name, CCRenderTextureFormatJPEG);
}

bool CCRenderTexture::saveBuffer(const std::string& name, int format) {
    // The name is a file in Documents, never a path that could lead out of it.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        platform::log("CCRenderTexture: refusing to save under the name \"%s\"", name.c_str());
        return false;
    }
    Ref<platform::Image> image = getUIImageFromBuffer();
    if (!image) return false;
    // Any format other than PNG encodes as JPEG at quality 1.
    std::vector<uint8_t> data =
        format == CCRenderTextureFormatPNG ? image->pngRepresentation() : image->jpegRepresentation(1.0f);
    // Empty data counts as a failed encoding.
    if (data.empty()) return false;
    const std::string path = platform::stringByAppendingPathComponent(platform::Sandbox::documents(), name);
    return platform::writeFileAtomically(path, data.data(), data.size());
}
