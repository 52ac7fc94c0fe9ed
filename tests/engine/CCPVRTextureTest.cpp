/*
 * Tests how CCPVRTexture splits PVR data into mip level byte vectors, how it refuses malformed
 * files, and how it uploads through GL via both CCPVRTexture and CCTexture2D. Files are built in
 * memory by pvr(header, payload) with counting payloads. The unpack tests need no GL, while the
 * PVRTextureTest cases write fixture files and upload them. A refusal returns false or null,
 * leaves no levels behind, and logs exactly one line.
 */
#include "engine/CCPVRTexture.h"

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "tests/engine/TextureTestSupport.h"
#include "tests/support/ImageFixtures.h"

namespace cc_pvr_texture_test {

using platform::make;
using platform::Ref;

using PVRTextureTest = TextureTest;

// Takes its own copy and cuts it, which gives a file shorter than its header.
std::vector<uint8_t> truncated(std::vector<uint8_t> bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

// Collects the byte size of each level in the order unpacked.
std::vector<size_t> levelSizes(const CCPVRTexture& texture) {
    std::vector<size_t> sizes;
    for (const auto& level : texture.imageData())
        sizes.push_back(level.size());
    return sizes;
}

// Levels halve each side, rounding down, until the data runs out. A 4 by 4 level at 4 bytes per
// pixel needs 64 bytes, then 16, then 4, for 84 in all. A 3 by 5 level gives 15 then 2, from 1 by
// 2. The PVRTC rows stay at 32 bytes per level as they shrink, so 96 bytes yield three levels.
// Zero data succeeds with no levels.
TEST(CCPVRTextureUnpack, SplitsLevelsByTheFormatTable) {
    struct Case {
        const char* what;
        PVRHeader header;
        size_t payload;
        std::vector<size_t> levels;
    } cases[] = {
        {"RGBA8888 4x4 chain", {.width = 4, .height = 4, .pixelType = 0x12}, 64 + 16 + 4, {64, 16, 4}},
        {"RGBA4444 4x2", {.width = 4, .height = 2, .pixelType = 0x10}, 16 + 4 + 2, {16, 4, 2}},
        {"L8 non-power-of-two", {.width = 3, .height = 5, .pixelType = 0x16}, 15 + 2, {15, 2}},
        {"PVRTC4 8x8 full chain", {.width = 8, .height = 8, .pixelType = 0x19}, 128, {32, 32, 32, 32}},
        {"PVRTC4 8x8 three levels", {.width = 8, .height = 8, .pixelType = 0x19}, 96, {32, 32, 32}},
        {"PVRTC2 16x8", {.width = 16, .height = 8, .pixelType = 0x18}, 32 + 32, {32, 32}},
        {"PVRTC4 32x16", {.width = 32, .height = 16, .pixelType = 0x19}, 256, {256}},
        {"zero data length", {.width = 4, .height = 4, .pixelType = 0x12}, 0, {}},
    };
    for (const Case& c : cases) {
        CCPVRTexture texture;
        std::vector<uint8_t> file = pvr(c.header, counting(c.payload));
        ASSERT_TRUE(texture.unpackPVRData(file.data(), file.size())) << c.what;
        EXPECT_EQ(levelSizes(texture), c.levels) << c.what;
        EXPECT_EQ(texture.width(), c.header.width) << c.what;
        EXPECT_EQ(texture.height(), c.header.height) << c.what;
        // The table row chosen must be the one with the header's pixel type.
        EXPECT_EQ(CCPVRTexture::kFormatTable[texture.tableFormatIndex()].pixelType, c.header.pixelType);
    }
    // Levels are copies of consecutive slices.
    CCPVRTexture texture;
    std::vector<uint8_t> payload = counting(84);
    std::vector<uint8_t> file = pvr({}, payload);
    ASSERT_TRUE(texture.unpackPVRData(file.data(), file.size()));
    // With the default header, the second level is exactly bytes 64 to 80 of the payload.
    EXPECT_EQ(texture.imageData()[1], std::vector<uint8_t>(payload.begin() + 64, payload.begin() + 80));
    EXPECT_TRUE(texture.hasAlpha());
}

// Each file must fail to unpack, leave imageData empty and log a single line.
TEST(CCPVRTextureUnpack, RefusesBadAndHostileFiles) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"bad tag", pvr({.tag = "PVR?"}, counting(84))},
        {"unknown pixel type", pvr({.pixelType = 0x14}, counting(84))},
        {"shorter than a header", truncated(pvr({}, {}), 51)},
        {"data length beyond the file", pvr({.dataLength = 1000}, counting(84))},
        {"data length near 2^32", pvr({.dataLength = 0xFFFFFFF0u}, counting(84))},
        {"level runs past the data", pvr({.width = 8, .height = 8, .pixelType = 0x19}, counting(100))},
        {"huge sides, little data", pvr({.width = 0x10000, .height = 0x10000}, counting(64))},
        {"zero width with data", pvr({.width = 0}, counting(16))},
        {"levels beyond 1 x 1", pvr({.width = 2, .height = 1}, counting(8 + 4 + 4))},
        // (2^31 + 2^16 + 1) x (2^31 - 2^16 + 1) x 4 bytes is 4 modulo 2^64.
        {"sides whose byte count wraps", pvr({.width = 0x80010001u, .height = 0x7FFF0001u}, counting(4))},
    };
    for (const Case& c : cases) {
        platform::LogCapture logs;
        CCPVRTexture texture;
        EXPECT_FALSE(texture.unpackPVRData(c.file.data(), c.file.size())) << c.what;
        EXPECT_TRUE(texture.imageData().empty()) << c.what;
        EXPECT_EQ(logs.lines().size(), 1u) << c.what << ": each refusal says why in one line";
    }
}

TEST_F(PVRTextureTest, UncompressedLevelsUpload) {
    // Three levels of 4 by 2, 2 by 1 and 1 by 1 at 4 bytes per pixel: 32 + 8 + 4.
    std::vector<uint8_t> payload = counting(4 * 2 * 4 + 2 * 1 * 4 + 4);
    std::string path = fixtures::writeFixture("levels.pvr", pvr({.width = 4, .height = 2}, payload));
    auto pvrTexture = CCPVRTexture::pvrTextureWithContentsOfFile(path);
    ASSERT_NE(pvrTexture, nullptr);
    EXPECT_NE(pvrTexture->name(), 0u);
    // The level bytes are released once the upload succeeds.
    EXPECT_TRUE(pvrTexture->imageData().empty()); // dropped after upload

    CCTexture2D::PVRImagesHavePremultipliedAlpha(true);
    auto texture = make<CCTexture2D>();
    ASSERT_TRUE(texture->initWithPVRFile(path));
    EXPECT_NE(texture->name(), 0u);
    EXPECT_EQ(texture->pixelFormat(), CCPixelFormat(0));
    EXPECT_EQ(texture->pixelsWide(), 4u);
    EXPECT_EQ(texture->pixelsHigh(), 2u);
    EXPECT_EQ(texture->contentSize(), CGSizeMake(4, 2));
    EXPECT_EQ(texture->maxS(), 1.0f);
    EXPECT_EQ(texture->maxT(), 1.0f);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    std::vector<test::Texel> texels = test::readTexels(texture->name(), 4, 2);
    for (size_t i = 0; i < texels.size(); ++i) {
        // Reading back the first level, each texel's red and alpha equal the payload bytes at
        // offsets 0 and 3 of its 4-byte pixel.
        EXPECT_EQ(texels[i].r, payload[i * 4]) << i;
        EXPECT_EQ(texels[i].a, payload[i * 4 + 3]) << i;
    }
}

TEST_F(PVRTextureTest, EveryUncompressedRowUploads) {
    // Every uncompressed row in the table must upload a 2 by 2 file sized from that row's bits per
    // pixel.
    for (const CCPVRTexturePixelFormatInfo& row : CCPVRTexture::kFormatTable) {
        if (row.compressed) continue;
        std::string path =
            fixtures::writeFixture("row.pvr", pvr({.width = 2, .height = 2, .pixelType = row.pixelType},
                                                  counting(2 * 2 * row.bpp / 8)));
        auto texture = make<CCTexture2D>();
        EXPECT_TRUE(texture->initWithPVRFile(path)) << std::hex << row.pixelType;
    }
}

TEST_F(PVRTextureTest, ZeroDataLengthGivesNoLevelsAndNoName) {
    std::string path = fixtures::writeFixture("empty.pvr", pvr({.width = 8, .height = 8}, {}));
    auto pvrTexture = CCPVRTexture::pvrTextureWithContentsOfFile(path);
    ASSERT_NE(pvrTexture, nullptr);
    // Without level data no GL name is made, yet the header's sides are still kept.
    EXPECT_EQ(pvrTexture->name(), 0u);
    EXPECT_EQ(pvrTexture->width(), 8u);
}

TEST_F(PVRTextureTest, CompressedDataNeedsDeviceSupport) {
    // The test relies on a configuration without PVRTC, so both loaders refuse compressed files.
    ASSERT_FALSE(CCConfiguration::sharedConfiguration()->supportsPVRTC());
    std::string path = fixtures::writeFixture(
        "compressed.pvr", pvr({.width = 8, .height = 8, .pixelType = 0x19}, counting(32)));
    EXPECT_EQ(CCPVRTexture::pvrTextureWithContentsOfFile(path), nullptr);
    auto texture = make<CCTexture2D>();
    EXPECT_FALSE(texture->initWithPVRFile(path));
    EXPECT_EQ(texture->name(), 0u);

    std::vector<uint8_t> raw = counting(32);
    platform::LogCapture logs;
    EXPECT_FALSE(texture->initWithPVRTCData(raw.data(), raw.size(), 0, 4, true, 8));
    // The support check refuses before any length check, so no "shorter" line is logged.
    EXPECT_FALSE(logs.contains("shorter"));
}

TEST_F(PVRTextureTest, RawPVRTCShorterThanItsLevelIsRefused) {
    struct Case {
        int bpp, length;
        size_t dataLength;
    } cases[] = {{4, 32, 511}, {2, 32, 255}, {4, 4, 31}, {2, 8, 0}};
    for (const Case& c : cases) {
        // One extra byte ensures only the length passed decides the refusal, never the buffer's
        // end.
        std::vector<uint8_t> raw = counting(c.dataLength + 1);
        platform::LogCapture logs;
        auto texture = make<CCTexture2D>();
        EXPECT_FALSE(texture->initWithPVRTCData(raw.data(), c.dataLength, 0, c.bpp, false, c.length));
        EXPECT_TRUE(logs.contains("shorter")) << c.bpp << " " << c.length;
    }
}

TEST_F(PVRTextureTest, UploadErrorsAreLoggedAndGiveNoTexture) {
    // A side above the GL limit makes the upload fail.
    uint32_t side = uint32_t(CCConfiguration::sharedConfiguration()->maxTextureSize()) * 2;
    std::string path = fixtures::writeFixture(
        "wide.pvr", pvr({.width = side, .height = 1, .pixelType = 0x1B}, std::vector<uint8_t>(side)));
    platform::LogCapture logs;
    EXPECT_EQ(CCPVRTexture::pvrTextureWithContentsOfFile(path), nullptr);
    EXPECT_TRUE(logs.contains("Error uploading compressed texture level: 0. glError: 0x0501"));
}

TEST_F(PVRTextureTest, FileURLsOnly) {
    std::string path = fixtures::writeFixture("with space.pvr", pvr({}, counting(84)));
    std::string escaped = path;
    escaped.replace(escaped.find(' '), 1, "%20");
    // File URLs are accepted with a percent-escaped space and with or without the localhost host.
    // Other schemes, bare paths and missing files give null.
    EXPECT_NE(CCPVRTexture::pvrTextureWithContentsOfURL("file://" + escaped), nullptr);
    EXPECT_NE(CCPVRTexture::pvrTextureWithContentsOfURL("file://localhost" + escaped), nullptr);
    EXPECT_EQ(CCPVRTexture::pvrTextureWithContentsOfURL("http://example.com" + escaped), nullptr);
    EXPECT_EQ(CCPVRTexture::pvrTextureWithContentsOfURL(path), nullptr);
    EXPECT_EQ(CCPVRTexture::pvrTextureWithContentsOfFile(path + ".missing"), nullptr);
}

} // namespace cc_pvr_texture_test
