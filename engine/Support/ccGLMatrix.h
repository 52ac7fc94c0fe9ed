// The model-view matrix calls that the node tree and the camera make while drawing.
//
// They go through one replaceable backend so that the tree walk (visit, transform, the grid hook) can run
// before any GL context exists, and so that tests can record what a walk asked of GL. At start no backend
// is installed and the calls are dropped; whoever makes the GL context current installs
// ccGLMatrixBackendGL(), and drops it again before the context goes away. Main thread only, like all
// drawing.
#pragma once

class CCGLMatrixBackend {
public:
    virtual ~CCGLMatrixBackend() = default;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    // Multiplies the current matrix by a column-major 4 x 4 matrix.
    virtual void multMatrix(const float m[16]) = 0;
    virtual void translate(float x, float y, float z) = 0;
    // Multiplies the current matrix by the viewing transform of an eye at `eye` looking at `center` with
    // `up` pointing up, as the utility library's look-at does.
    virtual void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                        float upX, float upY, float upZ) = 0;
};

// The backend that calls OpenGL ES 1.1 on the current context.
CCGLMatrixBackend* ccGLMatrixBackendGL();

namespace cc_detail {
extern CCGLMatrixBackend* gMatrixBackend;
}

// The installed backend (not owned), or null when the calls are dropped.
inline CCGLMatrixBackend* ccGLMatrixBackend() {
    return cc_detail::gMatrixBackend;
}
// Installs a backend (null drops the calls) and answers the one it replaces.
CCGLMatrixBackend* ccGLSetMatrixBackend(CCGLMatrixBackend* backend);

inline void ccglPushMatrix() {
    if (CCGLMatrixBackend* b = cc_detail::gMatrixBackend) b->pushMatrix();
}
inline void ccglPopMatrix() {
    if (CCGLMatrixBackend* b = cc_detail::gMatrixBackend) b->popMatrix();
}
inline void ccglMultMatrix(const float m[16]) {
    if (CCGLMatrixBackend* b = cc_detail::gMatrixBackend) b->multMatrix(m);
}
inline void ccglTranslate(float x, float y, float z) {
    if (CCGLMatrixBackend* b = cc_detail::gMatrixBackend) b->translate(x, y, z);
}

inline void ccglLookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                       float upX, float upY, float upZ) {
    if (CCGLMatrixBackend* b = cc_detail::gMatrixBackend)
        b->lookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
}
