// Shared by the file-utility, configuration, texture, cache and atlas tests: a fresh sandbox bundle, the
// headless GL context, and the class-wide engine values put back after each test.
#pragma once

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

inline std::string bytesAsString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
