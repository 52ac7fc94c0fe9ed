#include "engine/Support/ccGLMatrix.h"

#include <cmath>

#include <GLES/gl.h>

namespace cc_detail {
CCGLMatrixBackend* gMatrixBackend = nullptr;
}

namespace {

class GLMatrixBackend final : public CCGLMatrixBackend {
public:
    void pushMatrix() override { glPushMatrix(); }
    void popMatrix() override { glPopMatrix(); }
    void multMatrix(const float m[16]) override { glMultMatrixf(m); }
    void translate(float x, float y, float z) override { glTranslatef(x, y, z); }
};

void normalize(float v[3]) {
    float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len == 0) return;
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
}

void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

CCGLMatrixBackend* ccGLMatrixBackendGL() {
    static GLMatrixBackend backend;
    return &backend;
}

CCGLMatrixBackend* ccGLSetMatrixBackend(CCGLMatrixBackend* backend) {
    CCGLMatrixBackend* old = cc_detail::gMatrixBackend;
    cc_detail::gMatrixBackend = backend;
    return old;
}

void ccLookAtMatrix(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                    float upX, float upY, float upZ, float m[16]) {
    float forward[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    float up[3] = {upX, upY, upZ};
    normalize(forward);
    float side[3];
    cross(forward, up, side);
    normalize(side);
    // The up vector is recomputed so the basis is orthonormal even when the given one is not.
    cross(side, forward, up);

    // Rows of the basis, stored column-major.
    m[0] = side[0];
    m[4] = side[1];
    m[8] = side[2];
    m[12] = 0;
    m[1] = up[0];
    m[5] = up[1];
    m[9] = up[2];
    m[13] = 0;
    m[2] = -forward[0];
    m[6] = -forward[1];
    m[10] = -forward[2];
    m[14] = 0;
    m[3] = m[7] = m[11] = 0;
    m[15] = 1;
}

void ccglLookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
                float upY, float upZ) {
    float m[16];
    ccLookAtMatrix(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ, m);
    ccglMultMatrix(m);
    ccglTranslate(-eyeX, -eyeY, -eyeZ);
}
