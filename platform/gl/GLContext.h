// OpenGL ES 1.1 rendering contexts and presenting a frame (the module and its error model: GL.h).
//
// Rendering always happens in EGL contexts without a surface: a context renders into framebuffer objects
// whose colour storage comes from a GLDrawable. Contexts live on Mesa's surfaceless platform, or on the
// open GLWindow's display when made while one is open (a sharegroup stays on the display of its first
// context). To present is to do nothing while headless (the pixels stay readable in the drawable); with a
// window open, the window draws the storage of a context on its display straight from GL (the storage is an
// EGL image the window shares), and the pixels of any other context are read back and copied in.
//
// Threads: the current context is per thread, and a context is current on at most one thread at a time.
// Create contexts and drawables, allocate storage and present on the main thread. A context made in another
// context's sharegroup sees its textures and buffers and may be made current on another thread (the texture
// loader's).
#pragma once

#include <mutex>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/gl/GLES.h"

namespace platform {

class GLContext;
class GLDrawable;

// Contexts that share textures, buffers and renderbuffers.
class GLSharegroup final : public Object {
public:
    GLSharegroup() = default;

private:
    friend class GLContext;
    std::mutex mutex_;
    std::vector<GLContext*> members_;
};

class GLContext final : public Object {
public:
    // An OpenGL ES 1.1 context in a new sharegroup, or in `sharegroup` when given. Null when the platform
    // cannot make one. Not made current.
    static Ref<GLContext> make(GLSharegroup* sharegroup = nullptr);
    ~GLContext() override;

    // Makes `context` current on the calling thread (null: none). The thread keeps a reference to its
    // current context. Answers false, leaving the previous context current, when the driver refuses.
    static bool setCurrentContext(GLContext* context);
    // The calling thread's current context (borrowed), or null.
    static GLContext* currentContext();

    GLSharegroup* sharegroup() const { return sharegroup_.get(); }

    // Gives the renderbuffer bound to `target` (GL_RENDERBUFFER_OES) colour storage of the drawable's pixel
    // size (bounds × contents scale) and colour format, replacing any it had. This context must be current.
    // The drawable remembers the renderbuffer for presenting and reading back.
    bool renderbufferStorage(GLenum target, GLDrawable* drawable);
    // Presents the renderbuffer bound to `target`, which must have storage from a drawable. This context
    // must be current; it still is afterwards.
    bool presentRenderbuffer(GLenum target);

    // The EGL context (an EGLContext), for the platform's own use.
    void* nativeContext() const { return native_; }

private:
    GLContext() = default;
    bool makeCurrentNative() const;

    void* native_ = nullptr;
    void* display_ = nullptr; // the EGLDisplay the context lives on
    Ref<GLSharegroup> sharegroup_;
};

} // namespace platform
