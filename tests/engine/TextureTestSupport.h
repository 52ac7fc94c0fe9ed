// Shared by the file-utility, configuration, texture, cache and atlas tests: a fresh sandbox bundle, the
// headless GL context, and the class-wide engine values put back after each test.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCConfiguration.h"
#include "engine/CCFileUtils.h"
#include "engine/CCTexture2D.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "tests/support/GLReadback.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TempSandbox.h"

class EngineDefaultsReset {
public:
    EngineDefaultsReset() { reset(); }
    ~EngineDefaultsReset() { reset(); }
    static void reset() {
        CCConfiguration::purgeSharedConfiguration();
        CCFileUtils::setContentScaleFactor(1);
        CCTexture2D::setDefaultAlphaPixelFormat(CCPixelFormatRGBA8888);
        CCTexture2D::PVRImagesHavePremultipliedAlpha(false);
        platform::Device::resetCurrentDevice();
        platform::Screen::resetMainScreen();
    }
};

// GL current, a fresh bundle, defaults restored.
class TextureTest : public test::HeadlessGLTest {
protected:
    void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }

    EngineDefaultsReset defaults_;
    fixtures::TempSandbox sandbox_;
};

// A PVR version 2 file: the header fields the reader uses, then `payload` as level data.
struct PVRHeader {
    uint32_t width = 4, height = 4, pixelType = 0x12, alphaMask = 0xFF;
    uint32_t dataLength = UINT32_MAX; // UINT32_MAX: the payload's length
    const char* tag = "PVR!";
};

inline std::vector<uint8_t> pvr(const PVRHeader& h, const std::vector<uint8_t>& payload) {
    uint32_t dataLength = h.dataLength == UINT32_MAX ? uint32_t(payload.size()) : h.dataLength;
    // Header length, height, width, mipmaps, flags, data length, bpp, colour masks, alpha mask, tag,
    // surfaces.
    const uint32_t fields[13] = {52, h.height, h.width, 0,           h.pixelType, dataLength, 0,
                                 0,  0,        0,       h.alphaMask, 0,           1};
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 13; ++i)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(uint8_t(fields[i] >> (8 * b)));
    std::copy(h.tag, h.tag + 4, bytes.begin() + 44);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline std::vector<uint8_t> counting(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(i * 7 + 1);
    return bytes;
}

inline std::string bytesAsString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
