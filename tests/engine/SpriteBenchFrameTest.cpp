// The benchmarks' sprite frame: the engine must draw the very pixels that the hand-written GLES loops
// beside it draw, or the ratio between them measures nothing. The engine's frames are saved as PNG files
// when PARKDASH_FRAME_DIR names a folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Support/ccGLMatrix.h"
#include "tests/engine/GridTestSupport.h"
#include "tests/support/GLReadback.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/engine/SpriteFrames.h"

namespace sprite_bench_frame_test {

using Pixels = std::vector<uint8_t>;

class SpriteBenchFrameTest : public test::HeadlessGLTest {
protected:
    void SetUp() override {
        test::HeadlessGLTest::SetUp();
        previousBackend = ccGLSetMatrixBackend(ccGLMatrixBackendGL());
        sheet = test::makeSpriteSheet();
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(sheet->hasPremultipliedAlpha());
    }
    void TearDown() override { ccGLSetMatrixBackend(previousBackend); }

    template <class Draw> Pixels render(Draw draw) {
        test::OffscreenTarget target(test::kSpriteFrameWidth, test::kSpriteFrameHeight);
        EXPECT_TRUE(target.complete());
        test::setSpriteFrameState();
        draw();
        Pixels pixels(size_t(test::kSpriteFrameWidth) * test::kSpriteFrameHeight * 4);
        glReadPixels(0, 0, test::kSpriteFrameWidth, test::kSpriteFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        glDisable(GL_BLEND);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return pixels;
    }

    CCGLMatrixBackend* previousBackend = nullptr;
    platform::Ref<CCTexture2D> sheet;
};

// Pixels whose channels differ by more than 1, and pixels drawn at all.
struct Comparison {
    size_t differing = 0, covered = 0;
};
Comparison compare(const Pixels& a, const Pixels& b) {
    Comparison c;
    for (size_t i = 0; i < a.size(); i += 4) {
        bool differs = false;
        for (size_t k = 0; k < 4; ++k)
            differs = differs || std::abs(int(a[i + k]) - int(b[i + k])) > 1;
        c.differing += differs;
        c.covered += a[i + 3] != 0;
    }
    return c;
}

struct FrameCase {
    const char* name;
    bool batched;
    int count;
    int frame;
};

class SpriteBenchFrameCases : public SpriteBenchFrameTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SpriteBenchFrameCases, EngineDrawsTheHandWrittenLoopsPixels) {
    const FrameCase& c = GetParam();
    test::SpriteField field = test::makeSpriteField(c.count);
    test::EngineSprites scene = test::buildEngineSprites(sheet.get(), field, c.batched);
    // An earlier frame first, so the frame compared is one the sprites moved into.
    test::moveEngineSprites(scene, field, c.frame - 1);
    render([&] { scene.root->visit(); });

    test::moveEngineSprites(scene, field, c.frame);
    Pixels engine = render([&] { scene.root->visit(); });
    test::HandBatch hand(sheet.get(), field);
    Pixels handDrawn = render([&] {
        if (c.batched)
            hand.draw(field, c.frame);
        else
            hand.drawPerSprite(field, c.frame);
    });

    gridtest::savePNG(
        platform::PixelBuffer::fromBottomUp(test::kSpriteFrameWidth, test::kSpriteFrameHeight, engine.data()),
        std::string("sprite_bench_") + c.name);

    Comparison result = compare(engine, handDrawn);
    EXPECT_EQ(result.differing, 0u);
    // The sprites really cover the frame: most of it at these counts, not a corner.
    const size_t frame = size_t(test::kSpriteFrameWidth) * test::kSpriteFrameHeight;
    EXPECT_GT(result.covered, frame / 2) << result.covered << " of " << frame << " pixels drawn";
}

INSTANTIATE_TEST_SUITE_P(Frames, SpriteBenchFrameCases,
                         ::testing::Values(FrameCase{"batched", true, 2000, 5},
                                           FrameCase{"batchedOverTwoDraws", true, 20000, 9},
                                           FrameCase{"selfRendered", false, 2000, 5}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

} // namespace sprite_bench_frame_test
