/*
 * Creates OpenGL ES 1.1 contexts on one process-wide surfaceless EGL display, or on an open
 * window's display when the window can show their storage directly, and tracks each thread's
 * current context. `renderbufferStorage` sizes the bound renderbuffer from a drawable, either as
 * plain storage or as an EGL image of a texture shared with the window. It records in a global
 * map, keyed by sharegroup and renderbuffer name, which drawable owns that renderbuffer.
 * `presentRenderbuffer` looks that owner up and then flushes (headless), hands the image to the
 * window, or reads the pixels back and copies them. GLDrawable frees its image and reads its
 * pixels back, and PixelBuffer flips rows read bottom up.
 */
#include "platform/gl/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/gl/GLDrawable.h"
#include "platform/gl/GLWindow.h"

namespace platform {

namespace {

// One surfaceless EGL display for the process, never terminated (contexts may outlive any owner).
struct HeadlessDisplay {
    // EGL_NO_DISPLAY with `ok` false is what every failed step of openHeadless leaves behind;
    // GLContext::make checks only `ok`.
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr; // null: configless contexts
    bool ok = false;
};

// Matches whole words in a space-separated extension list. Example: searching "EGL_KHR_image_base"
// in "EGL_KHR_image_base_x EGL_KHR_image_base" first hits the longer word, fails the end check,
// and goes on to the exact one.
bool hasWord(const char* list, const char* word) {
    if (!list) return false;
    size_t n = std::strlen(word);
    for (const char* p = list; (p = std::strstr(p, word)); p += n) {
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[n] == '\0' || p[n] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

HeadlessDisplay openHeadless() {
    HeadlessDisplay h;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasWord(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        log("GL: EGL has no surfaceless platform (is Mesa's EGL installed?)");
        return h;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        log("GL: eglGetPlatformDisplayEXT is missing");
        return h;
    }
    // Passes no attribute list; the display is the Mesa surfaceless platform, so contexts on it
    // render without any window surface.
    h.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (h.display == EGL_NO_DISPLAY || !eglInitialize(h.display, &major, &minor)) {
        log("GL: cannot initialise the surfaceless EGL display (error 0x%04X)", eglGetError());
        return h;
    }
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE};
    EGLint count = 0;
    // Asks for one configuration that can render GLES 1. When there is none, the display still
    // works if it accepts contexts without a configuration.
    if (!eglChooseConfig(h.display, attributes, &h.config, 1, &count) || count < 1) {
        if (!hasWord(eglQueryString(h.display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
            log("GL: no EGL configuration renders OpenGL ES 1");
            return h;
        }
        h.config = nullptr;
    }
    // Reached only when every step succeeded; any earlier return leaves `ok` false.
    h.ok = true;
    return h;
}

const HeadlessDisplay& headless() {
    // A function-local static, so the display is opened once, on first use, and the result
    // (including a failure) is reused for every later call.
    static const HeadlessDisplay display = openHeadless();
    return display;
}

// EGL image entry points, fetched once.
struct ImageFunctions {
    PFNEGLCREATEIMAGEKHRPROC create = nullptr;
    PFNEGLDESTROYIMAGEKHRPROC destroy = nullptr;
    PFNGLEGLIMAGETARGETRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
    // All three entry points must exist before the image path is tried; a missing one sends
    // storage through plain glRenderbufferStorageOES.
    bool ok() const { return create && destroy && renderbufferStorage; }
};
const ImageFunctions& imageFunctions() {
    static const ImageFunctions f = [] {
        ImageFunctions i;
        i.create = reinterpret_cast<PFNEGLCREATEIMAGEKHRPROC>(eglGetProcAddress("eglCreateImageKHR"));
        i.destroy = reinterpret_cast<PFNEGLDESTROYIMAGEKHRPROC>(eglGetProcAddress("eglDestroyImageKHR"));
        i.renderbufferStorage = reinterpret_cast<PFNGLEGLIMAGETARGETRENDERBUFFERSTORAGEOESPROC>(
            eglGetProcAddress("glEGLImageTargetRenderbufferStorageOES"));
        return i;
    }();
    return f;
}

// Whether a context on `display` can give a renderbuffer storage that the window draws from directly.
bool windowSharesStorage(EGLDisplay display) {
    GLWindow* window = GLWindow::current();
    // Storage is shared only when a window is open, the context lives on that window's display,
    // and the image functions and both image extensions are present.
    if (!window || display != window->nativeDisplay() || !imageFunctions().ok()) return false;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    return hasWord(extensions, "EGL_KHR_gl_texture_2D_image") && hasWord(extensions, "EGL_KHR_image_base");
}

// The current context of each thread, with the reference the thread keeps.
thread_local Ref<GLContext> tCurrent;

// Which drawable gave which renderbuffer its storage, per sharegroup (renderbuffers are shared objects).
std::mutex gStorageMutex;
// Weak references, so a record never keeps a drawable alive; a lookup of a destroyed drawable
// answers null.
std::map<std::pair<const GLSharegroup*, GLuint>, Weak<GLDrawable>> gStorage;

Ref<GLDrawable> drawableForRenderbuffer(const GLSharegroup* group, GLuint renderbuffer) {
    std::lock_guard<std::mutex> lock(gStorageMutex);
    auto it = gStorage.find({group, renderbuffer});
    return it == gStorage.end() ? nullptr : it->second.lock();
}

// Reads a renderbuffer of the current context's sharegroup through a temporary framebuffer; rows bottom up.
bool readRenderbuffer(GLuint renderbuffer, int width, int height, std::vector<uint8_t>& rows) {
    GLint previous = 0;
    // The caller's framebuffer binding is saved and put back below, so reading leaves the caller's
    // GL state as it found it.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffersOES(1, &framebuffer);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                 renderbuffer);
    bool ok = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
    if (ok) {
        // Four bytes per pixel. Example: a 2x3 renderbuffer gives 24 bytes, in rows bottom up as
        // glReadPixels writes them.
        rows.resize(static_cast<size_t>(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    }
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previous));
    glDeleteFramebuffersOES(1, &framebuffer);
    return ok;
}

} // namespace

Ref<GLContext> GLContext::make(GLSharegroup* sharegroup) {
    const HeadlessDisplay& h = headless();
    if (!h.ok) return nullptr;
    // Without a sharegroup argument, each call makes a new group of its own.
    Ref<GLSharegroup> group = sharegroup ? Ref<GLSharegroup>(sharegroup) : platform::make<GLSharegroup>();
    // Holding the group's lock while creating keeps the context we share with alive.
    std::lock_guard<std::mutex> lock(group->mutex_);
    // A new context shares objects with the group's first member. Because the group's lock is
    // held, that member cannot be destroyed before eglCreateContext returns.
    EGLContext share = group->members_.empty() ? EGL_NO_CONTEXT : group->members_.front()->native_;
    // A new sharegroup goes where a window can show its frames without a copy, when one is open and its
    // display takes contexts without a surface.
    EGLDisplay display = h.display;
    EGLConfig config = h.config ? h.config : EGL_NO_CONFIG_KHR;
    if (!group->members_.empty()) {
        // Members of a group must share a display, so a new member takes the first member's
        // display. Off the headless display it uses no configuration, since the headless config
        // belongs to the headless display.
        display = group->members_.front()->display_;
        if (display != h.display) config = EGL_NO_CONFIG_KHR;
    } else if (GLWindow* window = GLWindow::current();
               window && windowSharesStorage(window->nativeDisplay())) {
        const char* extensions = eglQueryString(window->nativeDisplay(), EGL_EXTENSIONS);
        if (hasWord(extensions, "EGL_KHR_no_config_context") &&
            hasWord(extensions, "EGL_KHR_surfaceless_context")) {
            // Requires both extensions because the context is created with no configuration and is
            // made current with no surface.
            display = window->nativeDisplay();
            config = EGL_NO_CONFIG_KHR;
        }
    }
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    // eglCreateContext creates a context for the API bound on this thread, so GLES is bound first.
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLContext native = eglCreateContext(display, config, share, attributes);
    if (native == EGL_NO_CONTEXT) {
        log("GL: cannot create an OpenGL ES 1.1 context (error 0x%04X)", eglGetError());
        return nullptr;
    }
    Ref<GLContext> context = adopt(new GLContext());
    context->native_ = native;
    context->display_ = display;
    context->sharegroup_ = group;
    // The group keeps a raw pointer; the destructor removes it under the same lock.
    group->members_.push_back(context.get());
    return context;
}

GLContext::~GLContext() {
    {
        std::lock_guard<std::mutex> lock(sharegroup_->mutex_);
        auto& members = sharegroup_->members_;
        // Removed under the group's lock, so a concurrent make never picks this context as the one
        // to share with.
        members.erase(std::remove(members.begin(), members.end(), this), members.end());
    }
    // Destroying a context that is still current somewhere is deferred by EGL until it is released.
    if (eglGetCurrentContext() == native_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, native_);
}

bool GLContext::makeCurrentNative() const {
    eglBindAPI(EGL_OPENGL_ES_API);
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, native_);
}

bool GLContext::setCurrentContext(GLContext* context) {
    if (!context) {
        // Releasing only touches EGL if this thread had a context, and it drops the thread's
        // reference, which may destroy the context.
        if (tCurrent) eglMakeCurrent(tCurrent->display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        tCurrent = nullptr;
        return true;
    }
    if (!context->makeCurrentNative()) {
        log("GL: cannot make the context current (error 0x%04X)", eglGetError());
        // On failure the thread's previous context is made current again, so EGL and `tCurrent`
        // keep agreeing.
        if (tCurrent) tCurrent->makeCurrentNative();
        return false;
    }
    // The thread keeps a reference, so a current context lives at least as long as it stays
    // current.
    tCurrent.reset(context);
    return true;
}

GLContext* GLContext::currentContext() {
    return tCurrent.get();
}

bool GLContext::renderbufferStorage(GLenum target, GLDrawable* drawable) {
    PLATFORM_ASSERT(target == GL_RENDERBUFFER_OES, "renderbufferStorage: target must be GL_RENDERBUFFER_OES");
    PLATFORM_ASSERT(drawable, "renderbufferStorage: drawable must be non-null");
    PLATFORM_ASSERT(currentContext() == this, "renderbufferStorage: the context must be current");
    GLint renderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &renderbuffer);
    // Storage goes to whatever renderbuffer is bound; name 0 means none is bound.
    if (renderbuffer == 0) {
        log("GL: renderbufferStorage: no renderbuffer is bound");
        return false;
    }
    int width = drawable->pixelWidth(), height = drawable->pixelHeight();
    GLint limit = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_OES, &limit);
    // Example: a bounds width of 0.4 points at scale 1 rounds to 0 pixels and is refused here, as
    // is any side beyond the driver's GL_MAX_RENDERBUFFER_SIZE_OES.
    if (width < 1 || height < 1 || width > limit || height > limit) {
        log("GL: renderbufferStorage: a drawable of %dx%d pixels cannot have storage (limit %d)", width,
            height, limit);
        return false;
    }
    GLenum format = drawable->colorFormat() == GLColorFormat::RGB565 ? GL_RGB565_OES : GL_RGBA8_OES;
    // Any image from earlier storage is destroyed first, so a drawable never holds two images.
    drawable->dropImage();
    // On the window's display the storage is a texture's, shared with the window as an EGL image.
    if (format == GL_RGBA8_OES && windowSharesStorage(display_)) {
        GLint previousTexture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The caller's texture binding is restored; only the new texture's name and storage are
        // needed.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
        const EGLint imageAttributes[] = {EGL_GL_TEXTURE_LEVEL_KHR, 0, EGL_NONE};
        EGLImageKHR image =
            imageFunctions().create(display_, native_, EGL_GL_TEXTURE_2D_KHR,
                                    reinterpret_cast<EGLClientBuffer>(uintptr_t(texture)), imageAttributes);
        if (image != EGL_NO_IMAGE_KHR) {
            imageFunctions().renderbufferStorage(GL_RENDERBUFFER_OES, image);
            drawable->image_ = image;
            drawable->imageDisplay_ = display_;
            drawable->imageTexture_ = texture;
        } else {
            // When no image can be made, the texture is deleted and the plain storage path below
            // runs instead.
            glDeleteTextures(1, &texture);
        }
    }
    if (!drawable->image_) glRenderbufferStorageOES(GL_RENDERBUFFER_OES, format, width, height);
    GLint gotWidth = 0, gotHeight = 0;
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_WIDTH_OES, &gotWidth);
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_HEIGHT_OES, &gotHeight);
    // The renderbuffer's real size is read back, because a driver may give storage of another size
    // without failing the call; any new image is then dropped.
    if (gotWidth != width || gotHeight != height) {
        drawable->dropImage();
        log("GL: renderbufferStorage: the driver refused %dx%d pixels", width, height);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(gStorageMutex);
        // Storage moved from an earlier renderbuffer drops that record, so each drawable appears
        // once in the map.
        if (drawable->renderbuffer_ && drawable->storageContext_.get())
            gStorage.erase({drawable->storageContext_.get()->sharegroup(), drawable->renderbuffer_});
        gStorage[{sharegroup(), static_cast<GLuint>(renderbuffer)}] = drawable;
    }
    drawable->storageContext_ = this;
    drawable->renderbuffer_ = static_cast<GLuint>(renderbuffer);
    drawable->storageWidth_ = width;
    drawable->storageHeight_ = height;
    return true;
}

bool GLContext::presentRenderbuffer(GLenum target) {
    PLATFORM_ASSERT(target == GL_RENDERBUFFER_OES, "presentRenderbuffer: target must be GL_RENDERBUFFER_OES");
    PLATFORM_ASSERT(currentContext() == this, "presentRenderbuffer: the context must be current");
    GLint renderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &renderbuffer);
    // Finds the owner through the bound renderbuffer name within this sharegroup.
    Ref<GLDrawable> drawable = drawableForRenderbuffer(sharegroup(), static_cast<GLuint>(renderbuffer));
    Ref<GLContext> owner = drawable ? drawable->storageContext_.lock() : nullptr;
    // Refuses when the drawable is gone, its storage context is gone or is of another group, or
    // the drawable has since moved its storage to another renderbuffer.
    if (!owner || owner->sharegroup() != sharegroup() ||
        drawable->renderbuffer_ != static_cast<GLuint>(renderbuffer)) {
        log("GL: presentRenderbuffer: the bound renderbuffer has no drawable storage");
        return false;
    }
    GLWindow* window = GLWindow::current();
    if (!window) {
        // Headless: the frame stays in the renderbuffer; flushing lets other contexts see it.
        glFlush();
        ++drawable->presentCount_;
        return true;
    }
    // The zero-copy path applies only when the image was made on the window's own display.
    if (drawable->image_ && drawable->imageDisplay_ == window->nativeDisplay()) {
        // The window samples the storage itself: the frame only has to be complete first.
        glFinish();
        window->presentImage(drawable->image_, drawable->storageWidth_, drawable->storageHeight_);
        // Makes this context current on EGL again after the window has presented, so the caller's
        // later GL calls go to it.
        makeCurrentNative();
        ++drawable->presentCount_;
        return true;
    }
    // The fallback: pixels are read through a temporary framebuffer and the window copies them.
    std::vector<uint8_t> rows;
    if (!readRenderbuffer(drawable->renderbuffer_, drawable->storageWidth_, drawable->storageHeight_, rows)) {
        log("GL: presentRenderbuffer: cannot read the renderbuffer");
        return false;
    }
    window->present(rows.data(), drawable->storageWidth_, drawable->storageHeight_);
    makeCurrentNative();
    ++drawable->presentCount_;
    return true;
}

// ---- GLDrawable

Ref<GLDrawable> GLDrawable::make() {
    return adopt(new GLDrawable());
}

GLDrawable::~GLDrawable() {
    dropImage();
}

void GLDrawable::dropImage() {
    // Nothing to release for plain renderbuffer storage.
    if (!image_) return;
    // A later image may come back at the same address: the window must bind it anew.
    if (GLWindow* window = GLWindow::current(); window && window->shownImage_ == image_)
        window->shownImage_ = nullptr;
    imageFunctions().destroy(imageDisplay_, image_);
    // The texture is a name of the storage context: deleted only where that context is current (else it
    // goes with the context).
    Ref<GLContext> context = storageContext_.lock();
    // When the storage context is gone, or is not current on this thread, the texture is not
    // deleted here.
    if (context && GLContext::currentContext() == context.get()) glDeleteTextures(1, &imageTexture_);
    // Cleared so a later call, or the destructor, does nothing more.
    image_ = nullptr;
    imageDisplay_ = nullptr;
    imageTexture_ = 0;
}

namespace {
// Rounds half up. Example: 100.3 points at scale 2 give 200.6, hence 201 pixels; zero or negative
// sizes give 0.
int toPixels(float points, float scale) {
    float pixels = points * scale;
    return pixels > 0 ? static_cast<int>(pixels + 0.5f) : 0;
}
} // namespace

int GLDrawable::pixelWidth() const {
    return toPixels(bounds_.width, contentsScale_);
}
int GLDrawable::pixelHeight() const {
    return toPixels(bounds_.height, contentsScale_);
}

PixelBuffer GLDrawable::readPixels() const {
    Ref<GLContext> context = storageContext_.lock();
    if (!context || renderbuffer_ == 0) return {};
    GLContext* previous = GLContext::currentContext();
    // Any context of the same sharegroup can read the renderbuffer, so the current one is kept
    // when it qualifies. Otherwise the storage context is made current and the previous one,
    // possibly none, is restored afterwards.
    bool switchContext = !previous || previous->sharegroup() != context->sharegroup();
    if (switchContext && !GLContext::setCurrentContext(context.get())) return {};
    std::vector<uint8_t> rows;
    bool ok = readRenderbuffer(renderbuffer_, storageWidth_, storageHeight_, rows);
    if (switchContext) GLContext::setCurrentContext(previous);
    // An empty PixelBuffer stands for no storage, a failed switch or an incomplete framebuffer.
    if (!ok) return {};
    return PixelBuffer::fromBottomUp(storageWidth_, storageHeight_, rows.data());
}

PixelBuffer::RGBA PixelBuffer::at(int x, int y) const {
    PLATFORM_ASSERT(x >= 0 && y >= 0 && x < width && y < height, "pixel (%d, %d) is outside %dx%d", x, y,
                    width, height);
    // Rows are top down, four bytes per pixel. Example: width 4, pixel (1, 2) starts at byte
    // (2*4+1)*4 = 36.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return RGBA{p[0], p[1], p[2], p[3]};
}

PixelBuffer PixelBuffer::fromBottomUp(int width, int height, const uint8_t* rows) {
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    size_t stride = static_cast<size_t>(width) * 4;
    buffer.rgba.resize(stride * height);
    // Turns bottom-up rows into top-down ones. Example: with height 3, row 0 of the buffer comes
    // from source row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&buffer.rgba[stride * y], rows + stride * (height - 1 - y), stride);
    return buffer;
}

} // namespace platform
