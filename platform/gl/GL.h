// The GL module: OpenGL ES 1.1 rendering contexts, the drawables whose pixels they render, presenting a
// frame, a window to present into (GLWindow) and the display link that paces frames (DisplayLink).
//
// Error model: a context that cannot be created (no EGL, no GLES 1 driver) answers null from its factory,
// and a context the driver refuses to make current answers false; both log one line starting with "GL:".
// Storage and presenting answer false, with a log line, when there is nothing sensible to do (no renderbuffer
// bound, a drawable of zero size or beyond the driver's limit, a renderbuffer without drawable storage).
// Misuse (a wrong target, a null drawable, storage calls without this context current) is an assertion.
// GL errors of the caller's own GL calls stay in the GL error flag for the caller.
#pragma once

#include "platform/gl/DisplayLink.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLDrawable.h"
#include "platform/gl/GLES.h"
#include "platform/gl/GLU.h"
#include "platform/gl/GLWindow.h"
