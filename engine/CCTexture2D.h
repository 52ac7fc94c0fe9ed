// The engine's texture: a GL ES 1.1 texture name with its pixel size, the size of the content inside it,
// the texture-coordinate extent of that content and whether its colours are premultiplied by alpha.
// Made from raw pixels, a platform image (padded to power-of-two sides, converted to the chosen pixel
// format), a string (an alpha texture drawn by the text module), a PVR file or one level of raw PVRTC data.
//
// Ownership: the texture owns its GL name and deletes it when destroyed.
// Threads: make and draw textures on the thread whose GL context is current (the main thread, or the
// texture loader's thread with its shared context). The class-wide defaults are set on the main thread
// before loading.
// Errors: resource failures (an image too large, a missing or malformed file, no device support) make
// the initialiser answer false; programming errors are assertions; an invalid pixel format is an
// exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"
#include "platform/gl/GLES.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// 0 is "not set": textures made from PVR data keep it.
enum CCPixelFormat : int32_t {
    CCPixelFormatRGBA8888 = 1,
    CCPixelFormatRGB565 = 2,
    CCPixelFormatA8 = 3,
    CCPixelFormatRGBA4444 = 4,
    CCPixelFormatRGB5A1 = 5,
};

class CCTexture2D : public platform::Object {
public:
    CCTexture2D() = default;
    ~CCTexture2D() override;
    CCTexture2D(const CCTexture2D&) = delete;
    CCTexture2D& operator=(const CCTexture2D&) = delete;

    // Uploads level 0 of `data` (rows of `width` pixels in `format`, tightly packed) and applies the
    // anti-alias parameters. A format outside 1...5 throws NSInternalInconsistencyException.
    bool initWithData(const void* data, CCPixelFormat format, unsigned width, unsigned height, CGSize size);

    // ---- Image. The image sits in the top-left corner of a buffer with power-of-two sides (transparent
    // black padding). False for no image or a rounded-up side above the configuration's maxTextureSize.
    bool initWithImage(platform::Image* image);

    // ---- Text: an A8 texture whose alpha is the text's coverage. The font is looked up by name (the
    // application's own fonts first), at `fontSize` points; one unit is one pixel here.
    // One line, as wide as it measures, centred.
    bool initWithString(const std::string& string, const std::string& fontName, float fontSize);
    // Word-wrapped in `dimensions` (rounded up to power-of-two sides for the texture).
    bool initWithString(const std::string& string, CGSize dimensions, platform::TextAlignment alignment,
                        const std::string& fontName, float fontSize);

    // ---- PVR. `path` is a full path. PVRTC data needs device support (none on Mesa).
    bool initWithPVRFile(const std::string& path);
    // One square level of `length` pixels of raw PVRTC data (bpp 2 or 4). Data shorter than the level
    // needs (bpp * length² / 8 bytes, at least 32) is refused.
    bool initWithPVRTCData(const void* data, size_t dataLength, int level, int bpp, bool hasAlpha,
                           int length);
    // The premultiplied flag that textures made from PVR data take from now on.
    static void PVRImagesHavePremultipliedAlpha(bool premultiplied);
    static bool PVRImagesHavePremultipliedAlpha();

    // ---- Pixel format used for images with alpha (and opaque 8-bit images); RGBA8888 at start.
    static void setDefaultAlphaPixelFormat(CCPixelFormat format);
    static CCPixelFormat defaultAlphaPixelFormat();

    // ---- Drawing, with the vertex and texture-coordinate client arrays enabled by the caller. Points
    // are GL units (pixels); the quad covers the whole stored texture scaled by maxS and maxT.
    void drawAtPoint(CGPoint point) const;
    void drawInRect(CGRect rect) const;

    // ---- Filtering and wrapping. Sides that are not powers of two need CLAMP_TO_EDGE (assertion).
    void setTexParameters(const ccTexParams& params);
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    // Power-of-two textures only (assertion).
    void generateMipmap();

    GLuint name() const { return name_; }
    // Pixels of the content.
    CGSize contentSize() const { return size_; }
    unsigned pixelsWide() const { return width_; }
    unsigned pixelsHigh() const { return height_; }
    CCPixelFormat pixelFormat() const { return format_; }
    float maxS() const { return maxS_; }
    void setMaxS(float maxS) { maxS_ = maxS; }
    float maxT() const { return maxT_; }
    void setMaxT(float maxT) { maxT_ = maxT; }
    bool hasPremultipliedAlpha() const { return hasPremultipliedAlpha_; }

    std::string description() const;

    // The one-pass conversion of R, G, B, A bytes to 16-bit pixels (RGB565, RGBA4444 or RGB5A1).
    static void convertPixels(const uint8_t* rgba, size_t pixelCount, CCPixelFormat format, uint16_t* out);

private:
    GLuint name_ = 0;
    CGSize size_{};
    unsigned width_ = 0;
    unsigned height_ = 0;
    CCPixelFormat format_ = CCPixelFormat(0);
    float maxS_ = 0;
    float maxT_ = 0;
    bool hasPremultipliedAlpha_ = false;
};
