// OpenGL ES 1.1 for the whole code base. Include this header, never <GLES/gl.h> or <GLES/glext.h> directly.
//
// The system library exports the core functions only. The framebuffer-object, mipmap-generation and
// discard extension functions are fetched once, on first use, through the EGL loader and are called by their
// usual names (glGenFramebuffersOES and so on). Those names are C++ inline functions here, so they never
// clash with a GL library that happens to export them. A function the driver does not provide fails an
// assertion when called. As with any GL call, a current context is the caller's business.
#pragma once

#ifdef GL_GLEXT_PROTOTYPES
#error "platform/gl/GLES.h defines the extension functions itself; do not define GL_GLEXT_PROTOTYPES"
#endif

#include <GLES/gl.h>
#include <GLES/glext.h>

// X(return type, name, parameter list, argument list)
#define PLATFORM_GLES_EXTENSION_FUNCTIONS(X)                                                                 \
    X(GLboolean, glIsRenderbufferOES, (GLuint renderbuffer), (renderbuffer))                                 \
    X(void, glBindRenderbufferOES, (GLenum target, GLuint renderbuffer), (target, renderbuffer))             \
    X(void, glDeleteRenderbuffersOES, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))          \
    X(void, glGenRenderbuffersOES, (GLsizei n, GLuint * renderbuffers), (n, renderbuffers))                  \
    X(void, glRenderbufferStorageOES, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height), \
      (target, internalformat, width, height))                                                               \
    X(void, glGetRenderbufferParameterivOES, (GLenum target, GLenum pname, GLint * params),                  \
      (target, pname, params))                                                                               \
    X(GLboolean, glIsFramebufferOES, (GLuint framebuffer), (framebuffer))                                    \
    X(void, glBindFramebufferOES, (GLenum target, GLuint framebuffer), (target, framebuffer))                \
    X(void, glDeleteFramebuffersOES, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))             \
    X(void, glGenFramebuffersOES, (GLsizei n, GLuint * framebuffers), (n, framebuffers))                     \
    X(GLenum, glCheckFramebufferStatusOES, (GLenum target), (target))                                        \
    X(void, glFramebufferRenderbufferOES,                                                                    \
      (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),                    \
      (target, attachment, renderbuffertarget, renderbuffer))                                                \
    X(void, glFramebufferTexture2DOES,                                                                       \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),                     \
      (target, attachment, textarget, texture, level))                                                       \
    X(void, glGetFramebufferAttachmentParameterivOES,                                                        \
      (GLenum target, GLenum attachment, GLenum pname, GLint * params), (target, attachment, pname, params)) \
    X(void, glGenerateMipmapOES, (GLenum target), (target))                                                  \
    X(void, glDiscardFramebufferEXT, (GLenum target, GLsizei numAttachments, const GLenum* attachments),     \
      (target, numAttachments, attachments))

namespace platform::gles {

struct ExtensionFunctions {
#define PLATFORM_GLES_POINTER(ret, name, params, args) ret(GL_APIENTRY* name) params;
    PLATFORM_GLES_EXTENSION_FUNCTIONS(PLATFORM_GLES_POINTER)
#undef PLATFORM_GLES_POINTER
};

// Loaded on the first call (thread-safe); later calls cost one guard check.
const ExtensionFunctions& extensionFunctions();

} // namespace platform::gles

#define PLATFORM_GLES_FORWARD(ret, name, params, args)                                                       \
    inline ret name params {                                                                                 \
        return ::platform::gles::extensionFunctions().name args;                                             \
    }
PLATFORM_GLES_EXTENSION_FUNCTIONS(PLATFORM_GLES_FORWARD)
#undef PLATFORM_GLES_FORWARD
