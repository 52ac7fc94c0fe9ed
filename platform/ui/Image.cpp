/*
 * Makes immutable images from PNG or JPEG bytes, files, raw pixel buffers or cairo image surfaces.
 * Each is checked for size and scale and stored as tightly packed 8-bit rows in one
 * ImagePixelFormat layout. Conversions between layouts pass through readPixel, which yields
 * straight RGBA, and writePixel, which stores it; copyPixels, pixels and both encoders rely on
 * that pair. Drawing builds a premultiplied ARGB32 cairo surface once per image, with the image's
 * scale as its device scale, and paintImage stretches that surface into a rectangle.
 */
#include "platform/ui/Image.h"

#include <endian.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageCodec.h"
#include "platform/ui/internal/CairoDrawing.h"

namespace platform {

int bytesPerPixel(ImagePixelFormat format) {
    switch (format) {
    case ImagePixelFormat::RGBA8:
    case ImagePixelFormat::RGBA8Premultiplied:
    case ImagePixelFormat::RGBX8:
        return 4;
    case ImagePixelFormat::GrayAlpha8:
        return 2;
    case ImagePixelFormat::Gray8:
    case ImagePixelFormat::Alpha8:
        return 1;
    }
    return 4;
}

namespace {

struct Rgba {
    // Channels 0...255 are held as unsigned, so products such as 255 * 255 cannot overflow before
    // the division.
    unsigned r, g, b, a;
};

unsigned premultiply(unsigned c, unsigned a) {
    // Rounds to nearest: premultiply(200, 128) is (25600 + 127) / 255 = 100.
    return (c * a + 127) / 255;
}
unsigned unpremultiply(unsigned c, unsigned a) {
    if (a == 0) return 0;
    // Rounds to nearest and clamps: unpremultiply(100, 128) is 199, so 200 comes back as 199, and
    // unpremultiply(200, 100) is 510, which becomes 255. Zero alpha leaves no colour to recover
    // and gives 0.
    unsigned v = (c * 255 + a / 2) / a;
    return v > 255 ? 255 : v;
}
unsigned luma(unsigned r, unsigned g, unsigned b) {
    // The weights sum to 1000 and the +500 rounds, so white stays 255.
    return (r * 299 + g * 587 + b * 114 + 500) / 1000;
}

// Straight (not premultiplied) colour of one source pixel.
Rgba readPixel(const uint8_t* p, ImagePixelFormat format) {
    switch (format) {
    case ImagePixelFormat::RGBA8:
        return {p[0], p[1], p[2], p[3]};
    case ImagePixelFormat::RGBA8Premultiplied:
        return {unpremultiply(p[0], p[3]), unpremultiply(p[1], p[3]), unpremultiply(p[2], p[3]), p[3]};
    case ImagePixelFormat::RGBX8:
        return {p[0], p[1], p[2], 255};
    case ImagePixelFormat::Gray8:
        return {p[0], p[0], p[0], 255};
    case ImagePixelFormat::GrayAlpha8:
        return {p[0], p[0], p[0], p[1]};
    case ImagePixelFormat::Alpha8:
        // A mask carries no colour and reads as black with its alpha.
        return {0, 0, 0, p[0]};
    }
    return {0, 0, 0, 0};
}

// Opaque destinations composite over black, as drawing into an opaque bitmap does.
void writePixel(uint8_t* p, ImagePixelFormat format, Rgba c) {
    switch (format) {
    case ImagePixelFormat::RGBA8:
        p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
        break;
    case ImagePixelFormat::RGBA8Premultiplied:
        p[0] = uint8_t(premultiply(c.r, c.a)), p[1] = uint8_t(premultiply(c.g, c.a));
        p[2] = uint8_t(premultiply(c.b, c.a)), p[3] = uint8_t(c.a);
        break;
    case ImagePixelFormat::RGBX8:
        // Drops alpha by multiplying colour by it, which draws over black; the filler byte stays
        // 255.
        p[0] = uint8_t(premultiply(c.r, c.a)), p[1] = uint8_t(premultiply(c.g, c.a));
        p[2] = uint8_t(premultiply(c.b, c.a)), p[3] = 255;
        break;
    case ImagePixelFormat::Gray8:
        p[0] = uint8_t(premultiply(luma(c.r, c.g, c.b), c.a));
        break;
    case ImagePixelFormat::GrayAlpha8:
        p[0] = uint8_t(luma(c.r, c.g, c.b)), p[1] = uint8_t(c.a);
        break;
    case ImagePixelFormat::Alpha8:
        p[0] = uint8_t(c.a);
        break;
    }
}

bool validScale(float scale) {
    // Rejects NaN, infinities, zero and negatives; callers then use 1.
    return std::isfinite(scale) && scale > 0;
}

bool hasScaleSuffix(const std::string& path) {
    std::string stem = std::filesystem::path(path).stem().string();
    return stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0;
}

} // namespace

Image::~Image() {
    // surface_ is set only by nativeSurface, error surfaces included, and each one is destroyed
    // here.
    if (surface_) cairo_surface_destroy(asCairo(surface_));
}

bool Image::init(std::vector<uint8_t> pixels, int width, int height, ImagePixelFormat format, float scale,
                 int bitsPerComponent) {
    // Stores without checking; the factory functions validate the input before calling.
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    format_ = format;
    scale_ = scale;
    bitsPerComponent_ = bitsPerComponent;
    return true;
}

Ref<Image> Image::imageWithData(const void* bytes, size_t length, float scale) {
    if (!validScale(scale)) scale = 1;
    codec::DecodedImage decoded;
    std::string error;
    bool ok = false;
    // The signature picks the decoder. Decoder failures and unknown formats both end in one log
    // line and a null image.
    switch (codec::sniffImageType(bytes, length)) {
    case codec::ImageFileType::PNG:
        ok = codec::decodePNG(bytes, length, decoded, error);
        break;
    case codec::ImageFileType::JPEG:
        ok = codec::decodeJPEG(bytes, length, decoded, error);
        break;
    case codec::ImageFileType::Unknown:
        error = "unknown image format";
        break;
    }
    if (!ok) {
        log("Image: cannot decode %zu bytes: %s", length, error.c_str());
        return nullptr;
    }
    auto image = adopt(new Image);
    image->init(std::move(decoded.pixels), decoded.width, decoded.height, decoded.format, scale,
                decoded.bitsPerComponent);
    return image;
}

Ref<Image> Image::imageWithData(const std::vector<uint8_t>& bytes, float scale) {
    return imageWithData(bytes.data(), bytes.size(), scale);
}

Ref<Image> Image::imageWithContentsOfFile(const std::string& path) {
    std::optional<Bytes> bytes = readFile(path);
    if (!bytes) {
        log("Image: cannot read %s (missing, unreadable or not a regular file)", path.c_str());
        return nullptr;
    }
    // A failed decode here logs twice: once in imageWithData and once with the path.
    auto image = imageWithData(*bytes, hasScaleSuffix(path) ? 2.0f : 1.0f);
    if (!image) log("Image: %s is not a usable image", path.c_str());
    return image;
}

Ref<Image> Image::imageWithPixels(const void* pixels, int width, int height, size_t bytesPerRow,
                                  ImagePixelFormat format, float scale, int bitsPerComponent) {
    // Sizes are checked before any arithmetic, so the byte counts below stay small.
    if (!pixels || width <= 0 || height <= 0 || width > kImageMaxSide || height > kImageMaxSide) {
        log("Image: no pixels or bad size %d x %d", width, height);
        return nullptr;
    }
    size_t rowBytes = size_t(width) * bytesPerPixel(format);
    // Rows may be padded but not short. Width 3 in RGBA8 needs 12 bytes, so a bytesPerRow of 16 is
    // copied without its 4 padding bytes, while 8 is refused.
    if (bytesPerRow < rowBytes) {
        log("Image: rows of %zu bytes are shorter than %d pixels", bytesPerRow, width);
        return nullptr;
    }
    std::vector<uint8_t> copy(rowBytes * size_t(height));
    const auto* src = static_cast<const uint8_t*>(pixels);
    for (int y = 0; y < height; ++y)
        std::memcpy(copy.data() + rowBytes * y, src + bytesPerRow * y, rowBytes);
    return imageWithPixels(std::move(copy), width, height, format, scale, bitsPerComponent);
}

Ref<Image> Image::imageWithPixels(std::vector<uint8_t> pixels, int width, int height, ImagePixelFormat format,
                                  float scale, int bitsPerComponent) {
    if (width <= 0 || height <= 0 || width > kImageMaxSide || height > kImageMaxSide ||
        pixels.size() < size_t(width) * size_t(height) * bytesPerPixel(format)) {
        log("Image: no pixels or bad size %d x %d", width, height);
        return nullptr;
    }
    // Bytes past the last pixel are dropped, so the buffer holds exactly height rows of
    // bytesPerRow().
    pixels.resize(size_t(width) * size_t(height) * bytesPerPixel(format));
    // Forces the filler byte to 255, as the format promises, whatever the caller wrote.
    if (format == ImagePixelFormat::RGBX8)
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
    auto image = adopt(new Image);
    image->init(std::move(pixels), width, height, format, validScale(scale) ? scale : 1, bitsPerComponent);
    return image;
}

Ref<Image> imageWithSurface(cairo_surface_t* surface, float scale) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        log("Image: not an image surface");
        return nullptr;
    }
    // Flushing makes pending cairo drawing visible through the data pointer.
    cairo_surface_flush(surface);
    cairo_format_t format = cairo_image_surface_get_format(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0) {
        log("Image: empty surface");
        return nullptr;
    }
    // An A8 surface already holds one alpha byte per pixel; only its stride padding needs
    // dropping.
    if (format == CAIRO_FORMAT_A8)
        return Image::imageWithPixels(data, width, height, size_t(stride), ImagePixelFormat::Alpha8, scale);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        log("Image: unsupported surface format %d", int(format));
        return nullptr;
    }
    // ARGB32 words hold premultiplied colour. RGB24 leaves the top byte undefined, so alphaMask
    // forces it to 0xff.
    bool opaque = format == CAIRO_FORMAT_RGB24;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // Native-endian ARGB words to RGBA bytes; a loop without branches, so that it vectorises (a whole
    // screen goes through here every frame the window's views change).
    uint32_t alphaMask = opaque ? 0xff000000u : 0;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(stride) * y);
        auto* out = reinterpret_cast<uint32_t*>(pixels.data() + size_t(width) * 4 * y);
        for (int x = 0; x < width; ++x) {
            uint32_t v = row[x] | alphaMask;
            // Swaps the red and blue bytes: 0x80FF4020 (A 80, R FF, G 40, B 20) becomes
            // 0x802040FF. htole32 then stores it as the bytes FF 40 20 80, that is R, G, B, A, on
            // any host.
            out[x] = htole32((v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16));
        }
    }
    return Image::imageWithPixels(std::move(pixels), width, height,
                                  opaque ? ImagePixelFormat::RGBX8 : ImagePixelFormat::RGBA8Premultiplied,
                                  scale);
}

ImageAlphaInfo Image::alphaInfo() const {
    switch (format_) {
    case ImagePixelFormat::RGBA8:
        return ImageAlphaInfo::Last;
    case ImagePixelFormat::RGBA8Premultiplied:
        return ImageAlphaInfo::PremultipliedLast;
    case ImagePixelFormat::RGBX8:
        return ImageAlphaInfo::NoneSkipLast;
    case ImagePixelFormat::Gray8:
        return ImageAlphaInfo::None;
    case ImagePixelFormat::GrayAlpha8:
        return ImageAlphaInfo::Last;
    case ImagePixelFormat::Alpha8:
        return ImageAlphaInfo::Only;
    }
    return ImageAlphaInfo::None;
}

ImageColorModel Image::colorModel() const {
    switch (format_) {
    case ImagePixelFormat::Alpha8:
        return ImageColorModel::Mask;
    case ImagePixelFormat::Gray8:
    case ImagePixelFormat::GrayAlpha8:
        return ImageColorModel::Gray;
    default:
        return ImageColorModel::RGB;
    }
}

bool Image::hasAlpha() const {
    // RGBX8 and Gray8 report no alpha, while Alpha8 (Only) does.
    ImageAlphaInfo info = alphaInfo();
    return info != ImageAlphaInfo::None && info != ImageAlphaInfo::NoneSkipLast &&
           info != ImageAlphaInfo::NoneSkipFirst;
}

void Image::copyPixels(void* dst, size_t dstBytesPerRow, ImagePixelFormat format) const {
    auto* out = static_cast<uint8_t*>(dst);
    size_t dstRow = size_t(width_) * bytesPerPixel(format);
    // With the same layout, rows are copied as they are and only respaced to dstBytesPerRow. dst
    // must hold (height - 1) * dstBytesPerRow plus one packed row.
    if (format == format_) {
        for (int y = 0; y < height_; ++y)
            std::memcpy(out + dstBytesPerRow * y, pixels_.data() + bytesPerRow() * y, dstRow);
        return;
    }
    // Otherwise each pixel passes through straight RGBA, so a premultiplied side rounds through
    // unpremultiply or premultiply.
    int srcStep = bytesPerPixel(format_), dstStep = bytesPerPixel(format);
    for (int y = 0; y < height_; ++y) {
        const uint8_t* s = pixels_.data() + bytesPerRow() * y;
        uint8_t* d = out + dstBytesPerRow * y;
        for (int x = 0; x < width_; ++x, s += srcStep, d += dstStep)
            writePixel(d, format, readPixel(s, format_));
    }
}

std::vector<uint8_t> Image::pixels(ImagePixelFormat format) const {
    std::vector<uint8_t> out(size_t(width_) * size_t(height_) * bytesPerPixel(format));
    copyPixels(out.data(), size_t(width_) * bytesPerPixel(format), format);
    return out;
}

std::vector<uint8_t> Image::pngRepresentation() const {
    ImagePixelFormat format = format_;
    // PNG gets straight alpha, so premultiplied pixels are unpremultiplied. A mask becomes
    // grey-with-alpha with a grey of 0.
    if (format == ImagePixelFormat::RGBA8Premultiplied) format = ImagePixelFormat::RGBA8;
    if (format == ImagePixelFormat::Alpha8) format = ImagePixelFormat::GrayAlpha8;
    std::vector<uint8_t> converted;
    const uint8_t* source = pixels_.data();
    if (format != format_) {
        converted = pixels(format);
        source = converted.data();
    }
    std::vector<uint8_t> out;
    std::string error;
    if (!codec::encodePNG(source, width_, height_, size_t(width_) * bytesPerPixel(format), format, out,
                          error))
        log("Image: cannot encode PNG: %s", error.c_str());
    return out;
}

std::vector<uint8_t> Image::jpegRepresentation(float quality) const {
    // JPEG gets only RGBX8 or Gray8. writePixel converts into either by multiplying colour by
    // alpha.
    ImagePixelFormat format =
        colorModel() == ImageColorModel::RGB ? ImagePixelFormat::RGBX8 : ImagePixelFormat::Gray8;
    std::vector<uint8_t> converted;
    const uint8_t* source = pixels_.data();
    if (format != format_) {
        converted = pixels(format);
        source = converted.data();
    }
    // Non-finite quality counts as best. Other values are clamped to 0...1 and scaled, so 0.856
    // gives 86.
    if (!std::isfinite(quality)) quality = 1;
    int q = int(std::lround(std::fmin(1.0f, std::fmax(0.0f, quality)) * 100));
    std::vector<uint8_t> out;
    std::string error;
    if (!codec::encodeJPEG(source, width_, height_, size_t(width_) * bytesPerPixel(format), format, q, out,
                           error))
        log("Image: cannot encode JPEG: %s", error.c_str());
    return out;
}

NativeSurface* Image::nativeSurface() const {
    // call_once builds the surface for the first caller only; concurrent first draws wait and then
    // share it.
    std::call_once(surfaceOnce_, [this] {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            log("Image: cannot make a %d x %d surface", width_, height_);
            // Kept so that later calls don't retry.
            surface_ = asNative(s); // an error surface draws nothing
            return;
        }
        // Flush before writing into the surface's data directly; mark_dirty afterwards makes cairo
        // reread it.
        cairo_surface_flush(s);
        uint8_t* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < height_; ++y) {
            const uint8_t* src = pixels_.data() + bytesPerRow() * y;
            auto* row = reinterpret_cast<uint32_t*>(data + size_t(stride) * y);
            for (int x = 0; x < width_; ++x, src += bytesPerPixel(format_)) {
                Rgba c;
                // Cairo's ARGB32 wants premultiplied colour. Premultiplied pixels go in as they
                // are; the others are read straight and then premultiplied.
                if (format_ == ImagePixelFormat::RGBA8Premultiplied) {
                    c = {src[0], src[1], src[2], src[3]};
                } else {
                    c = readPixel(src, format_);
                    c = {premultiply(c.r, c.a), premultiply(c.g, c.a), premultiply(c.b, c.a), c.a};
                }
                // Native-endian A, R, G, B words, the inverse of imageWithSurface's swap.
                row[x] = (c.a << 24) | (c.r << 16) | (c.g << 8) | c.b;
            }
        }
        cairo_surface_mark_dirty(s);
        // The device scale makes one surface unit a point: a 2x image 20 pixels wide draws 10
        // units wide.
        cairo_surface_set_device_scale(s, scale_, scale_);
        surface_ = asNative(s);
    });
    return surface_;
}

Ref<Image> Image::stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const {
    Ref<Image> copy = adopt(new Image());
    if (!copy->init(pixels_, width_, height_, format_, scale_, bitsPerComponent_)) return nullptr;
    Size s = size();
    // Caps are in points and clamped to leave at least one point to stretch. A 10-point-wide image
    // given leftCapWidth 20 keeps 9, and negative caps become 0.
    copy->leftCapWidth_ = std::clamp(leftCapWidth, 0, std::max(0, static_cast<int>(s.width) - 1));
    copy->topCapHeight_ = std::clamp(topCapHeight, 0, std::max(0, static_cast<int>(s.height) - 1));
    return copy;
}

cairo_surface_t* cairoSurface(const Image* image) {
    return asCairo(image->nativeSurface());
}

void Image::drawAtPoint(Point point, float alpha) const {
    // Uses the image's point size, not its pixel size.
    drawInRect(Rect{point, size()}, alpha);
}

void Image::drawInRect(Rect rect, float alpha) const {
    if (GraphicsContext* context = GraphicsContext::current()) context->drawImage(this, rect, alpha);
}

void paintImage(cairo_t* cr, const Image* image, Rect rect, float alpha) {
    Size s = image ? image->size() : SizeZero;
    // Returns early for a null context, an empty rectangle or a null or empty image, which also
    // keeps the scale factors below from dividing by zero.
    if (!cr || rect.size.width == 0 || rect.size.height == 0 || s.width <= 0 || s.height <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    // Maps the image's point size onto rect: a 10 x 10 point image in a 20 x 5 rect scales by 2
    // and 0.5.
    cairo_scale(cr, rect.size.width / s.width, rect.size.height / s.height);
    cairo_rectangle(cr, 0, 0, s.width, s.height);
    // Clips to the image's bounds, because the PAD extend would otherwise fill the whole clip with
    // edge pixels.
    cairo_clip(cr);
    cairo_set_source_surface(cr, cairoSurface(image), 0, 0);
    // Edges sample their own pixels rather than fading into transparency when scaled.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, alpha);
    // Restoring undoes the translation, scale, clip and source together.
    cairo_restore(cr);
}

} // namespace platform
