/*
 * Tests gluPerspective and gluLookAt on the headless context by reading the resulting
 * fixed-function matrix back. The results are compared either with the closed-form perspective
 * terms or with where known points land in eye space. current() fetches a matrix with glGetFloatv,
 * and apply() multiplies it by a point with w = 1. Each test loads the identity again at the end
 * so the next one starts clean.
 */
#include "platform/gl/GLU.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/HeadlessGL.h"

namespace glu_test {

using Matrix = std::array<GLfloat, 16>;

// Returns the 16 floats of the queried matrix in GL's column-major order.
Matrix current(GLenum which) {
    Matrix m{};
    glGetFloatv(which, m.data());
    return m;
}

// Column-major matrix times (x, y, z, 1), without the divide.
std::array<float, 4> apply(const Matrix& m, float x, float y, float z) {
    std::array<float, 4> r{};
    for (int row = 0; row < 4; ++row)
        r[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    return r;
}

class GLUTest : public test::HeadlessGLTest {};

TEST_F(GLUTest, PerspectiveMatchesTheFrustumFormula) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A fovy of 60 and an aspect of 960/640 = 1.5 give f = 1/tan(30°) ≈ 1.732, so m[0] ≈ 1.155 and
    // m[5] ≈ 1.732.
    gluPerspective(60, 960.0f / 640, 0.5f, 1500);
    Matrix m = current(GL_PROJECTION_MATRIX);
    float f = 1 / std::tan(30 * 3.14159265f / 180);
    EXPECT_NEAR(m[0], f / 1.5f, 1e-5);
    EXPECT_NEAR(m[5], f, 1e-5);
    // The depth terms for near 0.5 and far 1500 are (far + near)/(near − far) and 2·far·near/(near
    // − far). m[11] of −1 and m[15] of 0 copy −z into w for the perspective divide.
    EXPECT_NEAR(m[10], (1500 + 0.5f) / (0.5f - 1500), 1e-5);
    EXPECT_NEAR(m[11], -1, 1e-6);
    EXPECT_NEAR(m[14], 2 * 1500 * 0.5f / (0.5f - 1500), 1e-5);
    EXPECT_EQ(m[15], 0);
    // Leaves the identity on the projection stack and modelview selected, as the other tests
    // expect.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

// In eye space the eye sits at the origin looking down −z with up along +y. A point at the centre
// therefore lands at (0, 0, −distance), and in the "along x" case (5, 2, 0) ends up 5 ahead and 2
// up, at (0, 2, −5).
TEST_F(GLUTest, LookAtMapsPointsIntoEyeSpace) {
    struct Case {
        const char* name;
        float eye[3], center[3], up[3], point[3], expected[3];
    };
    const Case cases[] = {
        // The director's default camera: straight down the z axis onto the surface's middle.
        {"down z", {240, 160, 277.128f}, {240, 160, 0}, {0, 1, 0}, {240, 160, 0}, {0, 0, -277.128f}},
        {"corner", {240, 160, 277.128f}, {240, 160, 0}, {0, 1, 0}, {0, 0, 0}, {-240, -160, -277.128f}},
        {"along x", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 2, 0}, {0, 2, -5}},
        // Up need not be perpendicular to the view direction.
        {"tilted up", {0, 0, 10}, {0, 0, 0}, {0, 1, 1}, {0, 3, 0}, {0, 3, -10}},
    };
    glMatrixMode(GL_MODELVIEW);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glLoadIdentity();
        gluLookAt(c.eye[0], c.eye[1], c.eye[2], c.center[0], c.center[1], c.center[2], c.up[0], c.up[1],
                  c.up[2]);
        auto r = apply(current(GL_MODELVIEW_MATRIX), c.point[0], c.point[1], c.point[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(r[i], c.expected[i], 1e-3) << i;
        // gluLookAt is a rotation plus a translation, so w stays 1.
        EXPECT_NEAR(r[3], 1, 1e-6);
    }
    glLoadIdentity();
}

TEST_F(GLUTest, LookAtWithTheEyeOnTheCentreStaysFinite) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With the eye on the centre the view direction has zero length; every matrix entry must still
    // be a finite number.
    gluLookAt(1, 2, 3, 1, 2, 3, 0, 1, 0);
    for (float v : current(GL_MODELVIEW_MATRIX))
        EXPECT_TRUE(std::isfinite(v));
    glLoadIdentity();
}

} // namespace glu_test
