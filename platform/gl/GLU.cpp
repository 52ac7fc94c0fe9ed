/*
 * Applies the two helpers to the current matrix: gluPerspective turns a vertical angle into a
 * symmetric frustum, and gluLookAt builds an orthonormal side, up, forward basis, multiplies by
 * it, then moves the eye to the origin.
 */
#include "platform/gl/GLU.h"

#include <cmath>
#include <numbers>

namespace {

struct Vec3 {
    float x, y, z;
};

Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void normalize(Vec3& v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector is left as it is rather than divided by zero.
    if (length == 0) return;
    v = {v.x / length, v.y / length, v.z / length};
}

} // namespace

void gluPerspective(GLfloat fovy, GLfloat aspect, GLfloat zNear, GLfloat zFar) {
    // Half the angle in radians: fovy 90 gives tan 45° = 1, so with zNear 1 the frustum spans y −1
    // to 1 and x −aspect to aspect.
    float ymax = zNear * std::tan(fovy * std::numbers::pi_v<float> / 360);
    float ymin = -ymax;
    glFrustumf(ymin * aspect, ymax * aspect, ymin, ymax, zNear, zFar);
}

void gluLookAt(GLfloat eyeX, GLfloat eyeY, GLfloat eyeZ, GLfloat centerX, GLfloat centerY, GLfloat centerZ,
               GLfloat upX, GLfloat upY, GLfloat upZ) {
    Vec3 forward{centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    normalize(forward);
    Vec3 up{upX, upY, upZ};
    Vec3 side = cross(forward, up);
    normalize(side);
    // Recomputed so up is exactly perpendicular to forward even when the given up is not.
    up = cross(side, forward);
    // Column-major: the rows of the rotation are side, up and -forward.
    const GLfloat m[16] = {side.x, up.x, -forward.x, 0, side.y, up.y, -forward.y, 0,
                           side.z, up.z, -forward.z, 0, 0,      0,    0,          1};
    glMultMatrixf(m);
    glTranslatef(-eyeX, -eyeY, -eyeZ);
}
