/*
 * Turns PNG and JPEG bytes into packed 8-bit pixel rows and back, through libpng and libjpeg. Each
 * public entry point checks the magic bytes or its arguments. It then creates the library struct
 * with callbacks that send errors into a per-call record (PngState or JpegError) and calls a
 * setjmp-guarded helper. The helper reads or writes the header, rejects oversized images through
 * sizeAcceptable before allocating pixels, and streams rows between the library and the caller's
 * buffers. Whether the helper returns or is jumped out of, the entry point destroys the library
 * struct and copies the recorded message into `error`; JPEG decoding then turns CMYK output into
 * RGBX.
 */
#include "platform/ui/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

// Both libraries report fatal errors by longjmp. Each decode or encode is split in two: an outer function
// that owns every C++ object (buffers, row pointers) and cleans up, and an inner one that calls setjmp
// first and holds only trivially destructible locals, so a longjmp never skips a destructor.

namespace platform::codec {

namespace {

// Sides arrive as uint64_t, so a zero side gives "empty image" and the area test below is made on
// 64-bit values.
bool sizeAcceptable(uint64_t width, uint64_t height, std::string& error) {
    if (width == 0 || height == 0) {
        error = "empty image";
        return false;
    }
    // The product is evaluated only when both side checks pass (short-circuit ||), so it
    // multiplies two values each at most kImageMaxSide and cannot overflow 64 bits.
    if (width > uint64_t(kImageMaxSide) || height > uint64_t(kImageMaxSide) ||
        width * height > kImageMaxPixels) {
        // 96 bytes fit the fixed text plus two 20-digit numbers, the widest an unsigned long long
        // prints.
        char buf[96];
        std::snprintf(buf, sizeof buf, "image too large (%llu x %llu)",
                      static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
        error = buf;
        return false;
    }
    return true;
}

// ---- PNG ----

struct PngState {
    // Decoding input: the bytes, their length, and how far pngRead has consumed them; offset never
    // passes length.
    const uint8_t* data = nullptr;
    size_t length = 0;
    size_t offset = 0;
    // Encoding output, appended to by pngWrite; null while decoding.
    std::vector<uint8_t>* sink = nullptr;
    // A fixed array, so writing the message just before a longjmp needs no allocation or
    // destructor; longer messages are cut at 199 characters.
    char error[200] = {};
};

// libpng's fatal-error handler: saves the message into the PngState given as error pointer, then
// jumps back to the setjmp in readPNG or writePNG, so it never returns.
void pngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof state->error, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

// Warnings are dropped; only fatal errors reach the caller.
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, size_t count) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    // The subtraction cannot wrap because offset <= length, where offset + count could overflow; a
    // short read becomes a fatal error that jumps out before the memcpy.
    if (state->length - state->offset < count) png_error(png, "data ends early");
    std::memcpy(out, state->data + state->offset, count);
    state->offset += count;
}

void pngWrite(png_structp png, png_bytep bytes, size_t count) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    state->sink->insert(state->sink->end(), bytes, bytes + count);
}

// Nothing to flush: output is already in memory.
void pngFlush(png_structp) {}

// Reads the header and chooses the transforms; `rows` and `out` belong to the caller's frame.
bool readPNG(png_structp png, png_infop info, PngState* state, DecodedImage* out,
             std::vector<png_bytep>* rows, std::string* error) {
    // setjmp comes first, so any later libpng error resumes here with a nonzero value; this frame
    // holds only pointers and scalars, so nothing needs destroying.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, state, pngRead);
    // Makes png_read_info itself reject a header with a side above kImageMaxSide.
    png_set_user_limits(png, kImageMaxSide, kImageMaxSide);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    // Also applies the pixel cap; the reason is copied into state->error because decodePNG fills
    // `error` from it on failure.
    if (!sizeAcceptable(width, height, *error)) {
        std::snprintf(state->error, sizeof state->error, "%s", error->c_str());
        return false;
    }
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    bool gray = (colorType & PNG_COLOR_MASK_COLOR) == 0;
    // tRNS on a grey or RGB image counts as alpha, because png_set_tRNS_to_alpha below adds a
    // channel for it.
    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;

    // These transforms bring every input to 8-bit samples: a 4-bit palette image with tRNS expands
    // to RGB, gains alpha and is read as RGBA8, and RGB without alpha gets a 0xFF filler byte to
    // become RGBX8.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (gray && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (!gray && !alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Lets png_read_image run the Adam7 passes itself and deliver full rows.
    png_set_interlace_handling(png);
    // Applies the transforms to info so png_get_rowbytes reports the transformed row size.
    png_read_update_info(png, info);

    ImagePixelFormat format = gray ? (alpha ? ImagePixelFormat::GrayAlpha8 : ImagePixelFormat::Gray8)
                                   : (alpha ? ImagePixelFormat::RGBA8 : ImagePixelFormat::RGBX8);
    size_t rowBytes = size_t(width) * bytesPerPixel(format);
    // The buffer is sized from bytesPerPixel(format); if the transformed rows differ,
    // png_read_image would write outside it, so a mismatch is made fatal.
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected pixel layout");

    out->width = int(width);
    out->height = int(height);
    out->format = format;
    // Palette entries are 8 bits per channel whatever the index depth, so 8 is reported for
    // palette images.
    out->bitsPerComponent = colorType == PNG_COLOR_TYPE_PALETTE ? 8 : bitDepth;
    // A failed allocation throws bad_alloc out to decodePNG's catch. The row pointers point into
    // out->pixels, so it must not be resized while libpng writes.
    out->pixels.resize(rowBytes * height);
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = out->pixels.data() + rowBytes * y;
    png_read_image(png, rows->data());
    return true;
}

bool writePNG(png_structp png, png_infop info, PngState* state, const uint8_t* pixels, int width, int height,
              size_t bytesPerRow, ImagePixelFormat format, std::vector<png_bytep>* rows) {
    // Same setjmp discipline as readPNG; encodePNG sizes rows beforehand, so no C++ allocation
    // happens in this frame.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, state, pngWrite, pngFlush);
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    switch (format) {
    case ImagePixelFormat::RGBA8:
        colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        break;
    case ImagePixelFormat::RGBX8:
        colorType = PNG_COLOR_TYPE_RGB;
        break;
    case ImagePixelFormat::Gray8:
        colorType = PNG_COLOR_TYPE_GRAY;
        break;
    case ImagePixelFormat::GrayAlpha8:
        colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        break;
    // Any other format reaches png_error, which jumps back to the setjmp and returns false with
    // this message.
    default:
        png_error(png, "unsupported pixel format for PNG");
    }
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The header says RGB but RGBX8 rows have four bytes per pixel; the filler set after
    // png_write_info makes libpng drop the fourth byte of each pixel as it writes.
    if (format == ImagePixelFormat::RGBX8) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < height; ++y)
        (*rows)[size_t(y)] = const_cast<uint8_t*>(pixels + bytesPerRow * size_t(y));
    png_write_image(png, rows->data());
    png_write_end(png, nullptr);
    return true;
}

// ---- JPEG ----

struct JpegError {
    // Must stay the first member: cinfo->err points here, and the handlers cast that pointer back
    // to the whole JpegError.
    jpeg_error_mgr manager;
    // Armed by setjmp in readJPEG or writeJPEG; jpegErrorExit jumps to it.
    jmp_buf jump;
    // The last fatal message from libjpeg, or a reason written by this code.
    char message[JMSG_LENGTH_MAX];
    // Set by libjpeg's premature-end warning; decodeJPEG then fails instead of keeping the padded
    // image.
    bool truncated;
};

// Replaces libjpeg's default exit, which ends the process: formats the message into the record and
// jumps back to the armed setjmp.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings; each is counted, and the premature-end warning is remembered.
    if (level >= 0) return; // trace messages
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
    cinfo->err->num_warnings++;
}

// Keeps libjpeg from printing messages.
void jpegNoOutput(j_common_ptr) {}

// Zeroes the record (truncated false, empty message), installs libjpeg's standard handlers, then
// overrides three; returns its argument so callers can take ->manager in one expression.
JpegError* installErrors(JpegError* err) {
    std::memset(err, 0, sizeof *err);
    jpeg_std_error(&err->manager);
    err->manager.error_exit = jpegErrorExit;
    err->manager.emit_message = jpegEmitMessage;
    err->manager.output_message = jpegNoOutput;
    return err;
}

bool readJPEG(jpeg_decompress_struct* cinfo, JpegError* err, const uint8_t* bytes, size_t length,
              DecodedImage* out, std::vector<JSAMPROW>* rows, std::string* error) {
    if (setjmp(err->jump)) return false;
    jpeg_mem_src(cinfo, bytes, static_cast<unsigned long>(length));
    // Progressive files keep every coefficient in memory; past this the decoder refuses instead.
    cinfo->mem->max_memory_to_use = 192L << 20;
    // TRUE makes a stream holding only tables an error.
    jpeg_read_header(cinfo, TRUE);
    if (!sizeAcceptable(cinfo->image_width, cinfo->image_height, *error)) {
        std::snprintf(err->message, sizeof err->message, "%s", error->c_str());
        return false;
    }
    bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    bool gray = cinfo->jpeg_color_space == JCS_GRAYSCALE;
    // Grey stays one channel; CMYK and YCCK come out as raw four-channel CMYK for decodeJPEG to
    // convert; everything else libjpeg expands to four-byte RGBA with the fourth byte 0xFF.
    cinfo->out_color_space = gray ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(cinfo);

    int width = int(cinfo->output_width), height = int(cinfo->output_height);
    int components = cinfo->output_components;
    // The row layout below assumes exactly one component for grey and four otherwise.
    if ((gray && components != 1) || (!gray && components != 4)) {
        std::snprintf(err->message, sizeof err->message, "unexpected component count %d", components);
        return false;
    }
    size_t rowBytes = size_t(width) * size_t(components);
    out->width = width;
    out->height = height;
    out->format = gray ? ImagePixelFormat::Gray8 : ImagePixelFormat::RGBX8;
    out->bitsPerComponent = 8;
    out->pixels.resize(rowBytes * size_t(height));
    rows->resize(size_t(height));
    for (int y = 0; y < height; ++y)
        (*rows)[size_t(y)] = out->pixels.data() + rowBytes * size_t(y);
    // jpeg_read_scanlines may return fewer rows than asked, so the loop resumes from
    // output_scanline; a call that makes no progress ends decoding instead of looping forever.
    while (cinfo->output_scanline < cinfo->output_height) {
        JDIMENSION before = cinfo->output_scanline;
        jpeg_read_scanlines(cinfo, rows->data() + before, cinfo->output_height - before);
        if (cinfo->output_scanline == before) {
            std::snprintf(err->message, sizeof err->message, "no scanlines decoded");
            return false;
        }
    }
    // Reads to the end-of-image marker; a premature-end warning raised here still sets truncated.
    jpeg_finish_decompress(cinfo);
    return true;
}

struct JpegSink {
    // jpeg_mem_dest allocates and grows this buffer itself; encodeJPEG copies it out and frees it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool writeJPEG(jpeg_compress_struct* cinfo, JpegError* err, JpegSink* sink, const uint8_t* pixels, int width,
               int height, size_t bytesPerRow, ImagePixelFormat format, int quality) {
    if (setjmp(err->jump)) return false;
    jpeg_mem_dest(cinfo, &sink->buffer, &sink->size);
    cinfo->image_width = JDIMENSION(width);
    cinfo->image_height = JDIMENSION(height);
    bool gray = format == ImagePixelFormat::Gray8;
    cinfo->input_components = gray ? 1 : 4;
    // Four bytes per input pixel with the fourth ignored, matching RGBX8 rows.
    cinfo->in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_RGBX;
    // jpeg_set_defaults reads in_color_space, so it must follow the colour-space setting.
    jpeg_set_defaults(cinfo);
    // TRUE limits quantisation values to baseline range (at most 255).
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // One row per call, bytesPerRow apart in the caller's buffer; libjpeg only reads it, hence
        // the const_cast.
        JSAMPROW row = const_cast<uint8_t*>(pixels + bytesPerRow * cinfo->next_scanline);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

// Looks only at the leading bytes: the eight-byte PNG signature, or FF D8 FF for JPEG. A null
// pointer or a too-short buffer gives Unknown.
ImageFileType sniffImageType(const void* bytes, size_t length) {
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* b = static_cast<const uint8_t*>(bytes);
    if (!b) return ImageFileType::Unknown;
    if (length >= 8 && std::memcmp(b, pngSignature, 8) == 0) return ImageFileType::PNG;
    if (length >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFileType::JPEG;
    return ImageFileType::Unknown;
}

bool decodePNG(const void* bytes, size_t length, DecodedImage& out, std::string& error) {
    // Rejects non-PNG data and buffers under 8 bytes before libpng starts.
    if (sniffImageType(bytes, length) != ImageFileType::PNG) {
        error = "not PNG data";
        return false;
    }
    PngState state;
    state.data = static_cast<const uint8_t*>(bytes);
    state.length = length;
    // &state becomes the error pointer here and the io pointer in readPNG, so it must outlive the
    // png struct, which is destroyed first.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, pngError, pngWarning);
    // If png is null, info is null too, so one test covers both failures.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "cannot start the PNG decoder";
        return false;
    }
    // Lives outside the setjmp frame and is destroyed normally whichever way readPNG ends.
    std::vector<png_bytep> rows;
    bool ok = false;
    try {
        ok = readPNG(png, info, &state, &out, &rows, &error);
    } catch (const std::bad_alloc&) {
        std::snprintf(state.error, sizeof state.error, "out of memory");
    }
    // Runs on every path, success or failure.
    png_destroy_read_struct(&png, &info, nullptr);
    // On failure the reason comes from state.error, filled by readPNG, pngError or the catch.
    if (!ok) error = state.error;
    return ok;
}

bool decodeJPEG(const void* bytes, size_t length, DecodedImage& out, std::string& error) {
    if (sniffImageType(bytes, length) != ImageFileType::JPEG) {
        error = "not JPEG data";
        return false;
    }
    JpegError err;
    jpeg_decompress_struct cinfo;
    // The error manager must be attached before jpeg_create_decompress.
    cinfo.err = &installErrors(&err)->manager;
    jpeg_create_decompress(&cinfo);
    std::vector<JSAMPROW> rows;
    bool ok = false;
    try {
        ok = readJPEG(&cinfo, &err, static_cast<const uint8_t*>(bytes), length, &out, &rows, &error);
    } catch (const std::bad_alloc&) {
        std::snprintf(err.message, sizeof err.message, "out of memory");
    }
    jpeg_destroy_decompress(&cinfo);
    // Truncated data still decodes, with the missing rows padded; the warning flag turns that into
    // a failure.
    if (ok && err.truncated) {
        ok = false;
        std::snprintf(err.message, sizeof err.message, "data ends early");
    }
    if (!ok) {
        error = err.message;
        return false;
    }
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        // Adobe-style inverted CMYK in place: RGB = (C, M, Y) * K / 255, last byte opaque.
        for (size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
            // Each pixel is C, M, Y, K as decoded; the +127 rounds to nearest: C = 200 with K =
            // 128 gives (25600 + 127) / 255 = 100.
            unsigned k = out.pixels[i + 3];
            for (int c = 0; c < 3; ++c)
                out.pixels[i + c] = uint8_t((out.pixels[i + c] * k + 127) / 255);
            out.pixels[i + 3] = 255;
        }
    }
    return true;
}

bool encodePNG(const uint8_t* pixels, int width, int height, size_t bytesPerRow, ImagePixelFormat format,
               std::vector<uint8_t>& out, std::string& error) {
    // bytesPerRow is not checked here; callers must pass at least width times the pixel size.
    if (!pixels || width <= 0 || height <= 0 || width > kImageMaxSide || height > kImageMaxSide) {
        error = "no pixels to encode";
        return false;
    }
    PngState state;
    state.sink = &out;
    // Cleared first because pngWrite only appends.
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "cannot start the PNG encoder";
        return false;
    }
    // Allocated here so writePNG's setjmp frame makes no C++ allocation.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    bool ok = false;
    try {
        ok = writePNG(png, info, &state, pixels, width, height, bytesPerRow, format, &rows);
    } catch (const std::bad_alloc&) {
        std::snprintf(state.error, sizeof state.error, "out of memory");
    }
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        error = state.error;
        // A partial stream may already be appended, so it is discarded.
        out.clear();
    }
    return ok;
}

bool encodeJPEG(const uint8_t* pixels, int width, int height, size_t bytesPerRow, ImagePixelFormat format,
                int quality, std::vector<uint8_t>& out, std::string& error) {
    if (!pixels || width <= 0 || height <= 0 || width > kImageMaxSide || height > kImageMaxSide) {
        error = "no pixels to encode";
        return false;
    }
    // Checked first because writeJPEG treats every non-Gray8 format as four-byte RGBX.
    if (format != ImagePixelFormat::RGBX8 && format != ImagePixelFormat::Gray8) {
        error = "unsupported pixel format for JPEG";
        return false;
    }
    JpegError err;
    jpeg_compress_struct cinfo;
    cinfo.err = &installErrors(&err)->manager;
    jpeg_create_compress(&cinfo);
    JpegSink sink;
    // Quality is clamped to 0...100: 150 becomes 100 and -5 becomes 0.
    bool ok = writeJPEG(&cinfo, &err, &sink, pixels, width, height, bytesPerRow, format,
                        quality < 0     ? 0
                        : quality > 100 ? 100
                                        : quality);
    jpeg_destroy_compress(&cinfo);
    if (ok) {
        try {
            // Copied before freeing, since the buffer belongs to libjpeg's allocation, not to the
            // vector.
            out.assign(sink.buffer, sink.buffer + sink.size);
        } catch (const std::bad_alloc&) {
            ok = false;
            std::snprintf(err.message, sizeof err.message, "out of memory");
        }
    }
    // Runs on every path, including failure after jpeg_mem_dest has allocated; freeing null does
    // nothing.
    std::free(sink.buffer);
    if (!ok) {
        error = err.message;
        out.clear();
    }
    return ok;
}

} // namespace platform::codec
