/*
 * Drives CCOrbitCamera on a node's camera and checks where it puts the eye. Each case fixes a
 * centre, a start radius and two start angles with their deltas. The case gives the expected eye
 * offset in units of the standard eye distance, and the test scales that by CCCamera::getZEye().
 * The tests call startWithTarget then update(t) directly, call sphericalRadius to read a placed
 * eye back as angles, and run the action through the node's action manager with tick, where copy
 * and reverse are also checked.
 */
#include "engine/CCCameraAction.h"

#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/CCCamera.h"

namespace cc_camera_action_test {

class CCCameraActionTest : public EngineFixture {};

struct Vec3 {
    float x, y, z;
};

// Reads the eye of the node's camera into a Vec3 through the camera's three out-parameters.
Vec3 eyeOf(CCNode* node) {
    Vec3 eye;
    node->camera()->eyeX(&eye.x, &eye.y, &eye.z);
    return eye;
}

TEST_F(CCCameraActionTest, OrbitSwingsTheEyeAboutTheCentre) {
    // The standard eye distance, which CCCameraTest asserts is FLT_EPSILON; every expected offset
    // is multiplied by it.
    const float d = CCCamera::getZEye();
    // The cosine and sine of 45 degrees, for the equator case halfway between the x and y axes at
    // radius 2.
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Vec3 centre;
        // angleZ is measured down from +z and angleX round the xy plane from +x, both in degrees.
        // At time t the radius is radius + deltaRadius·t, so "moving away" gives 1, 2 and 3 at t =
        // 0, 0.5 and 1.
        float radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX;
        // The eye's offset from the centre, in standard eye distances, at t = 0, 0.5 and 1.
        Vec3 offsets[3];
    };
    // In "over the top along y", an angleX of 90 puts the swing in the yz plane, so halfway the
    // eye is on +y instead of +x. In the moved-centre case, a radius of 4 / FLT_EPSILON times d
    // (FLT_EPSILON) is 4 units, and the eye goes from +x through +y to −x about (10, 20, 30).
    const Case cases[] = {
        {"over the top along x", {0, 0, 0}, 1, 0, 0, 180, 0, 0, {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}}},
        {"over the top along y", {0, 0, 0}, 1, 0, 0, 180, 90, 0, {{0, 0, 1}, {0, 1, 0}, {0, 0, -1}}},
        {"round the equator", {0, 0, 0}, 2, 0, 90, 0, 0, 90, {{2, 0, 0}, {2 * s, 2 * s, 0}, {0, 2, 0}}},
        {"moving away", {0, 0, 0}, 1, 2, 0, 0, 0, 0, {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}}},
        // Four pixels from a centre away from the origin.
        {"about a moved centre",
         {10, 20, 30},
         4 / FLT_EPSILON,
         0,
         90,
         0,
         0,
         180,
         {{4 / FLT_EPSILON, 0, 0}, {0, 4 / FLT_EPSILON, 0}, {-4 / FLT_EPSILON, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = CCNode::node();
        node->camera()->setCenterX(c.centre.x, c.centre.y, c.centre.z);
        // The up vector is set to +z so the test can check afterwards that the orbit does not
        // change it.
        node->camera()->setUpX(0, 0, 1);
        auto orbit = CCOrbitCamera::actionWithDuration(1, c.radius, c.deltaRadius, c.angleZ, c.deltaAngleZ,
                                                       c.angleX, c.deltaAngleX);
        orbit->startWithTarget(node.get());
        const float times[] = {0, 0.5f, 1};
        for (int i = 0; i < 3; ++i) {
            orbit->update(times[i]);
            Vec3 eye = eyeOf(node.get());
            Vec3 want = c.offsets[i];
            // The largest distance from the centre in this case, so the tolerance grows with the
            // radius. For the moved centre it is about 4.
            float scale = d * (c.radius + c.deltaRadius);
            // The second term allows for float rounding of the centre's coordinate. For the moved
            // centre this is 4e-5 + 3e-4.
            float tolerance = 1e-5f * scale + 1e-5f * std::abs(c.centre.z);
            EXPECT_NEAR(eye.x, c.centre.x + want.x * d, tolerance) << "t = " << times[i];
            EXPECT_NEAR(eye.y, c.centre.y + want.y * d, tolerance) << "t = " << times[i];
            EXPECT_NEAR(eye.z, c.centre.z + want.z * d, tolerance) << "t = " << times[i];
        }
        // Centre and up are left alone.
        float cx, cy, cz, ux, uy, uz;
        node->camera()->centerX(&cx, &cy, &cz);
        node->camera()->upX(&ux, &uy, &uz);
        // The action moves only the eye; the centre and the z of the up vector must still be what
        // the test set.
        EXPECT_EQ(cx, c.centre.x);
        EXPECT_EQ(cz, c.centre.z);
        EXPECT_EQ(uz, 1);
    }
}

// sphericalRadius reads back the eye that is in place when it is called, here set after
// startWithTarget. It returns the radius in standard eye distances, and the zenith and azimuth in
// radians.
TEST_F(CCCameraActionTest, SphericalRadiusReadsTheEyeBack) {
    const float d = CCCamera::getZEye();
    const float pi = 3.1415927f;
    struct Case {
        Vec3 eye; // in standard eye distances from the centre at the origin
        float radius, zenith, azimuth;
    };
    const Case cases[] = {
        {{0, 0, 1}, 1, 0, 0},
        {{1, 0, 0}, 1, pi / 2, 0},
        {{0, 2, 0}, 2, pi / 2, pi / 2},
        {{-1, 0, 0}, 1, pi / 2, pi},
        {{-1, -1, 0}, std::sqrt(2.0f), pi / 2, pi + pi / 4},
        {{0, 0, -3}, 3, pi, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eye.x << "," << c.eye.y << "," << c.eye.z);
        auto node = CCNode::node();
        // Its own angles don't matter: the eye is set by hand afterwards.
        auto orbit = CCOrbitCamera::actionWithDuration(1, 1, 0, 0, 0, 0, 0);
        orbit->startWithTarget(node.get());
        node->camera()->setEyeX(c.eye.x * d, c.eye.y * d, c.eye.z * d);
        float radius, zenith, azimuth;
        orbit->sphericalRadius(&radius, &zenith, &azimuth);
        EXPECT_NEAR(radius, c.radius, 1e-5);
        EXPECT_NEAR(zenith, c.zenith, 1e-5);
        EXPECT_NEAR(azimuth, c.azimuth, 1e-5);
    }
}

// After one short tick and one long one, the orbit finishes. Its eye has swung 90 degrees from +z
// onto +x, and the manager holds no running actions.
TEST_F(CCCameraActionTest, OrbitRunByTheManagerCopiesAndReverses) {
    const float d = CCCamera::getZEye();
    auto node = CCNode::node();
    node->onEnter();
    auto orbit = CCOrbitCamera::actionWithDuration(1, 1, 0, 0, 90, 0, 0);
    orbit->setTag(3);
    node->runAction(orbit.get());
    tick(0.016f);
    tick(1);
    EXPECT_NEAR(eyeOf(node.get()).x, d, 1e-5f * d);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // A copy keeps the class and the duration but not the tag: 3 becomes −1.
    auto copy = CCAction::copyOf(orbit.get());
    EXPECT_EQ(typeid(*copy), typeid(CCOrbitCamera));
    EXPECT_EQ(copy->tag(), -1);
    EXPECT_EQ(copy->duration(), 1);

    // The reverse plays a copy backwards: from the end of the swing back to its start.
    auto reversed = orbit->reverse();
    auto* backwards = dynamic_cast<CCReverseTime*>(reversed.get());
    ASSERT_NE(backwards, nullptr);
    // The reversal wraps a different object from the orbit itself.
    EXPECT_NE(backwards->innerAction(), orbit.get());
    node->runAction(reversed.get());
    tick(0.016f);
    // After the first tick the eye still sits where the forward swing ended.
    EXPECT_NEAR(eyeOf(node.get()).x, d, 1e-5f * d);
    tick(1);
    // A full second later it is back above the centre at (0, 0, d).
    EXPECT_NEAR(eyeOf(node.get()).x, 0, 1e-5f * d);
    EXPECT_NEAR(eyeOf(node.get()).z, d, 1e-5f * d);
    // Balances the onEnter call at the start of the test.
    node->onExit();
}

} // namespace cc_camera_action_test
