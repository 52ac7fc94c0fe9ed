#include "engine/CCCamera.h"

#include <cfloat>

#include <gtest/gtest.h>

#include "NodeTestSupport.h"

namespace {

TEST(CCCameraTest, StartsRestoredAndCleanWithItsOwnEyeDistance) {
    auto camera = make<CCCamera>();
    float x, y, z;
    camera->eyeX(&x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, FLT_EPSILON);
    EXPECT_EQ(CCCamera::getZEye(), 1.1920929e-7f);
    camera->centerX(&x, &y, &z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{0, 0, 0}));
    camera->upX(&x, &y, &z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{0, 1, 0}));
    EXPECT_FALSE(camera->dirty());
}

TEST(CCCameraTest, SettersMarkDirtyAndRestoreCleans) {
    auto camera = make<CCCamera>();
    camera->setCenterX(1, 2, 3);
    EXPECT_TRUE(camera->dirty());
    float x, y, z;
    camera->centerX(&x, &y, &z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{1, 2, 3}));
    camera->restore();
    EXPECT_FALSE(camera->dirty());
    camera->centerX(&x, &y, &z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{0, 0, 0}));
    camera->setUpX(0, 0, 1);
    EXPECT_TRUE(camera->dirty());
}

TEST(CCCameraTest, LocateTouchesTheMatrixOnlyWhenDirty) {
    EventLog log;
    MatrixRecorder recorder(&log);
    auto camera = make<CCCamera>();
    camera->locate();
    EXPECT_TRUE(log.empty());

    camera->setEyeX(3, 4, 5);
    camera->setCenterX(3, 4, 0);
    camera->locate();
    EXPECT_EQ(log, (EventLog{"mult(1,0,0,1,0,0)", "translate(-3,-4,-5)"}));
    ccGLSetMatrixBackend(nullptr);
}

TEST(CCCameraTest, LookAtPutsWhatLiesAheadOnTheNegativeZAxis) {
    // Looking along +x with y up: ahead (+x) becomes -z, up stays y, and +z becomes +x.
    float m[16];
    ccLookAtMatrix(0, 0, 0, 5, 0, 0, 0, 2, 0, m);
    auto apply = [&](float x, float y, float z) {
        return std::vector<float>{m[0] * x + m[4] * y + m[8] * z, m[1] * x + m[5] * y + m[9] * z,
                                  m[2] * x + m[6] * y + m[10] * z};
    };
    EXPECT_EQ(apply(1, 0, 0), (std::vector<float>{0, 0, -1}));
    EXPECT_EQ(apply(0, 1, 0), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(apply(0, 0, 1), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ((std::vector<float>{m[3], m[7], m[11], m[12], m[13], m[14], m[15]}),
              (std::vector<float>{0, 0, 0, 0, 0, 0, 1}));

    // An up vector along the viewing direction yields a zero side vector, left as it is.
    ccLookAtMatrix(0, 0, 0, 0, 0, -1, 0, 0, 1, m);
    EXPECT_EQ((std::vector<float>{m[0], m[4], m[8]}), (std::vector<float>{0, 0, 0}));
}

TEST(CCCameraTest, DescriptionShowsTheCentre) {
    auto camera = make<CCCamera>();
    camera->setCenterX(1, 2.5f, -3);
    EXPECT_EQ(camera->description(),
              platform::format("<CCCamera = %08llX | center = (1.00,2.50,-3.00)>",
                               static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(camera.get()))));
}

} // namespace
