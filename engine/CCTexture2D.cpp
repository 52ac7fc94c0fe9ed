/*
 * Wraps one GL texture name and fills it from a raw pixel buffer, an image, text or PVR/PVRTC
 * data. Image and text uploads all end in initWithData, which replaces any previous texture, binds
 * a new one with linear filtering, uploads, and records the buffer's pixel dimensions, the content
 * size and maxS/maxT, the fraction of the texture the content covers. Two process-wide settings,
 * the default pixel format for images and whether PVR data is premultiplied, are atomics read when
 * a texture is initialised. The draw methods set only the client pointers, so vertex and
 * texture-coordinate arrays must already be enabled.
 */
#include "engine/CCTexture2D.h"

#include <atomic>
#include <cinttypes>
#include <cmath>
#include <vector>

#include "engine/CCConfiguration.h"
#include "engine/CCPVRTexture.h"
#include "engine/Support/ccUtils.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"

namespace {

// Chosen for images with alpha or at least 8 bits per component; initWithImage throws when this
// holds a format validFormat rejects.
std::atomic<CCPixelFormat> gDefaultAlphaPixelFormat{CCPixelFormatRGBA8888};
std::atomic<bool> gPVRHavePremultipliedAlpha{false};

bool validFormat(CCPixelFormat format) {
    return format >= CCPixelFormatRGBA8888 && format <= CCPixelFormatRGB5A1;
}

// v & (v - 1) clears the lowest set bit: 8 & 7 = 0 is a power of two, 12 & 11 = 8 is not; 0 is
// excluded explicitly because 0 & (0 - 1) is also 0.
bool isPowerOfTwo(unsigned v) {
    return v != 0 && (v & (v - 1)) == 0;
}

// Rows of 1- and 2-byte pixels need not be 4-byte aligned: uploads read tightly packed rows.
class TightUnpack {
public:
    // The previous alignment is saved here and restored by the destructor, so uploads elsewhere
    // keep theirs; a non-positive saved value restores 4.
    TightUnpack() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightUnpack() { glPixelStorei(GL_UNPACK_ALIGNMENT, saved_ > 0 ? saved_ : 4); }
    TightUnpack(const TightUnpack&) = delete;
    TightUnpack& operator=(const TightUnpack&) = delete;

private:
    GLint saved_ = 4;
};

// A side given as a float, as an unsigned pixel count (non-finite and negative give 0).
unsigned sideFromFloat(float v) {
    if (!std::isfinite(v) || v <= 0) return 0;
    // Clamps to the largest unsigned, so the caller's rounding sees no wrapped value.
    if (v >= 4294967295.0f) return 0xFFFFFFFFu;
    return unsigned(v);
}

// Doubling from 1, so 0 gives 1.
uint64_t powerOfTwoAtLeast(unsigned v) {
    uint64_t p = 1;
    while (p < v)
        p *= 2;
    return p;
}

} // namespace

CCTexture2D::~CCTexture2D() {
    // Zero means no texture was made.
    if (name_) glDeleteTextures(1, &name_);
}

// Throws before touching GL on a bad format. width and height describe the buffer, size the
// content inside it.
bool CCTexture2D::initWithData(const void* data, CCPixelFormat format, unsigned width, unsigned height,
                               CGSize size) {
    if (!validFormat(format)) throw platform::Exception(platform::kInternalInconsistencyException, "");
    // Deleting first lets an initialised texture be initialised again without leaking its GL name.
    if (name_) glDeleteTextures(1, &name_);
    name_ = 0;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    setAntiAliasTexParameters();

    // The internal format equals the external one; A8 uploads bytes as alpha, and the 4444 and
    // 5551 formats keep RGBA with packed 16-bit types.
    GLenum glFormat = GL_RGBA, glType = GL_UNSIGNED_BYTE;
    switch (format) {
    case CCPixelFormatRGBA8888:
        break;
    case CCPixelFormatRGB565:
        glFormat = GL_RGB, glType = GL_UNSIGNED_SHORT_5_6_5;
        break;
    case CCPixelFormatA8:
        glFormat = GL_ALPHA;
        break;
    case CCPixelFormatRGBA4444:
        glType = GL_UNSIGNED_SHORT_4_4_4_4;
        break;
    case CCPixelFormatRGB5A1:
        glType = GL_UNSIGNED_SHORT_5_5_5_1;
        break;
    }
    {
        // The block ends right after the upload so the previous alignment is back before anything
        // else runs.
        TightUnpack unpack;
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(glFormat), GLsizei(width), GLsizei(height), 0, glFormat, glType,
                     data);
    }

    size_ = size;
    width_ = width;
    height_ = height;
    format_ = format;
    // Content 100 wide in a 128 buffer gives maxS 0.78125; a zero side gives 0 rather than
    // dividing by zero.
    maxS_ = width ? size.width / float(width) : 0;
    maxT_ = height ? size.height / float(height) : 0;
    // Raw data counts as not premultiplied; initWithImage overwrites this afterwards.
    hasPremultipliedAlpha_ = false;
    return true;
}

std::string CCTexture2D::description() const {
    return platform::format("<%s = %08" PRIXPTR
                            " | Name = %i | Dimensions = %ix%i | Coordinates = (%.2f, %.2f)>",
                            std::string(className()).c_str(), reinterpret_cast<uintptr_t>(this), int(name_),
                            int(width_), int(height_), double(maxS_), double(maxT_));
}

// ---- Image

void CCTexture2D::convertPixels(const uint8_t* rgba, size_t pixelCount, CCPixelFormat format, uint16_t* out) {
    // Each channel keeps its top bits: RGB565 of (255, 128, 0) is 31 << 11 | 32 << 5 | 0 = 0xFC00.
    // In RGB5A1 alpha becomes 1 only from 128 up.
    for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        unsigned r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
        switch (format) {
        case CCPixelFormatRGB565:
            out[i] = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            break;
        case CCPixelFormatRGBA4444:
            out[i] = uint16_t((r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4));
            break;
        case CCPixelFormatRGB5A1:
            out[i] = uint16_t((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | (a >> 7));
            break;
        default:
            PLATFORM_ASSERT(false, "convertPixels: not a 16-bit format");
        }
    }
}

bool CCTexture2D::initWithImage(platform::Image* image) {
    using platform::ImageAlphaInfo;
    using platform::ImagePixelFormat;
    if (!image) return false;
    unsigned imageWidth = unsigned(image->width()), imageHeight = unsigned(image->height());
    // Fails when either rounded side is zero or exceeds the device limit; a negative limit clamps
    // to 0 and rejects every image.
    unsigned width = ccNextPOT(imageWidth), height = ccNextPOT(imageHeight);
    auto maxSize = unsigned(std::max(0, CCConfiguration::sharedConfiguration()->maxTextureSize()));
    if (width == 0 || height == 0 || width > maxSize || height > maxSize) return false;

    ImageAlphaInfo info = image->alphaInfo();
    bool hasAlpha = info == ImageAlphaInfo::PremultipliedLast || info == ImageAlphaInfo::PremultipliedFirst ||
                    info == ImageAlphaInfo::Last || info == ImageAlphaInfo::First;

    CCPixelFormat format;
    // No colour space means an alpha mask, uploaded as A8.
    if (!image->hasColorSpace()) {
        format = CCPixelFormatA8;
    } else if (hasAlpha || image->bitsPerComponent() >= 8) {
        format = defaultAlphaPixelFormat();
        if (!validFormat(format))
            throw platform::Exception(platform::kInternalInconsistencyException, "Invalid pixel format");
    } else {
        // Colour without alpha and under 8 bits per component.
        format = CCPixelFormatRGB565;
    }

    // Drawn into the top-left corner of a cleared power-of-two buffer. Colour with alpha is premultiplied;
    // an opaque image (or any image going to RGB565) has alpha 255 where it lies, composited over black.
    bool premultiplied = hasAlpha && format != CCPixelFormatRGB565 && format != CCPixelFormatA8;
    size_t pixels = size_t(width) * height;
    // The 16-bit formats are drawn at 4 bytes per pixel and converted afterwards.
    size_t bytesPerPixel = format == CCPixelFormatA8 ? 1 : 4;
    std::vector<uint8_t> buffer(pixels * bytesPerPixel, 0);
    ImagePixelFormat drawn = format == CCPixelFormatA8 ? ImagePixelFormat::Alpha8
                             : premultiplied           ? ImagePixelFormat::RGBA8Premultiplied
                                                       : ImagePixelFormat::RGBX8;
    // The stride uses the padded power-of-two width, so the image lands in the buffer's top-left
    // corner.
    image->copyPixels(buffer.data(), size_t(width) * bytesPerPixel, drawn);

    CGSize contentSize{float(imageWidth), float(imageHeight)};
    if (format == CCPixelFormatRGBA8888 || format == CCPixelFormatA8) {
        initWithData(buffer.data(), format, width, height, contentSize);
    } else {
        std::vector<uint16_t> converted(pixels);
        convertPixels(buffer.data(), pixels, format, converted.data());
        // Releases the 32-bit copy before the upload so both buffers are not held during it.
        buffer = {};
        initWithData(converted.data(), format, width, height, contentSize);
    }
    // Set after initWithData, which resets the flag to false.
    hasPremultipliedAlpha_ = premultiplied;
    return true;
}

// ---- Text

bool CCTexture2D::initWithString(const std::string& string, const std::string& fontName, float fontSize) {
    // Measures the string and centres it in a box exactly that size.
    platform::Ref<platform::Font> font = platform::Font::fontWithName(fontName, fontSize);
    CGSize size = platform::sizeWithFont(string, font.get());
    return initWithString(string, size, platform::TextAlignmentCenter, fontName, fontSize);
}

bool CCTexture2D::initWithString(const std::string& string, CGSize dimensions,
                                 platform::TextAlignment alignment, const std::string& fontName,
                                 float fontSize) {
    // Sides round up to powers of two, so 100 × 20 becomes 128 × 32; a zero, negative or
    // non-finite side becomes 1.
    uint64_t width = powerOfTwoAtLeast(sideFromFloat(dimensions.width));
    uint64_t height = powerOfTwoAtLeast(sideFromFloat(dimensions.height));
    auto maxSize = uint64_t(std::max(0, CCConfiguration::sharedConfiguration()->maxTextureSize()));
    if (width > maxSize || height > maxSize) {
        CCLOG("CCTexture2D: text of %.0f x %.0f pixels is larger than the texture limit %d",
              double(dimensions.width), double(dimensions.height), int(maxSize));
        return false;
    }
    // One byte of alpha per pixel with the width as stride; the requested dimensions become the
    // content size, so maxS and maxT cover only the text box.
    std::vector<uint8_t> buffer(size_t(width * height), 0);
    platform::Ref<platform::Font> font = platform::Font::fontWithName(fontName, fontSize);
    platform::drawTextInBitmap(buffer.data(), int(width), int(height), size_t(width),
                               platform::ImagePixelFormat::Alpha8, string, platform::Rect{{0, 0}, dimensions},
                               font.get(), platform::LineBreakModeWordWrap, alignment);
    return initWithData(buffer.data(), CCPixelFormatA8, unsigned(width), unsigned(height), dimensions);
}

// ---- Drawing

void CCTexture2D::drawAtPoint(CGPoint point) const {
    // Buffer width times maxS is the content width, e.g. 128 × 0.78125 = 100.
    float width = float(width_) * maxS_, height = float(height_) * maxT_;
    // Vertices run bottom-left, bottom-right, top-left, top-right for the strip; t = maxT at the
    // bottom puts the buffer's first row, the image's top, at the top of the quad.
    const GLfloat coordinates[] = {0, maxT_, maxS_, maxT_, 0, 0, maxS_, 0};
    const GLfloat vertices[] = {point.x, point.y,          0, point.x + width, point.y,          0,
                                point.x, point.y + height, 0, point.x + width, point.y + height, 0};
    glBindTexture(GL_TEXTURE_2D, name_);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void CCTexture2D::drawInRect(CGRect rect) const {
    const GLfloat coordinates[] = {0, maxT_, maxS_, maxT_, 0, 0, maxS_, 0};
    float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // Two components per vertex; the content region is stretched to fill the rect.
    const GLfloat vertices[] = {x, y, x + w, y, x, y + h, x + w, y + h};
    glBindTexture(GL_TEXTURE_2D, name_);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// ---- PVR

bool CCTexture2D::initWithPVRFile(const std::string& path) {
    platform::Ref<CCPVRTexture> pvr = CCPVRTexture::pvrTextureWithContentsOfFile(path);
    if (!pvr) return false;
    pvr->setRetainName(true);
    if (name_) glDeleteTextures(1, &name_);
    // This texture now owns the name and deletes it in its destructor.
    name_ = pvr->name();
    width_ = pvr->width();
    height_ = pvr->height();
    size_ = CGSize{float(width_), float(height_)};
    // The whole PVR texture counts as content.
    maxS_ = maxT_ = 1;
    hasPremultipliedAlpha_ = PVRImagesHavePremultipliedAlpha();
    format_ = CCPixelFormat(0);
    setAntiAliasTexParameters();
    return true;
}

bool CCTexture2D::initWithPVRTCData(const void* data, size_t dataLength, int level, int bpp, bool hasAlpha,
                                    int length) {
    // length is the side of a square level; only 2 and 4 bits per pixel are accepted.
    if (!data || length <= 0 || (bpp != 2 && bpp != 4)) {
        CCLOG("CCTexture2D: no PVRTC data, or a bad side (%d) or bpp (%d)", length, bpp);
        return false;
    }
    // Bytes = bpp × length² / 8 with a floor of 32: 4 bpp at 256 needs 32768, 2 bpp at 4 gives 4
    // and is raised to 32. Computed in 64 bits so large sides cannot overflow.
    uint64_t needed = std::max<uint64_t>(uint64_t(bpp) * uint64_t(length) * uint64_t(length) / 8, 32);
    if (dataLength < needed) {
        CCLOG("CCTexture2D: PVRTC data of %zu bytes is shorter than the %" PRIu64
              " bytes of a %d-pixel level",
              dataLength, needed, length);
        return false;
    }
    // On unsupported hardware nothing changes and any existing texture is kept.
    if (!CCConfiguration::sharedConfiguration()->supportsPVRTC()) return false;
    if (name_) glDeleteTextures(1, &name_);
    name_ = 0;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    setAntiAliasTexParameters();
    // The base value plus 1 for 2 bpp and plus 2 with alpha, so the four combinations give four
    // consecutive formats.
    GLenum internalFormat = 0x8C00 + (bpp != 4 ? 1 : 0) + (hasAlpha ? 2 : 0);
    // Only `needed` bytes are uploaded; any longer data is ignored.
    glCompressedTexImage2D(GL_TEXTURE_2D, level, internalFormat, length, length, 0, GLsizei(needed), data);

    size_ = CGSize{float(length), float(length)};
    width_ = height_ = unsigned(length);
    maxS_ = maxT_ = 1;
    hasPremultipliedAlpha_ = PVRImagesHavePremultipliedAlpha();
    format_ = CCPixelFormat(0);
    return true;
}

void CCTexture2D::PVRImagesHavePremultipliedAlpha(bool premultiplied) {
    // Read when a PVR texture is initialised, so a change affects only textures made afterwards.
    gPVRHavePremultipliedAlpha.store(premultiplied);
}

bool CCTexture2D::PVRImagesHavePremultipliedAlpha() {
    return gPVRHavePremultipliedAlpha.load();
}

// ---- Pixel format

void CCTexture2D::setDefaultAlphaPixelFormat(CCPixelFormat format) {
    // Only later initWithImage calls see the new format.
    gDefaultAlphaPixelFormat.store(format);
}

CCPixelFormat CCTexture2D::defaultAlphaPixelFormat() {
    return gDefaultAlphaPixelFormat.load();
}

// ---- GL filter

void CCTexture2D::setTexParameters(const ccTexParams& params) {
    // A non-power-of-two texture must clamp on both axes; the image and text paths always produce
    // power-of-two sides.
    PLATFORM_ASSERT((isPowerOfTwo(width_) && isPowerOfTwo(height_)) ||
                        (params.wrapS == GL_CLAMP_TO_EDGE && params.wrapT == GL_CLAMP_TO_EDGE),
                    "GL_CLAMP_TO_EDGE should be used in NPOT textures");
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(params.wrapT));
}

void CCTexture2D::setAliasTexParameters() {
    // Nearest-neighbour sampling with edge clamping.
    setTexParameters(ccTexParams{GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
}

void CCTexture2D::setAntiAliasTexParameters() {
    setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
}

void CCTexture2D::generateMipmap() {
    // Mipmaps are generated only for power-of-two textures.
    PLATFORM_ASSERT(isPowerOfTwo(width_) && isPowerOfTwo(height_),
                    "Mimpap texture only works in POT textures");
    glBindTexture(GL_TEXTURE_2D, name_);
    glGenerateMipmapOES(GL_TEXTURE_2D);
}
