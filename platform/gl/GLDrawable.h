// A drawable: the surface a view's GL content is presented from. It carries the size in points, the pixels
// per point and the colour format; a context gives a renderbuffer storage from it (sized bounds × contents
// scale) and presents that renderbuffer. Main thread only. See GLContext.h for the module's error model.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/gl/GLES.h"

namespace platform {

class GLContext;

// Pixels read back from GL: RGBA, 8 bits each, rows from top to bottom.
struct PixelBuffer {
    struct RGBA {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        friend bool operator==(const RGBA&, const RGBA&) = default;
    };
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width == 0 || height == 0; }
    // (0, 0) is the top-left pixel; a point outside is an assertion.
    RGBA at(int x, int y) const;
    // From rows as GL reads them (bottom to top).
    static PixelBuffer fromBottomUp(int width, int height, const uint8_t* rows);
};

enum class GLColorFormat {
    RGBA8,  // 32-bit colour with alpha
    RGB565, // 16-bit colour
};

class GLDrawable final : public Object {
public:
    static Ref<GLDrawable> make();
    ~GLDrawable() override;

    // Size in points; contents scale in pixels per point. A new size applies at the next storage call.
    Size bounds() const { return bounds_; }
    void setBounds(Size bounds) { bounds_ = bounds; }
    float contentsScale() const { return contentsScale_; }
    void setContentsScale(float scale) { contentsScale_ = scale; }
    // bounds × contents scale, rounded to whole pixels (never negative).
    int pixelWidth() const;
    int pixelHeight() const;

    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    GLColorFormat colorFormat() const { return colorFormat_; }
    void setColorFormat(GLColorFormat format) { colorFormat_ = format; }
    // Whether the contents must survive presenting. Ours always do; the setting is kept for callers.
    bool retainedBacking() const { return retainedBacking_; }
    void setRetainedBacking(bool retained) { retainedBacking_ = retained; }

    // The renderbuffer that last received storage from this drawable (0 before), and its pixel size.
    GLuint renderbuffer() const { return renderbuffer_; }
    int storageWidth() const { return storageWidth_; }
    int storageHeight() const { return storageHeight_; }
    // Frames presented from this drawable.
    uint64_t presentCount() const { return presentCount_; }

    // The renderbuffer's pixels as they are now; right after presenting, the presented frame. Uses the
    // context that allocated the storage (made current for the read if a context of another sharegroup is
    // current, then restored). Empty when there is no storage or that context is gone.
    PixelBuffer readPixels() const;

private:
    friend class GLContext;
    GLDrawable() = default;
    // Storage shared with the window (see GLContext.h): an EGL image of a texture of the storage context.
    void dropImage();

    Size bounds_;
    float contentsScale_ = 1;
    bool opaque_ = false, retainedBacking_ = false;
    GLColorFormat colorFormat_ = GLColorFormat::RGBA8;

    Weak<GLContext> storageContext_;
    GLuint renderbuffer_ = 0;
    int storageWidth_ = 0, storageHeight_ = 0;
    uint64_t presentCount_ = 0;
    void* image_ = nullptr;        // EGLImage, on imageDisplay_
    void* imageDisplay_ = nullptr; // EGLDisplay
    GLuint imageTexture_ = 0;      // of the storage context
};

} // namespace platform
