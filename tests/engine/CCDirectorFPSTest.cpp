// The frames-per-second label: the director makes it from the generated character map in the bundle and
// draws it in the bottom-left corner of every frame while displayFPS is on.
#include <gtest/gtest.h>

#include "engine/CCConfiguration.h"
#include "engine/CCDirector.h"
#include "engine/CCLabelAtlas.h"
#include "engine/CCScene.h"
#include "engine/CCTextureCache.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/TempSandbox.h"
#include "tools/assetgen/images/FPSImages.h"

namespace cc_director_fps_test {

class DirectorFPSTest : public test::DirectorFixture {
protected:
    void SetUp() override {
        reset();
        ASSERT_TRUE(assetgen::writeFPSImages(sandbox.bundle()));
        DirectorFixture::SetUp();
    }
    void TearDown() override {
        DirectorFixture::TearDown();
        reset();
    }
    static void reset() {
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeSharedConfiguration();
    }

    // Cell i of the label (16 × 24 pixels at the bottom-left corner) as bytes, and how much of it is light.
    std::vector<uint8_t> cell(const platform::PixelBuffer& frame, int i) const {
        std::vector<uint8_t> bytes;
        for (int y = frame.height - 24; y < frame.height; ++y)
            for (int x = 16 * i; x < 16 * i + 16; ++x) {
                auto p = frame.at(x, y);
                bytes.insert(bytes.end(), {p.r, p.g, p.b});
            }
        return bytes;
    }
    // Pixels where one cell has ink and the other has not.
    static int difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 3)
            n += (a[i] > 128) != (b[i] > 128);
        return n;
    }
    static int ink(const std::vector<uint8_t>& bytes) {
        int n = 0;
        for (uint8_t b : bytes)
            n += b > 128;
        return n;
    }

    fixtures::TempSandbox sandbox;
};

TEST_F(DirectorFPSTest, TheLabelShowsTheFrameRateInTheCornerOnlyWhileDisplayFPSIsOn) {
    auto* label = dynamic_cast<CCLabelAtlas*>(director->FPSLabel());
    ASSERT_TRUE(label) << "the director made its label from fps_images.png";
    EXPECT_EQ(label->string(), "00.0");
    EXPECT_EQ(label->texture()->pixelFormat(), CCPixelFormatRGBA4444);
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), CCPixelFormatRGBA8888) << "the default is put back";

    director->runWithScene(CCScene::node().get());
    refreshes(8);
    auto dark = pixels();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ink(cell(dark, i)), 0) << "no label while displayFPS is off";

    director->setDisplayFPS(true);
    refreshes(8); // more than 0.1 s of 60 Hz frames
    EXPECT_EQ(label->string(), "60.0");
    auto frame = pixels();
    // "60.0": the zeros match (but for sampling at their different offsets), the six differs, the full stop
    // has the least ink.
    EXPECT_LE(difference(cell(frame, 1), cell(frame, 3)), 6);
    EXPECT_GE(difference(cell(frame, 0), cell(frame, 1)), 12);
    EXPECT_GT(ink(cell(frame, 0)), 40);
    EXPECT_GT(ink(cell(frame, 1)), 40);
    EXPECT_LT(ink(cell(frame, 2)), ink(cell(frame, 1)) / 3);
    EXPECT_GT(ink(cell(frame, 2)), 0);
    for (int x = 64; x < 80; ++x)
        EXPECT_EQ(frame.at(x, frame.height - 12).r, 0) << "nothing right of the four characters";
}

} // namespace cc_director_fps_test
