// A reader of Truevision TGA images: uncompressed or run-length-encoded true colour, and uncompressed grey.
// Pixels come out as rows bottom row first, colour bytes in R, G, B(, A) order.
//
// Error model: every outcome is in the record's `status`; the image data is valid only with TGAStatusOK.
// Files are untrusted: the header's sizes are checked before any buffer is sized, and a file that ends
// before its pixels do is a read error. Plain functions on caller-owned records; any thread.
#pragma once

#include <cstdint>
#include <cstdio>

enum {
    TGAStatusOK = 0,
    TGAStatusFileOpenError = 1,
    TGAStatusReadError = 2,
    TGAStatusIndexedColor = 3,
    TGAStatusMemoryError = 4,
    TGAStatusUnsupportedType = 5,
};

struct sImageTGA {
    int32_t status;
    uint8_t type;
    uint8_t pixelDepth; // bits per pixel: 8, 16, 24 or 32
    int16_t width;
    int16_t height;
    uint8_t* imageData; // width * height * pixelDepth / 8 bytes, owned by the record
    int32_t flipped;    // 1 while the rows are stored top row first
};

extern "C" {
// A new record, or null only when the record itself cannot be allocated. Free it with tgaDestroy.
sImageTGA* tgaLoad(const char* filename);
// Reads the 18-byte header and skips the image ID and any colour map behind it. False on a short read.
bool tgaLoadHeader(FILE* file, sImageTGA* info);
// Fill the record's image data, which must hold width * height * pixelDepth / 8 bytes. False when the
// file ends first.
bool tgaLoadImageData(FILE* file, sImageTGA* info);
bool tgaLoadRLEImageData(FILE* file, sImageTGA* info);
// Reverses the row order and clears `flipped`; leaves both as they were when no row buffer can be had.
void tgaFlipImage(sImageTGA* info);
// Frees the image data and the record; nothing for null.
void tgaDestroy(sImageTGA* info);
}
