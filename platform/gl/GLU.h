// The two utility-library matrix helpers the engine uses, on the current GL ES context's current matrix.
// Angles in degrees. Our own, so no utility library is linked.
#pragma once

#include "platform/gl/GLES.h"

// Multiplies the current matrix by a perspective frustum: vertical field of view `fovy`, width / height
// `aspect`, and the distances to the near and far planes.
void gluPerspective(GLfloat fovy, GLfloat aspect, GLfloat zNear, GLfloat zFar);
// Multiplies the current matrix by a viewing transform: the eye at `eye`, looking at `center`, with `up`
// pointing up. A zero-length direction is used as it is.
void gluLookAt(GLfloat eyeX, GLfloat eyeY, GLfloat eyeZ, GLfloat centerX, GLfloat centerY, GLfloat centerZ,
               GLfloat upX, GLfloat upY, GLfloat upZ);
