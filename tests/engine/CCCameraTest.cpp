/*
 * Checks a bare CCCamera. It starts restored, with the eye at (0, 0, FLT_EPSILON), the centre at
 * the origin, up along +y, and not dirty. Each setter marks it dirty and restore() brings back the
 * defaults and clears the flag. locate() issues a lookAt through the matrix backend only while
 * dirty. description() prints the address and the centre to two decimals.
 */
#include "engine/CCCamera.h"

#include <cfloat>

#include <gtest/gtest.h>

#include "NodeTestSupport.h"

namespace cc_camera_test {

TEST(CCCameraTest, StartsRestoredAndCleanWithItsOwnEyeDistance) {
    auto camera = make<CCCamera>();
    float x, y, z;
    camera->eyeX(&x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, FLT_EPSILON);
    // The standard eye distance shared by all cameras; it equals the starting eye z read above.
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
    // restore() resets the centre set earlier as well as clearing the dirty flag.
    camera->restore();
    EXPECT_FALSE(camera->dirty());
    camera->centerX(&x, &y, &z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{0, 0, 0}));
    camera->setUpX(0, 0, 1);
    EXPECT_TRUE(camera->dirty());
}

TEST(CCCameraTest, LocateTouchesTheMatrixOnlyWhenDirty) {
    EventLog log;
    // Logs matrix calls made through the GL matrix backend as strings, such as
    // lookAt(eye|centre|up).
    MatrixRecorder recorder(&log);
    auto camera = make<CCCamera>();
    // A fresh camera is clean, so locate() sends nothing.
    camera->locate();
    EXPECT_TRUE(log.empty());

    camera->setEyeX(3, 4, 5);
    camera->setCenterX(3, 4, 0);
    camera->locate();
    // The up vector is still the default (0, 1, 0) because only the eye and centre were set.
    EXPECT_EQ(log, (EventLog{"lookAt(3,4,5|3,4,0|0,1,0)"}));
    // Clears the matrix backend before the recorder and its log leave scope.
    ccGLSetMatrixBackend(nullptr);
}

TEST(CCCameraTest, DescriptionShowsTheCentre) {
    auto camera = make<CCCamera>();
    camera->setCenterX(1, 2.5f, -3);
    // %08llX writes the address in upper-case hex, padded to at least eight digits.
    EXPECT_EQ(camera->description(),
              platform::format("<CCCamera = %08llX | center = (1.00,2.50,-3.00)>",
                               static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(camera.get()))));
}

} // namespace cc_camera_test
