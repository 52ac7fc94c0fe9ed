/*
 * Generates image fixtures. A PixelSource maps (x, y, width, height) to an RGBA colour; makePNG
 * and makeJPEG sample it once per pixel and encode the result into memory with libpng or libjpeg,
 * and writeFixture stores the bytes in a fixtures folder. An encoding failure is recorded as a
 * non-fatal test failure and yields an empty vector. Both libraries report errors by longjmp, so
 * their calls run where a jump skips no C++ object that still needs destroying.
 */
#include "tests/support/ImageFixtures.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

namespace fixtures {

namespace {

// A linear blend rounded to the nearest value: with n=5, a=0, b=255 and i=2 it gives (510+2)/4 =
// 128. i=0 gives a and i=n-1 gives b; n of 0 or 1 gives a.
uint8_t mix(uint8_t a, uint8_t b, int i, int n) {
    if (n <= 1) return a;
    return uint8_t((a * (n - 1 - i) + b * i + (n - 1) / 2) / (n - 1));
}

Rgba8 mix(Rgba8 a, Rgba8 b, int i, int n) {
    return {mix(a.r, b.r, i, n), mix(a.g, b.g, i, n), mix(a.b, b.b, i, n), mix(a.a, b.a, i, n)};
}

// Jumps back to the setjmp in makePNG, which then discards the partial output.
void pngFail(png_structp png, png_const_charp message) {
    ADD_FAILURE() << "PNG fixture: " << message;
    png_longjmp(png, 1);
}

// Appends each chunk libpng writes to the vector registered as its io pointer.
void pngSink(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// index counts samples, not bytes. 16-bit samples are stored big-endian. Depths below 8 are packed
// from the high bit and ORed in, so the row must start zeroed: at depth 2, index 5 is bit 10,
// which is byte 1 shifted left by 4.
void putSample(std::vector<uint8_t>& row, size_t index, unsigned value, int depth) {
    if (depth == 8) {
        row[index] = uint8_t(value);
    } else if (depth == 16) {
        row[index * 2] = uint8_t(value >> 8);
        row[index * 2 + 1] = uint8_t(value);
    } else {
        size_t bit = index * size_t(depth);
        row[bit / 8] |= uint8_t(value << (8 - depth - bit % 8));
    }
}

} // namespace

// Every pixel gets the same colour.
PixelSource solid(Rgba8 color) {
    return [color](int, int, int, int) { return color; };
}

PixelSource horizontalGradient(Rgba8 left, Rgba8 right) {
    // The first and last columns get exactly left and right.
    return [left, right](int x, int, int width, int) { return mix(left, right, x, width); };
}

PixelSource verticalGradient(Rgba8 top, Rgba8 bottom) {
    return [top, bottom](int, int y, int, int height) { return mix(top, bottom, y, height); };
}

PixelSource quadrants(Rgba8 topLeft, Rgba8 topRight, Rgba8 bottomLeft, Rgba8 bottomRight) {
    return [=](int x, int y, int width, int height) {
        // Integer halves: with width 5, columns 0–1 are left and 2–4 are right, so odd sizes give
        // the right and bottom halves the extra pixel.
        bool right = x >= width / 2, bottom = y >= height / 2;
        return bottom ? (right ? bottomRight : bottomLeft) : (right ? topRight : topLeft);
    };
}

std::vector<uint8_t> makePNG(int width, int height, const PixelSource& pixels, PngOptions options) {
    std::vector<uint8_t> out;
    bool palette = options.color == PngColor::Palette || options.color == PngColor::PaletteAlpha;
    bool gray = options.color == PngColor::Gray || options.color == PngColor::GrayAlpha;
    int colorType = palette                           ? PNG_COLOR_TYPE_PALETTE
                    : options.color == PngColor::RGBA ? PNG_COLOR_TYPE_RGB_ALPHA
                    : options.color == PngColor::RGB  ? PNG_COLOR_TYPE_RGB
                    : options.color == PngColor::Gray ? PNG_COLOR_TYPE_GRAY
                                                      : PNG_COLOR_TYPE_GRAY_ALPHA;
    int channels = palette || options.color == PngColor::Gray ? 1
                   : options.color == PngColor::GrayAlpha     ? 2
                   : options.color == PngColor::RGB           ? 3
                                                              : 4;
    // The bit depth is used as given and is not checked against the colour type here.
    int depth = options.bitDepth;

    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(height));
    std::map<uint32_t, int> paletteIndex;
    std::vector<png_color> colors;
    std::vector<png_byte> alphas;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t>& row = rows[size_t(y)];
        // Row bytes are rounded up: width 3 with one channel at depth 2 is 6 bits, which is 1
        // byte.
        row.assign((size_t(width) * channels * depth + 7) / 8, 0);
        for (int x = 0; x < width; ++x) {
            Rgba8 c = pixels(x, y, width, height);
            size_t base = size_t(x) * channels;
            if (palette) {
                // The full RGBA value is the palette key, so colours that differ only in alpha get
                // separate entries; indices are handed out in raster order of first appearance.
                uint32_t key = uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
                auto [it, added] = paletteIndex.emplace(key, int(colors.size()));
                if (added) {
                    colors.push_back(png_color{c.r, c.g, c.b});
                    alphas.push_back(c.a);
                }
                putSample(row, base, unsigned(it->second), depth);
                continue;
            }
            // 16-bit samples scale by 257, so 255 becomes 65535. Below 8 bits only the top bits
            // are kept, so 200 at depth 4 becomes 12.
            unsigned scale = depth == 16 ? 257 : 1;
            auto level = [&](uint8_t v) { return depth < 8 ? unsigned(v) >> (8 - depth) : v * scale; };
            if (gray) {
                // Gray output takes the red channel alone.
                putSample(row, base, level(c.r), depth);
                if (channels == 2) putSample(row, base + 1, level(c.a), depth);
            } else {
                putSample(row, base, level(c.r), depth);
                putSample(row, base + 1, level(c.g), depth);
                putSample(row, base + 2, level(c.b), depth);
                if (channels == 4) putSample(row, base + 3, level(c.a), depth);
            }
        }
    }
    // Checked only after every row is filled; too many colours for the depth gives no image at
    // all.
    if (palette && colors.size() > (size_t(1) << depth)) {
        ADD_FAILURE() << "fixture has " << colors.size() << " colours, too many for a palette of depth "
                      << depth;
        return {};
    }

    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, nullptr);
    png_infop info = png_create_info_struct(png);
    // Everything the writer touches exists before setjmp, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, pngSink, nullptr);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, colorType,
                     options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (palette) {
            png_set_PLTE(png, info, colors.data(), int(colors.size()));
            // Only PaletteAlpha writes tRNS; plain Palette drops the alpha.
            if (options.color == PngColor::PaletteAlpha)
                png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        }
        png_write_info(png, info);
        png_write_image(png, pointers.data());
        png_write_end(png, nullptr);
    } else {
        out.clear();
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace {
struct JpegFail {
    // The error manager must be the first member, so that cinfo->err can be cast back to JpegFail.
    jpeg_error_mgr manager;
    jmp_buf jump;
};
// Replaces libjpeg's default error exit, so an error jumps back to compressJPEG instead of ending
// the process.
void jpegExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegFail*>(cinfo->err)->jump, 1);
}

// The library's part alone, so that no C++ object lives in the frame its error handler jumps back into.
bool compressJPEG(JSAMPROW* rows, int width, int height, int channels, bool gray, int quality,
                  unsigned char** buffer, unsigned long* size) {
    JpegFail err;
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.manager);
    err.manager.error_exit = jpegExit;
    // Created before setjmp, so jpeg_destroy_compress is valid on both paths.
    jpeg_create_compress(&cinfo);
    bool written = false;
    if (setjmp(err.jump) == 0) {
        // libjpeg allocates the output buffer and reports its size; makeJPEG frees it with free.
        jpeg_mem_dest(&cinfo, buffer, size);
        cinfo.image_width = JDIMENSION(width);
        cinfo.image_height = JDIMENSION(height);
        cinfo.input_components = channels;
        cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_set_defaults(&cinfo);
        // TRUE forces baseline-compatible quantization tables.
        jpeg_set_quality(&cinfo, quality, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        jpeg_write_scanlines(&cinfo, rows, JDIMENSION(height));
        jpeg_finish_compress(&cinfo);
        written = true;
    }
    jpeg_destroy_compress(&cinfo);
    return written;
}
} // namespace

std::vector<uint8_t> makeJPEG(int width, int height, const PixelSource& pixels, int quality, bool gray) {
    // Gray output takes the red channel; alpha is always dropped.
    int channels = gray ? 1 : 3;
    std::vector<uint8_t> samples(size_t(width) * size_t(height) * channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgba8 c = pixels(x, y, width, height);
            uint8_t* p = samples.data() + (size_t(y) * width + x) * channels;
            p[0] = c.r;
            if (!gray) p[1] = c.g, p[2] = c.b;
        }
    std::vector<JSAMPROW> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = samples.data() + size_t(y) * width * channels;

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> out;
    if (compressJPEG(rows.data(), width, height, channels, gray, quality, &buffer, &size))
        out.assign(buffer, buffer + size);
    else
        ADD_FAILURE() << "JPEG fixture could not be written";
    // Runs on both paths; freeing a null pointer does nothing.
    std::free(buffer);
    return out;
}

std::string fixturePath(const std::string& name) {
    namespace fs = std::filesystem;
    const char* home = std::getenv("PARKDASH_HOME");
    // Uses $PARKDASH_HOME when it is set, otherwise the system temporary folder, and creates the
    // fixtures folder on every call.
    fs::path dir = fs::path(home ? home : fs::temp_directory_path().string()) / "fixtures";
    fs::create_directories(dir);
    return (dir / name).string();
}

std::string writeFixture(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = fixturePath(name);
    // trunc overwrites any earlier fixture of the same name; the stream state is checked only
    // after the write.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write fixture " << path;
    return path;
}

} // namespace fixtures
