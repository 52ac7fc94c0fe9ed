/*
 * Decodes a TGA file into an sImageTGA record that owns its pixel buffer and is freed with
 * tgaDestroy. tgaLoad refuses anything but a regular file and lets tgaLoadHeader leave the stream
 * at the first pixel byte. It then checks type, depth, size and the bytes left in the file before
 * allocating width × height × depth / 8 bytes. The raw or run-length reader fills that buffer,
 * swapping blue and red for 24- and 32-bit pixels, and tgaFlipImage reverses the rows when
 * descriptor bit 0x20 is set. Once the record exists, every path sets its status.
 */
#include "engine/Support/TGAlib.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr size_t kHeaderLength = 18;

// Depths 8, 16, 24 and 32 give 1, 2, 3 and 4 bytes; tgaLoad refuses any other depth before a
// reader uses this.
size_t bytesPerPixel(const sImageTGA* info) {
    return info->pixelDepth / 8;
}

size_t imageBytes(const sImageTGA* info) {
    return size_t(info->width) * size_t(info->height) * bytesPerPixel(info);
}

// Bytes left in the (regular) file from the current position: none when a seek went past its end.
size_t remainingBytes(FILE* file) {
    struct stat st;
    long here = std::ftell(file);
    // ftell answers a negative value when it cannot tell the position; that case, and a position
    // at or past the file size, both answer 0.
    if (here < 0 || ::fstat(fileno(file), &st) != 0 || st.st_size <= here) return 0;
    return size_t(st.st_size - here);
}

bool isRegularFile(FILE* file) {
    struct stat st;
    return ::fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode);
}

// Stored B, G, R(, A) becomes R, G, B(, A).
void swapRedBlue(uint8_t* pixel) {
    uint8_t t = pixel[0];
    pixel[0] = pixel[2];
    pixel[2] = t;
}

bool validDepth(uint8_t depth) {
    return depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

// The least file data that can hold the pixels: raw pixels, or run-length packets of 128 pixels each.
size_t leastDataFor(const sImageTGA* info) {
    if (info->type != 10) return imageBytes(info);
    size_t pixels = size_t(info->width) * size_t(info->height);
    // Example: a 100 × 100 32-bit RLE image has 10000 pixels, so (10000 + 127) / 128 = 79 packets
    // of 1 + 4 bytes, 395 bytes at least; the same image uncompressed needs 40000.
    return (pixels + 127) / 128 * (1 + bytesPerPixel(info));
}

} // namespace

extern "C" {

bool tgaLoadHeader(FILE* file, sImageTGA* info) {
    uint8_t h[kHeaderLength];
    if (std::fread(h, 1, kHeaderLength, file) != kHeaderLength) return false;
    uint8_t idLength = h[0];
    uint8_t colorMapType = h[1];
    info->type = h[2];
    uint16_t colorMapLength = uint16_t(h[5] | h[6] << 8);
    uint8_t colorMapEntryBits = h[7];
    // Little-endian 16-bit fields; a width or height of 32768 or more wraps to a negative int16
    // and is refused in tgaLoad.
    info->width = int16_t(uint16_t(h[12] | h[13] << 8));
    info->height = int16_t(uint16_t(h[14] | h[15] << 8));
    info->pixelDepth = h[16];
    info->flipped = (h[17] & 0x20) ? 1 : 0;
    // The pixels start after the image ID and the colour map, whatever either holds.
    long skip = idLength;
    // Example: 256 entries of 24 bits skip 768 bytes, and 15-bit entries round up to 2 bytes each.
    if (colorMapType == 1) skip += long(colorMapLength) * ((colorMapEntryBits + 7) / 8);
    return skip == 0 || std::fseek(file, skip, SEEK_CUR) == 0;
}

bool tgaLoadImageData(FILE* file, sImageTGA* info) {
    size_t total = imageBytes(info);
    if (std::fread(info->imageData, 1, total, file) != total) return false;
    size_t step = bytesPerPixel(info);
    // Only 24- and 32-bit pixels are stored blue first; 8- and 16-bit ones are copied as they are.
    if (info->pixelDepth >= 24)
        for (size_t i = 0; i < total; i += step)
            swapRedBlue(info->imageData + i);
    return true;
}

bool tgaLoadRLEImageData(FILE* file, sImageTGA* info) {
    size_t step = bytesPerPixel(info);
    size_t pixels = size_t(info->width) * size_t(info->height);
    uint8_t pixel[4] = {};
    unsigned counter = 0;
    bool repeat = false;
    uint8_t* out = info->imageData;
    // Example: header byte 0x83 is a repeat packet with counter 3, so one pixel is read and then
    // copied into the next 3 slots; 0x02 is a raw packet of 3 pixels, each read in turn. Packets
    // may run across rows.
    for (size_t i = 0; i < pixels; ++i, out += step) {
        if (counter != 0) {
            --counter;
            if (repeat) {
                std::memcpy(out, pixel, step);
                continue;
            }
        } else {
            int header = std::fgetc(file);
            if (header == EOF) return false;
            repeat = (header & 0x80) != 0;
            counter = unsigned(header & 0x7F);
        }
        if (std::fread(pixel, 1, step, file) != step) return false;
        if (info->pixelDepth >= 24) swapRedBlue(pixel);
        std::memcpy(out, pixel, step);
    }
    return true;
}

void tgaFlipImage(sImageTGA* info) {
    size_t row = size_t(info->width) * bytesPerPixel(info);
    // Size 1 when the row is empty, so a null answer means only that memory ran out.
    auto* buffer = static_cast<uint8_t*>(std::malloc(row ? row : 1));
    if (!buffer) return;
    for (int y = 0; y < info->height / 2; ++y) {
        uint8_t* top = info->imageData + row * size_t(y);
        uint8_t* bottom = info->imageData + row * size_t(info->height - 1 - y);
        std::memcpy(buffer, top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, buffer, row);
    }
    std::free(buffer);
    info->flipped = 0;
}

void tgaDestroy(sImageTGA* info) {
    if (!info) return;
    std::free(info->imageData);
    std::free(info);
}

sImageTGA* tgaLoad(const char* filename) {
    auto* info = static_cast<sImageTGA*>(std::calloc(1, sizeof(sImageTGA)));
    if (!info) return nullptr;
    FILE* file = filename ? std::fopen(filename, "rb") : nullptr;
    // The size checks below take the file's length from fstat, which is meaningful only for a
    // regular file.
    if (file && !isRegularFile(file)) {
        std::fclose(file);
        file = nullptr;
    }
    if (!file) {
        info->status = TGAStatusFileOpenError;
        return info;
    }
    if (!tgaLoadHeader(file, info)) {
        info->status = TGAStatusReadError;
        std::fclose(file);
        return info;
    }
    // Type 1 (colour-mapped) gets its own status and no pixel buffer; only 2, 3 and 10 are
    // decoded.
    switch (info->type) {
    case 1:
        info->status = TGAStatusIndexedColor;
        break;
    case 2:
    case 3:
    case 10: {
        if (!validDepth(info->pixelDepth)) {
            info->status = TGAStatusUnsupportedType;
            break;
        }
        // A header that describes no image, or more pixels than the file could hold, is refused before
        // anything is allocated for it.
        if (info->width <= 0 || info->height <= 0 || remainingBytes(file) < leastDataFor(info)) {
            info->status = TGAStatusReadError;
            break;
        }
        info->imageData = static_cast<uint8_t*>(std::malloc(imageBytes(info)));
        if (!info->imageData) {
            info->status = TGAStatusMemoryError;
            break;
        }
        bool read = info->type == 10 ? tgaLoadRLEImageData(file, info) : tgaLoadImageData(file, info);
        // A read error on the stream also counts, even when the reader answered true.
        if (!read || std::ferror(file)) {
            info->status = TGAStatusReadError;
            break;
        }
        info->status = TGAStatusOK;
        if (info->flipped) {
            tgaFlipImage(info);
            // tgaFlipImage leaves flipped set only when its row buffer could not be allocated.
            if (info->flipped) info->status = TGAStatusMemoryError;
        }
        break;
    }
    default:
        info->status = TGAStatusUnsupportedType;
        break;
    }
    std::fclose(file);
    return info;
}

} // extern "C"
