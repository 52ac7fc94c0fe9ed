/*
 * Tests the TGA loader by building TGA files byte by byte, writing them to fixture files and
 * reading them back through tgaLoad. tga() lays out the 18-byte header from a TGAHeader and
 * appends the pixel parts; load() writes and loads the file and hands the record to tgaDestroy
 * when it goes; data() copies out the decoded pixels. The tests check that colour pixels come out
 * with the first and third bytes of each pixel swapped, run-length packets, row order, skipped
 * header extras, the status codes for bad input and the failures to open a path.
 */
#include "engine/Support/TGAlib.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/ImageFixtures.h"

namespace tgalib_test {

// Defaults describe an uncompressed colour image (type 2) of one pixel at 24 bits, with origin
// bits clear, so each test sets only the fields it varies.
struct TGAHeader {
    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    uint8_t type = 2;
    uint16_t colorMapLength = 0;
    uint8_t colorMapEntryBits = 0;
    int16_t width = 1, height = 1;
    uint8_t depth = 24;
    uint8_t descriptor = 0;
};

// Multi-byte fields go out little-endian; the colour map start and the x/y origin are always
// written as zero. Width and height pass through uint16_t, so a height of -1 is written as 0xFF,
// 0xFF.
std::vector<uint8_t> tga(const TGAHeader& h, std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> bytes = {h.idLength,
                                  h.colorMapType,
                                  h.type,
                                  0,
                                  0,
                                  uint8_t(h.colorMapLength),
                                  uint8_t(h.colorMapLength >> 8),
                                  h.colorMapEntryBits,
                                  0,
                                  0,
                                  0,
                                  0,
                                  uint8_t(h.width),
                                  uint8_t(uint16_t(h.width) >> 8),
                                  uint8_t(h.height),
                                  uint8_t(uint16_t(h.height) >> 8),
                                  h.depth,
                                  h.descriptor};
    for (const auto& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

using Image = std::unique_ptr<sImageTGA, void (*)(sImageTGA*)>;

// Each call writes the same fixture name, replacing the previous file.
Image load(const std::vector<uint8_t>& bytes) {
    std::string path = fixtures::writeFixture("image.tga", bytes);
    return Image(tgaLoad(path.c_str()), tgaDestroy);
}

// Byte count from the record, e.g. 2 x 2 pixels at 24 bits gives 12 bytes.
std::vector<uint8_t> data(const Image& image) {
    size_t n = size_t(image->width) * image->height * image->pixelDepth / 8;
    return std::vector<uint8_t>(image->imageData, image->imageData + n);
}

using Bytes = std::vector<uint8_t>;

TEST(TGAlib, UncompressedColourComesOutAsRGB) {
    Image image = load(tga({.width = 2, .height = 2}, {{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}}));
    ASSERT_EQ(image->status, TGAStatusOK);
    EXPECT_EQ(image->type, 2);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->flipped, 0);
    // Stored 1, 2, 3 per pixel come out 3, 2, 1.
    EXPECT_EQ(data(image), (Bytes{3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1}));

    Image rgba = load(tga({.depth = 32}, {{10, 20, 30, 40}}));
    ASSERT_EQ(rgba->status, TGAStatusOK);
    // At 32 bits the fourth byte keeps its place.
    EXPECT_EQ(data(rgba), (Bytes{30, 20, 10, 40}));
}

TEST(TGAlib, GreyBytesStayAsStored) {
    Image image = load(tga({.type = 3, .width = 3, .height = 1, .depth = 8}, {{7, 8, 9}}));
    ASSERT_EQ(image->status, TGAStatusOK);
    EXPECT_EQ(data(image), (Bytes{7, 8, 9}));
}

TEST(TGAlib, RunLengthPacketsRepeatOrCopy) {
    // 0x83: one pixel and three repeats; 0x02: three literal pixels.
    Image image = load(
        tga({.type = 10, .width = 7, .height = 1}, {{0x83, 1, 2, 3}, {0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12}}));
    ASSERT_EQ(image->status, TGAStatusOK);
    // The four repeated pixels come first, then the three copied ones, each with its first and
    // third bytes swapped.
    EXPECT_EQ(data(image), (Bytes{3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
}

// Descriptor bit 0x20 marks rows stored top first; the loader reverses them to bottom first, so
// rows 1, 2, 3 come out 3, 2, 1, and flipped stays 0.
TEST(TGAlib, TopLeftOriginRowsAreReversed) {
    Image image =
        load(tga({.type = 3, .width = 2, .height = 3, .depth = 8, .descriptor = 0x20}, {{1, 1, 2, 2, 3, 3}}));
    ASSERT_EQ(image->status, TGAStatusOK);
    EXPECT_EQ(image->flipped, 0);
    EXPECT_EQ(data(image), (Bytes{3, 3, 2, 2, 1, 1}));
}

TEST(TGAlib, ImageIdAndColourMapBytesAreSkipped) {
    // Three image id bytes and a colour map of 2 entries at 24 bits (6 bytes) precede the single
    // pixel.
    Image image = load(tga({.idLength = 3, .colorMapType = 1, .colorMapLength = 2, .colorMapEntryBits = 24},
                           {{0xAA, 0xBB, 0xCC}, {9, 9, 9, 9, 9, 9}, {1, 2, 3}}));
    ASSERT_EQ(image->status, TGAStatusOK);
    EXPECT_EQ(data(image), (Bytes{3, 2, 1}));
}

TEST(TGAlib, StatusCodes) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int status;
    } cases[] = {
        {"colour-mapped", tga({.type = 1, .depth = 8}, {{0}}), TGAStatusIndexedColor},
        {"run-length grey", tga({.type = 11, .depth = 8}, {{0}}), TGAStatusUnsupportedType},
        {"short header", Bytes{0, 0, 2, 0, 0}, TGAStatusReadError},
        {"truncated pixels", tga({.width = 2, .height = 2}, {{1, 2, 3, 4, 5}}), TGAStatusReadError},
        {"truncated run-length", tga({.type = 10, .width = 4, .height = 1}, {{0x02, 1, 2, 3}}),
         TGAStatusReadError},
        {"run-length ends inside a pixel", tga({.type = 10, .width = 1, .height = 1}, {{0x00, 1}}),
         TGAStatusReadError},
        {"zero width", tga({.width = 0, .height = 1}, {{}}), TGAStatusReadError},
        {"negative height", tga({.width = 1, .height = -1}, {{1, 2, 3}}), TGAStatusReadError},
        {"15-bit depth", tga({.depth = 15}, {{1, 2}}), TGAStatusUnsupportedType},
        {"huge sizes, tiny file", tga({.width = 32767, .height = 32767, .depth = 32}, {{1, 2, 3, 4}}),
         TGAStatusReadError},
        // 44 bytes whose colour map skips past the end: nothing is left for 32767 x 32767 pixels.
        {"colour map past the end",
         tga({.colorMapType = 1,
              .colorMapLength = 65535,
              .colorMapEntryBits = 32,
              .width = 32767,
              .height = 32767,
              .depth = 24},
             {Bytes(26, 7)}),
         TGAStatusReadError},
    };
    // Every bad input still yields a record; only its status tells the failure.
    for (const Case& c : cases) {
        Image image = load(c.bytes);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->status, c.status) << c.what;
    }
}

TEST(TGAlib, MissingFileFolderAndNullRecord) {
    std::string file = fixtures::writeFixture("beside-a-folder.tga", Bytes{1});
    std::string folder = file.substr(0, file.rfind('/'));
    std::string pipe = folder + "/pipe.tga";
    ::unlink(pipe.c_str()); // left by an earlier repetition in this process
    // mkfifo fails when the path already exists, hence the unlink before it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A path that does not exist, a folder and a FIFO: none opens as an image file, and each must
    // give an open error with no pixel data.
    for (const std::string& path : {std::string("/nonexistent/folder/file.tga"), folder, pipe}) {
        Image image(tgaLoad(path.c_str()), tgaDestroy);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->status, TGAStatusFileOpenError) << path;
        EXPECT_EQ(image->imageData, nullptr);
    }
    // Called with a null record as well; the test passes only if this call returns.
    tgaDestroy(nullptr);
}

} // namespace tgalib_test
