// Images: decoded bitmaps with the facts texture upload and drawing need.
//
// Error model: image bytes come from files and the network and are never trusted. Data that is corrupt,
// truncated, of an unknown format or too large (a side above kImageMaxSide pixels) gives a null image and
// one log line starting with "Image:"; decoding never throws and never asserts. Raw-pixel construction
// with a null buffer, a zero or too-large size or rows shorter than a pixel row also answers null with a
// log line. Encoding answers an empty byte vector (and logs) when the encoder fails.
//
// Images are immutable once made, so any thread may read, draw or encode one (the texture loading thread
// decodes images too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

namespace platform {

inline constexpr int kImageMaxSide = 16384;

enum class ViewContentMode; // View.h
// The drawing backend's copy of an image's pixels, opaque outside the platform's sources.
struct NativeSurface;

// How the pixels are stored: 8 bits per component, rows top to bottom, components in byte order.
enum class ImagePixelFormat {
    RGBA8,              // R, G, B, A; colour not multiplied by alpha
    RGBA8Premultiplied, // R, G, B, A; colour multiplied by alpha
    RGBX8,              // R, G, B and an unused byte (kept at 255): opaque
    Gray8,              // one grey byte: opaque
    GrayAlpha8,         // grey, alpha; grey not multiplied by alpha
    Alpha8,             // alpha only: a mask, no colour space
};

// The platform's alpha-info values for a bitmap.
enum class ImageAlphaInfo {
    None = 0,
    PremultipliedLast = 1,
    PremultipliedFirst = 2,
    Last = 3,
    First = 4,
    NoneSkipLast = 5,
    NoneSkipFirst = 6,
    Only = 7,
};

enum class ImageColorModel { Mask, Gray, RGB };

int bytesPerPixel(ImagePixelFormat format);

class Image : public Object {
public:
    // Decodes PNG or JPEG, told apart by their signatures. `scale` is the image's points-to-pixels factor.
    static Ref<Image> imageWithData(const void* bytes, size_t length, float scale = 1);
    static Ref<Image> imageWithData(const std::vector<uint8_t>& bytes, float scale = 1);
    // Reads and decodes a file. A name ending in "@2x" before its extension ("ball@2x.png") has scale 2.
    static Ref<Image> imageWithContentsOfFile(const std::string& path);
    // Copies `height` rows of `bytesPerRow` bytes each. `bitsPerComponent` is the fact reported for the
    // image (the stored pixels always have 8).
    static Ref<Image> imageWithPixels(const void* pixels, int width, int height, size_t bytesPerRow,
                                      ImagePixelFormat format, float scale = 1, int bitsPerComponent = 8);
    // Takes over an already filled buffer of tightly packed rows.
    static Ref<Image> imageWithPixels(std::vector<uint8_t> pixels, int width, int height,
                                      ImagePixelFormat format, float scale = 1, int bitsPerComponent = 8);

    ~Image() override;

    // Pixel dimensions, and the size in points (pixels / scale).
    int width() const { return width_; }
    int height() const { return height_; }
    float scale() const { return scale_; }
    Size size() const { return Size{width_ / scale_, height_ / scale_}; }

    ImagePixelFormat pixelFormat() const { return format_; }
    ImageAlphaInfo alphaInfo() const;
    ImageColorModel colorModel() const;
    bool hasColorSpace() const { return colorModel() != ImageColorModel::Mask; }
    bool hasAlpha() const;
    bool isPremultiplied() const { return format_ == ImagePixelFormat::RGBA8Premultiplied; }
    // As the source held it: 1, 2, 4, 8 or 16 for decoded PNGs (palette images report 8), 8 for JPEG.
    int bitsPerComponent() const { return bitsPerComponent_; }
    size_t bytesPerRow() const { return static_cast<size_t>(width_) * bytesPerPixel(format_); }
    const uint8_t* data() const { return pixels_.data(); }

    // Converts into `format` and writes `height()` rows of `width()` pixels to `dst`, rows `dstBytesPerRow`
    // apart (which may exceed a pixel row: the texture code pads to powers of two). Grey from colour uses
    // the usual luma weights; alpha-only sources give black colour.
    void copyPixels(void* dst, size_t dstBytesPerRow, ImagePixelFormat format) const;
    std::vector<uint8_t> pixels(ImagePixelFormat format) const;

    // PNG keeps every format losslessly (a mask is written as black with alpha). JPEG drops alpha, which
    // amounts to compositing over black; quality is 0...1.
    std::vector<uint8_t> pngRepresentation() const;
    std::vector<uint8_t> jpegRepresentation(float quality) const;

    // Drawing into the current graphics context (GraphicsContext::current(); none: nothing), in its user
    // units, with the image's point size, as GraphicsContext::drawImage draws (a stretchable image keeps its
    // caps).
    void drawAtPoint(Point point, float alpha = 1) const;
    void drawInRect(Rect rect, float alpha = 1) const;
    // ---- fitted by a view's content mode (ImageContentMode.cpp), in points
    // The rectangle that drawing into `rect` with `mode` covers: `rect` itself for scale to fill (and
    // redraw); the image scaled whole, centred, to fit inside or to cover it for aspect fit and fill; else
    // the image's own size, centred or against the edges the mode names.
    Rect convertRect(Rect rect, ViewContentMode mode) const;
    // Draws into the current graphics context (GraphicsContext::current()) over that rectangle, unclipped.
    void drawInRect(Rect rect, ViewContentMode mode) const;

    // A copy whose middle stretches when drawn larger (GraphicsContext::drawImage): `leftCapWidth` points
    // on the left and `topCapHeight` on the top keep their size, the column (row) after them stretches and
    // the rest on the right (bottom) keeps its size; 0 stretches that direction whole.
    Ref<Image> stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const;
    int leftCapWidth() const { return leftCapWidth_; }
    int topCapHeight() const { return topCapHeight_; }

    // The drawing backend's copy of the pixels, for the platform's drawing code: made once and kept;
    // borrowed, valid while the image lives.
    NativeSurface* nativeSurface() const;

private:
    Image() = default;
    bool init(std::vector<uint8_t> pixels, int width, int height, ImagePixelFormat format, float scale,
              int bitsPerComponent);

    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    ImagePixelFormat format_ = ImagePixelFormat::RGBA8;
    float scale_ = 1;
    int bitsPerComponent_ = 8;
    int leftCapWidth_ = 0, topCapHeight_ = 0;
    mutable std::once_flag surfaceOnce_;
    mutable NativeSurface* surface_ = nullptr; // made once, on first draw
};

} // namespace platform
