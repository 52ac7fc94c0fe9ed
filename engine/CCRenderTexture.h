// An offscreen drawing target: a texture attached to a framebuffer of its own, into which any nodes can be
// drawn between begin and end, and a child sprite that shows the result in the scene. Its pixels can be read
// back as an image and saved as PNG or JPEG in the Documents folder.
//
// Between begin and end, nodes are drawn with the director's projection scaled so that one pixel of the
// scene is one pixel of the texture, starting at its bottom-left corner. Calls must be paired and do not
// nest.
//
// Ownership: the sprite is the node's child and the texture's only owner; sprite() is borrowed. The node
// deletes its framebuffer when destroyed.
// Errors: a framebuffer the driver will not complete raises platform::Exception ("Render Texture") from the
// initialiser; sizes that are not positive or a texture that cannot be made answer false.
// Units: pixels. Main thread, with the main GL context current.
#pragma once

#include <string>

#include "engine/CCNode.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "platform/foundation/Object.h"
#include "platform/gl/GLES.h"
#include "platform/ui/Image.h"

enum tImageFormat : int32_t {
    CCRenderTextureFormatJPEG = 0,
    CCRenderTextureFormatPNG = 1,
};

inline constexpr const char* kCCRenderTextureException = "Render Texture";

class CCRenderTexture : public CCNode {
public:
    static platform::Ref<CCRenderTexture> renderTextureWithWidth(int width, int height);

    ~CCRenderTexture() override;

    // An RGBA8888 texture whose sides are the smallest power of two at least as large as both sides (and
    // at least 8), with content size (width, height), cleared to transparent black.
    bool initWithWidth(int width, int height);

    // Redirect drawing into the texture, and back to the framebuffer bound at begin.
    void begin();
    void end();
    // Fills the texture with the colour (components 0...1). The clear colour of the screen is kept.
    void clear(float r, float g, float b, float a);

    // The content as an upright image (row 0 at the top), colours premultiplied by alpha; null when the
    // buffers cannot be had.
    platform::Ref<platform::Image> getUIImageFromBuffer();
    // Writes the content into Documents under `name`, atomically: JPEG at full quality, or PNG. False when
    // there is no image, it cannot be encoded or the file cannot be written.
    bool saveBuffer(const std::string& name);
    bool saveBuffer(const std::string& name, int format);

    CCSprite* sprite() const { return sprite_; }
    void setSprite(CCSprite* sprite) { sprite_ = sprite; }
    // Borrowed from the sprite.
    CCTexture2D* texture() const { return texture_; }
    GLuint framebuffer() const { return fbo_; }

private:
    GLuint fbo_ = 0;
    GLint oldFBO_ = 0;
    CCTexture2D* texture_ = nullptr;
    CCSprite* sprite_ = nullptr;
};
