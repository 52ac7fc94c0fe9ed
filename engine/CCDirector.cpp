/*
 * Runs the engine's frame loop around one shared director. Creation, through setDirectorType or
 * sharedDirector, installs the director in a shared slot before init. Attaching or setting a GL
 * view fixes the point and pixel sizes that geometry, projection and touch conversion read. Scene
 * calls only edit the stack and name a next scene; drawScene makes the switch between the
 * scheduler's tick and the drawing. Each subclass supplies just the trigger that calls drawScene:
 * a timer, a display link, a main-thread loop or a helper thread.
 */
#include "engine/CCDirector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "engine/CCActionManager.h"
#include "engine/CCCodingClasses.h"
#include "engine/CCDirectorServices.h"
#include "engine/CCFileUtils.h"
#include "engine/CCProtocols.h"
#include "engine/CCScheduler.h"
#include "engine/CCWinSize.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/Strings.h"
#include "platform/gl/GLU.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"

using platform::Clock;
using platform::Ref;

namespace {

platform::SharedInstance<CCDirector>& sharedSlot() {
    return platform::SharedInstance<CCDirector>::lasting();
}

// The new director is the shared one before its initialiser runs, which may ask for it.
void installAndInit(Ref<CCDirector> director) {
    // Install comes first so that a sharedDirector call made from inside init finds this director
    // and does not try to make another one.
    sharedSlot().install(director);
    director->init();
}

// Numeric comparison of dotted versions ("3.1.3" < "4.3", "10.0" > "9.2"); missing parts count as 0.
int compareVersions(const std::string& a, const std::string& b) {
    // A part that is not followed by a dot ends that string: "3a.5" parses as 3 and then stops. An
    // exhausted string keeps reading 0, so "3.1" and "3.1.0" compare equal.
    const char *p = a.c_str(), *q = b.c_str();
    while (*p || *q) {
        char *pEnd, *qEnd;
        long x = std::strtol(p, &pEnd, 10), y = std::strtol(q, &qEnd, 10);
        if (x != y) return x < y ? -1 : 1;
        p = *pEnd == '.' ? pEnd + 1 : pEnd + std::strlen(pEnd);
        q = *qEnd == '.' ? qEnd + 1 : qEnd + std::strlen(qEnd);
    }
    return 0;
}

// Serves as the engine-wide window-size hook; it gives a zero size while no director exists.
CGSize directorWinSize() {
    CCDirector* director = CCDirector::currentDirector();
    return director ? director->winSize() : CGSizeZero;
}

template <class F, class... A> void callService(const F& service, A... args) {
    if (service) service(args...);
}

} // namespace

// ---- Creation

bool CCDirector::setDirectorType(int type) {
    // Every director type is chosen here, before the shared slot is filled, because the
    // constructor also refuses a second instance.
    PLATFORM_ASSERT(sharedSlot().existing() == nullptr,
                    "A Director was alloced. setDirectorType must be the first call to Director");
    Ref<CCDirector> director;
    switch (type) {
    case kCCDirectorTypeTimer:
        director = platform::adopt<CCDirector>(new CCTimerDirector());
        break;
    case kCCDirectorTypeFast:
        director = platform::adopt<CCDirector>(new CCFastDirector());
        break;
    case kCCDirectorTypeThreadedFast:
        director = platform::adopt<CCDirector>(new CCThreadedFastDirector());
        break;
    case kCCDirectorTypeDisplayLink:
        // Uses the numeric comparison, so "10.0" passes and "3.0" fails; a failed check leaves the
        // slot empty, so a later sharedDirector still makes a timer director.
        if (compareVersions(platform::Device::currentDevice()->systemVersion(), "3.1") < 0) return false;
        director = platform::adopt<CCDirector>(new CCDisplayLinkDirector());
        break;
    default:
        PLATFORM_ASSERT(false, "Unknown director type");
    }
    installAndInit(std::move(director));
    return true;
}

CCDirector* CCDirector::sharedDirector() {
    // On first use the lambda makes a timer director and installs it before init runs, in the same
    // way as setDirectorType.
    return sharedSlot().get([] {
        Ref<CCDirector> director = platform::adopt<CCDirector>(new CCTimerDirector());
        installAndInit(director);
        return director;
    });
}

CCDirector* CCDirector::currentDirector() {
    return sharedSlot().existing();
}

void CCDirector::purgeSharedDirector() {
    // Empties the slot first, so currentDirector is already null when leaveShared resets the
    // window-size hook.
    Ref<CCDirector> director = sharedSlot().take();
    if (!director) return;
    director->leaveShared();
    // The frame trigger holds the director; stopping it lets the director go.
    director->stopAnimation();
}

CCDirector::CCDirector() {
    PLATFORM_ASSERT(sharedSlot().existing() == nullptr,
                    "Attempted to allocate a second instance of a singleton.");
    // Room for ten scenes up front; a deeper stack just grows the vector.
    scenesStack_.reserve(10);
    ccSetWinSizeFunction(&directorWinSize);
}

CCDirector::~CCDirector() = default;

void CCDirector::leaveShared() {
    ccSetWinSizeFunction(nullptr);
    CCFileUtils::setContentScaleFactor(1); // what a new director starts with
}

bool CCDirector::init() {
    CCRegisterCodingClasses();
    return true;
}

// ---- The view

void CCDirector::setOpenGLView(EAGLView* view) {
    PLATFORM_ASSERT(view, "EAGView must be non-nil");
    // Setting the same view again returns here, so the GL defaults are not re-applied.
    if (view == openGLView_) return;
    openGLView_.reset(view);
    screenSize_ = view->bounds().size;
    // Pixels are points times the scale: a 320×480 view at scale 2 gives a 640×960 surface.
    surfaceSize_ = CGSize{screenSize_.width * contentScaleFactor_, screenSize_.height * contentScaleFactor_};
    if (contentScaleFactor_ != 1) updateContentScaleFactor();

    CCDirectorServices& services = ccDirectorServices();
    if (services.touchDispatcher) view->setTouchDelegate(services.touchDispatcher());
    callService(services.setTouchDispatchEvents, true);
    setGLDefaultValues();
}

bool CCDirector::attachInView(platform::View* view) {
    PLATFORM_ASSERT(view, "Argument must be non-nil");
    return initOpenGLViewWithView(view, view->bounds());
}

bool CCDirector::attachInWindow(platform::Window* window) {
    PLATFORM_ASSERT(window, "Argument must be non-nil");
    return initOpenGLViewWithView(window, window->bounds());
}

bool CCDirector::attachInView(platform::View* view, CGRect frame) {
    PLATFORM_ASSERT(view, "Argument must be non-nil");
    return initOpenGLViewWithView(view, frame);
}

bool CCDirector::initOpenGLViewWithView(platform::View* view, CGRect frame) {
    PLATFORM_ASSERT(
        !isOpenGLAttached(),
        "FATAL: Can't re-attach the OpenGL View, because it is already attached. Detach it first");
    // After detach the old view is still held, so a re-attach reuses it with the new frame and
    // ignores the pixel and depth formats.
    if (openGLView_) {
        openGLView_->setFrame(frame);
    } else {
        // An unknown pixel format passes an empty format string; kCCDepthBufferNone or an unknown
        // value passes depth 0.
        const char* format = pixelFormat_ == kCCPixelFormatRGB565  ? kEAGLColorFormatRGB565
                             : pixelFormat_ == kCCPixelFormatRGBA8 ? kEAGLColorFormatRGBA8
                                                                   : "";
        GLenum depth = depthBufferFormat_ == kCCDepthBuffer16   ? GL_DEPTH_COMPONENT16_OES
                       : depthBufferFormat_ == kCCDepthBuffer24 ? GL_DEPTH_COMPONENT24_OES
                                                                : 0;
        openGLView_ = EAGLView::viewWithFrame(frame, format, depth, false);
        PLATFORM_ASSERT(openGLView_, "FATAL: Could not alloc and init the OpenGL view. ");
        openGLView_->setOpaque(true);
    }
    screenSize_ = frame.size;
    surfaceSize_ = CGSize{screenSize_.width * contentScaleFactor_, screenSize_.height * contentScaleFactor_};

    CCDirectorServices& services = ccDirectorServices();
    if (services.touchDispatcher) openGLView_->setTouchDelegate(services.touchDispatcher());
    // The GL view copies the host view's touch settings, and the dispatcher is switched on or off
    // to match.
    openGLView_->setUserInteractionEnabled(view->isUserInteractionEnabled());
    openGLView_->setMultipleTouchEnabled(view->isMultipleTouchEnabled());
    callService(services.setTouchDispatchEvents, view->isUserInteractionEnabled());

    view->addSubview(openGLView_.get());
    PLATFORM_ASSERT(openGLView_->superview(), "FATAL: Director: Could not attach OpenGL view");
    setGLDefaultValues();
    return true;
}

bool CCDirector::detach() {
    PLATFORM_ASSERT(
        isOpenGLAttached(),
        "FATAL: Director: Can't detach the OpenGL View, because it is not attached. Attach it first.");
    // Only unhooks the view; openGLView_ keeps it, so isOpenGLAttached turns false but the view
    // stays set.
    openGLView_->removeFromSuperview();
    PLATFORM_ASSERT(!isOpenGLAttached(),
                    "FATAL: Director: Can't detach the OpenGL View, it is still attached to the superview.");
    return true;
}

bool CCDirector::isOpenGLAttached() const {
    return openGLView_ && openGLView_->superview();
}

void CCDirector::setPixelFormat(int format) {
    PLATFORM_ASSERT(!isOpenGLAttached(),
                    "Can't change the depth buffer format after the director was initialized");
    pixelFormat_ = format;
}

void CCDirector::setDepthBufferFormat(int format) {
    PLATFORM_ASSERT(!isOpenGLAttached(),
                    "Can't change the depth buffer format after the director was initialized");
    depthBufferFormat_ = format;
}

// ---- Geometry

CGSize CCDirector::winSize() const {
    CGSize size = surfaceSize_;
    // With a 640×960 surface in a landscape orientation this returns 960×640; with internal
    // rotation off the surface size is returned unchanged.
    if (!disableInternalRotation_ && (deviceOrientation_ == kCCDeviceOrientationLandscapeLeft ||
                                      deviceOrientation_ == kCCDeviceOrientationLandscapeRight))
        std::swap(size.width, size.height);
    return size;
}

CGPoint CCDirector::convertToGL(CGPoint uiPoint) const {
    // Works in points (screenSize_) and scales to pixels at the end, whereas convertToUI starts
    // from pixels (surfaceSize_).
    float W = screenSize_.width, H = screenSize_.height;
    float x = uiPoint.x, y = uiPoint.y;
    CGPoint ret;
    if (disableInternalRotation_) {
        ret = CGPoint{x, H - y};
    } else {
        switch (deviceOrientation_) {
        case kCCDeviceOrientationPortrait:
            // Example: a 320×480 view in portrait maps touch (10, 20) to (10, 460), and at scale 2
            // that becomes (20, 920).
            ret = CGPoint{x, H - y};
            break;
        case kCCDeviceOrientationPortraitUpsideDown:
            ret = CGPoint{W - x, y};
            break;
        case kCCDeviceOrientationLandscapeLeft:
            // Landscape left only swaps the axes: touch (100, 50) becomes (50, 100).
            ret = CGPoint{y, x};
            break;
        case kCCDeviceOrientationLandscapeRight:
            ret = CGPoint{H - y, W - x};
            break;
        default:
            // An orientation outside the four known ones maps every point to zero.
            ret = CGPointZero;
        }
    }
    // Scales only once updateContentScaleFactor has handed the scale to the view.
    if (contentScaleFactor_ != 1 && isContentScaleSupported_)
        ret = CGPoint{ret.x * contentScaleFactor_, ret.y * contentScaleFactor_};
    return ret;
}

CGPoint CCDirector::convertToUI(CGPoint glPoint) const {
    float W = surfaceSize_.width, H = surfaceSize_.height;
    float x = glPoint.x, y = glPoint.y;
    CGPoint ret;
    int orientation = disableInternalRotation_ ? kCCDeviceOrientationPortrait : deviceOrientation_;
    switch (orientation) {
    case kCCDeviceOrientationPortrait:
        // Undoes the portrait case: (20, 920) on a 640×960 surface gives (20, 40), which the
        // division below turns into (10, 20).
        ret = CGPoint{x, std::trunc(H - y)};
        break;
    case kCCDeviceOrientationPortraitUpsideDown:
        ret = CGPoint{std::trunc(W - x), y};
        break;
    case kCCDeviceOrientationLandscapeLeft:
        ret = CGPoint{y, x};
        break;
    case kCCDeviceOrientationLandscapeRight:
        ret = CGPoint{W - y, H - x};
        break;
    default:
        ret = CGPointZero;
    }
    // Always divides, so with scale 1 the result is in the same units as the input.
    return CGPoint{ret.x / contentScaleFactor_, ret.y / contentScaleFactor_};
}

float CCDirector::getZEye() const {
    return surfaceSize_.height / 1.1566f;
}

void CCDirector::setContentScaleFactor(float scale) {
    // An equal scale returns at once, so the projection is not redone.
    if (scale == contentScaleFactor_) return;
    contentScaleFactor_ = scale;
    CCFileUtils::setContentScaleFactor(scale); // the "@2x" path rules follow the surface
    // The surface is resized before setProjection, which reads it for the viewport.
    surfaceSize_ = CGSize{screenSize_.width * scale, screenSize_.height * scale};
    if (openGLView_) updateContentScaleFactor();
    setProjection(projection_);
}

void CCDirector::updateContentScaleFactor() {
    // Our views always take a content scale themselves; the view lays itself out at the new size.
    openGLView_->setContentScaleFactor(contentScaleFactor_);
    // From here on convertToGL multiplies by the scale.
    isContentScaleSupported_ = true;
}

void CCDirector::recalculateProjectionAndEAGLViewSize() {
    if (!openGLView_) return;
    screenSize_ = openGLView_->bounds().size;
    surfaceSize_ = CGSize{screenSize_.width * contentScaleFactor_, screenSize_.height * contentScaleFactor_};
    setProjection(projection_);
}

void CCDirector::setDeviceOrientation(int orientation) {
    if (orientation == deviceOrientation_) return;
    deviceOrientation_ = orientation;
    // An out-of-range value is still stored, so the conversions return zero points and
    // applyOrientation does nothing, but the status bar is left as it was.
    if (orientation < kCCDeviceOrientationPortrait || orientation > kCCDeviceOrientationLandscapeRight) {
        CCLOG("Director: Unknown device orientation");
        return;
    }
    platform::Application::sharedApplication()->setStatusBarOrientation(
        static_cast<platform::InterfaceOrientation>(orientation), false);
}

void CCDirector::setProjection(int projection) {
    // Without a view there is no surface to project onto (and maybe no context).
    if (openGLView_) {
        GLfloat w = surfaceSize_.width, h = surfaceSize_.height;
        switch (projection) {
        case kCCDirectorProjection3D:
            // The 3D case uses a 60° field of view with near and far planes at 0.5 and 1500, and
            // the eye sits getZEye above the surface's middle, looking at it.
            glViewport(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluPerspective(60, w / h, 0.5f, 1500.0f);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            gluLookAt(w / 2, h / 2, getZEye(), w / 2, h / 2, 0, 0, 1, 0);
            break;
        case kCCDirectorProjection2D:
            glViewport(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            // The 2D case maps one unit to one pixel with the origin at the bottom left, and z
            // from -1024 to 1024.
            glOrthof(0, w, 0, h, -1024, 1024);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            break;
        // Any other value, including kCCDirectorProjectionCustom, leaves the current matrices to
        // the caller.
        default:
            break;
        }
    }
    projection_ = projection;
}

void CCDirector::setAlphaBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        // Source ONE with ONE_MINUS_SRC_ALPHA blends colours that are already multiplied by their
        // alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void CCDirector::setDepthTest(bool on) {
    if (on) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void CCDirector::setGLDefaultValues() {
    PLATFORM_ASSERT(openGLView_, "openGLView_ must be initialized");
    setAlphaBlending(true);
    setDepthTest(true);
    // Each call resets the projection to 3D, whatever projection_ held before.
    setProjection(kCCDirectorProjection3D);
    glClearColor(0, 0, 0, 1);
    // The label is made once and then reused across views; only end drops it.
    if (!FPSLabel_) {
        if (const auto& make = ccDirectorServices().makeFPSLabel) FPSLabel_ = make();
    }
}

// ---- Scenes

void CCDirector::runWithScene(CCScene* scene) {
    PLATFORM_ASSERT(scene, "Argument must be non-nil");
    PLATFORM_ASSERT(
        !runningScene_,
        "You can't run an scene if another Scene is running. Use replaceScene or pushScene instead");
    // The scene only becomes running at the next drawScene's setNextScene.
    pushScene(scene);
    startAnimation();
}

void CCDirector::pushScene(CCScene* scene) {
    PLATFORM_ASSERT(scene, "Argument must be non-nil");
    // A push keeps the scene below alive on the stack, so that scene gets onExit but no cleanup.
    sendCleanupToScene_ = false;
    scenesStack_.emplace_back(scene);
    nextScene_ = scene;
}

void CCDirector::replaceScene(CCScene* scene) {
    PLATFORM_ASSERT(scene, "Argument must be non-nil");
    PLATFORM_ASSERT(!scenesStack_.empty(), "replaceScene needs a scene to replace");
    sendCleanupToScene_ = true;
    // The stack's reference moves to the new scene, and the old one survives only through
    // runningScene_ until the switch.
    scenesStack_.back().reset(scene);
    nextScene_ = scene;
}

void CCDirector::popScene() {
    PLATFORM_ASSERT(runningScene_, "A running Scene is needed");
    sendCleanupToScene_ = true;
    // Popping the last scene ends the director instead of naming a next scene.
    scenesStack_.pop_back();
    if (scenesStack_.empty())
        end();
    else
        nextScene_ = scenesStack_.back().get();
}

void CCDirector::setNextScene() {
    // Pushed and popped again (or replaced by itself) within one frame: the scene never left the stage,
    // and an exit with cleanup would stop its actions and timers for good.
    if (nextScene_ == runningScene_.get()) {
        nextScene_ = nullptr;
        return;
    }
    // Only the transition's own scenes were entered by it; any other scene replacing it enters here.
    bool enteredByTransition = runningScene_ && runningScene_->isSceneOfTransition(nextScene_);
    bool nextIsTransition = nextScene_->isTransitionScene();
    // A transition tells its own scenes when they enter and exit.
    if (runningScene_ && !nextIsTransition) {
        runningScene_->onExit();
        // A later push within the same frame clears the flag; a scene no longer on the stack still goes
        // for good and must not keep its timers running.
        bool gone = std::none_of(scenesStack_.begin(), scenesStack_.end(),
                                 [&](const Ref<CCScene>& s) { return s.get() == runningScene_.get(); });
        // Example: after replaceScene(B) over A, the flag is set, so A gets onExit and cleanup and
        // B gets onEnter and onEnterTransitionDidFinish.
        if (sendCleanupToScene_ || gone) runningScene_->cleanup();
    }
    // Assigning runningScene_ takes a reference, so the previous scene may be freed here if the
    // stack no longer held it.
    runningScene_.reset(nextScene_);
    nextScene_ = nullptr;
    if (!enteredByTransition) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
}

// ---- Running

void CCDirector::setAnimationInterval(double interval) {
    animationInterval_ = interval;
}

void CCDirector::pause() {
    if (isPaused_) return;
    // Goes through the virtual setter, so a timer or display link restarts at four frames a
    // second, while the fast directors only log.
    oldAnimationInterval_ = animationInterval_;
    setAnimationInterval(1 / 4.0);
    isPaused_ = true;
}

void CCDirector::resume() {
    if (!isPaused_) return;
    setAnimationInterval(oldAnimationInterval_);
    // Restarting the clock and zeroing dt_ keeps the paused gap out of the next delta.
    lastUpdate_ = Clock::now();
    isPaused_ = false;
    dt_ = 0;
}

void CCDirector::end() {
    // Stopping the frames or purging may drop the last outside reference to this director; this
    // local reference keeps it alive until the method returns.
    Ref<CCDirector> keep(this);
    if (runningScene_) {
        runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_ = nullptr;
    }
    nextScene_ = nullptr;
    scenesStack_.clear();
    CCDirectorServices& services = ccDirectorServices();
    callService(services.removeAllTouchDelegates);
    stopAnimation();
    FPSLabel_ = nullptr;
    callService(services.purgeBitmapFontCache);
    callService(services.purgeSpriteFrameCache);
    // The action manager first: purging it unschedules it, which would make a new scheduler otherwise.
    CCActionManager::purgeSharedManager();
    CCScheduler::purgeSharedScheduler();
    callService(services.purgeTextureCache);
    // The view is dropped last, after the caches that may still use the GL context.
    openGLView_ = nullptr;
}

void CCDirector::purgeCachedData() {
    CCDirectorServices& services = ccDirectorServices();
    callService(services.purgeBitmapFontCache);
    callService(services.purgeTextureCache);
}

void CCDirector::calculateDeltaTime() {
    double now = Clock::now();
    // setNextDeltaTimeZero makes exactly one frame report 0, for example after a long load.
    if (nextDeltaTimeZero_) {
        dt_ = 0;
        nextDeltaTimeZero_ = false;
    } else {
        // Example: frames at 10.000 s and 10.016 s give dt_ = 0.016.
        dt_ = static_cast<ccTime>(now - lastUpdate_);
        // The negated comparison also turns a NaN into 0.
        if (!(dt_ > 0)) dt_ = 0; // a clock that went back, or nothing sensible
    }
    lastUpdate_ = now;
}

void CCDirector::drawScene() {
    Ref<CCDirector> keep(this); // the frame may end or purge the director
    calculateDeltaTime();
    if (!isPaused_) {
        // Kept alive for the whole tick: a callback may end the director, which purges the scheduler.
        Ref<CCScheduler> scheduler(CCScheduler::sharedScheduler());
        scheduler->tick(dt_);
    }

    // The switch happens after the tick, so a scene replaced during the tick finishes it and its
    // successor is drawn in this frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (nextScene_) setNextScene();

    // The push and pop around the drawing keep the orientation rotation from piling up from one
    // frame to the next.
    glPushMatrix();
    applyOrientation();
    // The vertex, colour and texture arrays and 2D texturing stay on for the whole visit and are
    // turned off again afterwards.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);

    if (runningScene_) runningScene_->visit();
    if (displayFPS_) showFPS();

    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();

    if (openGLView_) openGLView_->swapBuffers();
}

void CCDirector::applyOrientation() {
    if (disableInternalRotation_) return;
    // These are half sizes: on a 640×960 surface, w = 320 and h = 480.
    float w = surfaceSize_.width / 2, h = surfaceSize_.height / 2;
    switch (deviceOrientation_) {
    case kCCDeviceOrientationPortraitUpsideDown:
        glTranslatef(w, h, 0);
        glRotatef(180, 0, 0, 1);
        glTranslatef(-w, -h, 0);
        break;
    case kCCDeviceOrientationLandscapeLeft:
        glTranslatef(w, h, 0);
        glRotatef(-90, 0, 0, 1);
        // The translations turn the drawing about the middle and then shift by the swapped halves,
        // so a 960×640 landscape scene fills the portrait surface.
        glTranslatef(-h, -w, 0);
        break;
    case kCCDeviceOrientationLandscapeRight:
        glTranslatef(w, h, 0);
        glRotatef(90, 0, 0, 1);
        glTranslatef(-h, -w, 0);
        break;
    default:
        break;
    }
}

void CCDirector::showFPS() {
    ++frames_;
    accumDt_ += dt_;
    // The rate is averaged over windows just over 0.1 s: 7 frames in 0.116 s give 60.3.
    if (accumDt_ > 0.1f) {
        frameRate_ = frames_ / accumDt_;
        frames_ = 0;
        accumDt_ = 0;
        // Only a label that implements CCLabelProtocol gets the text; any label is still drawn
        // every frame.
        if (auto* label = dynamic_cast<CCLabelProtocol*>(FPSLabel_.get()))
            label->setString(platform::format("%.1f", frameRate_));
    }
    if (FPSLabel_) FPSLabel_->draw();
}

// ---- The timer director

void CCTimerDirector::startAnimation() {
    PLATFORM_ASSERT(!animationTimer_, "animationTimer must be nil. Calling startAnimation twice?");
    lastUpdate_ = Clock::now();
    // Repeats at animationInterval_, so a frame can come no faster than the main run loop fires
    // the timer.
    animationTimer_ = platform::Timer::make(animationInterval_, true, this, SEL(CCTimerDirector, mainLoop));
    platform::RunLoop::main().addTimer(animationTimer_.get());
}

void CCTimerDirector::stopAnimation() {
    if (animationTimer_) animationTimer_->invalidate();
    animationTimer_ = nullptr;
}

void CCTimerDirector::setAnimationInterval(double interval) {
    animationInterval_ = interval;
    // A running timer is rebuilt so that the new interval takes effect; while stopped, the value
    // is just stored for the next start.
    if (animationTimer_) {
        stopAnimation();
        startAnimation();
    }
}

void CCTimerDirector::mainLoop(platform::Timer*) {
    drawScene();
}

// ---- The display-link director

void CCDisplayLinkDirector::startAnimation() {
    // A second start would leave the first link drawing too.
    if (displayLink_) stopAnimation();
    lastUpdate_ = Clock::now();
    displayLink_ = platform::DisplayLink::make(this, SEL(CCDisplayLinkDirector, preMainLoop));
    // The small term keeps an interval of exactly n refreshes from rounding down to n - 1.
    displayLink_->setFrameInterval(static_cast<int>(std::floor(animationInterval_ * 60 + 1e-6)));
    displayLink_->addToRunLoop(platform::RunLoop::main());
}

void CCDisplayLinkDirector::stopAnimation() {
    if (displayLink_) displayLink_->invalidate();
    displayLink_ = nullptr;
}

void CCDisplayLinkDirector::setAnimationInterval(double interval) {
    animationInterval_ = interval;
    if (displayLink_) {
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::preMainLoop(platform::DisplayLink*) {
    drawScene();
}

// ---- The fast director

void CCFastDirector::startAnimation() {
    lastUpdate_ = Clock::now();
    isRunning_ = true;
    // If the loop is already running, setting isRunning_ again is enough to keep it going.
    if (inMainLoop_) return; // the loop that runs goes on
    Ref<CCFastDirector> self(this);
    // The queued call holds a reference, so the director lives until the loop starts.
    platform::RunLoop::main().perform([self] { self->preMainLoop(); });
}

void CCFastDirector::stopAnimation() {
    isRunning_ = false;
}

void CCFastDirector::setAnimationInterval(double) {
    CCLOG("FastDirectory doesn't support setAnimationInterval, yet");
}

void CCFastDirector::preMainLoop() {
    // Guards against a nested start from inside runOnce, which would otherwise run a second loop
    // on the same stack.
    if (inMainLoop_) return;
    inMainLoop_ = true;
    Ref<CCFastDirector> keep(this);
    platform::RunLoop& loop = platform::RunLoop::main();
    while (isRunning_) {
        // Drains the run loop until runOnce reports false, so timers and touches are handled
        // before the frame and again after it.
        while (loop.runOnce()) {
        }
        // While paused, sleeping a quarter second stands in for the slower interval that this type
        // ignores.
        if (isPaused_) Clock::sleep(0.25);
        drawScene();
        while (loop.runOnce()) {
        }
    }
    inMainLoop_ = false;
}

// ---- The threaded fast director

void CCThreadedFastDirector::startAnimation() {
    lastUpdate_ = Clock::now();
    isRunning_ = true;
    // A thread that already exists keeps going once isRunning_ is set again.
    if (thread_) return; // the thread that runs goes on
    Ref<CCThreadedFastDirector> self(this);
    thread_ = platform::Thread::start(
        [self](platform::Thread* thread) mutable {
            self->preMainLoop(thread);
            // The last reference may be this one: let it go on the main thread, where the director lives.
            platform::RunLoop::main().perform([director = std::move(self)] {});
        },
        "director");
}

void CCThreadedFastDirector::stopAnimation() {
    isRunning_ = false;
    // Cancelling is only a request: the thread sees it at the top of its loop, after any frame
    // that is in flight.
    if (thread_) thread_->cancel();
    thread_ = nullptr;
}

void CCThreadedFastDirector::setAnimationInterval(double) {
    CCLOG("FastDirector doesn't support setAnimationInterval, yet");
}

void CCThreadedFastDirector::preMainLoop(platform::Thread* thread) {
    platform::RunLoop& loop = platform::RunLoop::main();
    while (!thread->isCancelled() && isRunning_) {
        // Blocks this thread until the main thread has drawn, so frames never overlap and engine
        // state is touched only on the main thread.
        loop.performAndWait([this] {
            // Checked again on the main thread, since stopAnimation may have run between the loop
            // test and this task.
            if (isRunning_) drawScene();
        });
        // Reads the atomic pause flag from this thread and sleeps here, not on the main thread, so
        // the main thread stays responsive.
        if (isPaused_) Clock::sleep(0.25);
    }
}
