/*
 * Keeps the single global backend pointer that the inline ccgl wrappers read. Also defines the GL
 * backend, which passes each matrix call straight to the fixed-function GL ES and GLU calls on the
 * current context.
 */
#include "engine/Support/ccGLMatrix.h"

#include "platform/gl/GLES.h"
#include "platform/gl/GLU.h"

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
    void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
                float upY, float upZ) override {
        gluLookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
    }
};

} // namespace

CCGLMatrixBackend* ccGLMatrixBackendGL() {
    // A function-local static, built on the first call; every call answers the same object, so it
    // can be installed and compared by pointer.
    static GLMatrixBackend backend;
    return &backend;
}

CCGLMatrixBackend* ccGLSetMatrixBackend(CCGLMatrixBackend* backend) {
    CCGLMatrixBackend* old = cc_detail::gMatrixBackend;
    cc_detail::gMatrixBackend = backend;
    return old;
}
