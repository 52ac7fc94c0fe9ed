/*
 * Draws a single line from a two-vertex array, switching texturing and the colour and
 * texture-coordinate arrays off around the draw and back on afterwards.
 */
#include "engine/CCDrawingPrimitives.h"

#include "platform/gl/GLES.h"

void ccDrawLine(CGPoint origin, CGPoint destination) {
    const GLfloat vertices[] = {origin.x, origin.y, destination.x, destination.y};

    // Untextured and in one colour: the current one.
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);

    // The pointer is read during glDrawArrays, while the local array is still alive.
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glDrawArrays(GL_LINES, 0, 2);

    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
}
