// The director: the one object that runs the engine. It owns the GL view, drives the frames, keeps the
// stack of scenes and switches the running scene between frames, sets the projection, turns the drawing
// to the device orientation, converts touch locations into GL pixels and shows an optional
// frames-per-second label.
//
// Four director types differ only in what triggers a frame: a repeating run-loop timer, the display link
// (what the game uses), a loop that pumps the main run loop between frames, and a thread that asks the main
// thread for each frame. Everything else happens on the main thread.
//
// Units: the window and surface sizes and the GL side of the conversions are pixels; the view's size and
// the touch side of the conversions are points; times are seconds of platform::Clock.
//
// Frame order (drawScene): the delta, the scheduler's tick (skipped while paused), then the switch to the
// next scene, then drawing and presenting. A scene replaced during a tick is ticked to the end of it and the
// new one is drawn in the same frame.
#pragma once

#include <atomic>
#include <vector>

#include "engine/CCScene.h"
#include "engine/EAGLView.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"
#include "platform/gl/DisplayLink.h"

namespace platform {
class Window;
}

// Director types for setDirectorType.
enum {
    kCCDirectorTypeTimer = 0,
    kCCDirectorTypeFast = 1,
    kCCDirectorTypeThreadedFast = 2,
    kCCDirectorTypeDisplayLink = 3,
};

// Device orientations (the platform's numbers).
enum {
    kCCDeviceOrientationPortrait = 1,
    kCCDeviceOrientationPortraitUpsideDown = 2,
    kCCDeviceOrientationLandscapeLeft = 3,
    kCCDeviceOrientationLandscapeRight = 4,
};

// Projections; any other value leaves the matrices to the caller.
enum {
    kCCDirectorProjection2D = 0,
    kCCDirectorProjection3D = 1,
    kCCDirectorProjectionCustom = 3,
};

// Colour and depth formats of a view the director makes itself (attachInView).
enum {
    kCCPixelFormatRGB565 = 0,
    kCCPixelFormatRGBA8 = 1,
};
enum {
    kCCDepthBufferNone = 0,
    kCCDepthBuffer16 = 1,
    kCCDepthBuffer24 = 2,
};

class CCDirector : public platform::Object {
public:
    // Chooses the type of the director before it exists (asserts otherwise). The display-link type needs
    // system version 3.1: on an older system nothing is made and the answer is false.
    static bool setDirectorType(int type);
    // The director, made on first use (the timer type unless setDirectorType chose another).
    static CCDirector* sharedDirector();
    // The director if one was made, else null; never makes one.
    static CCDirector* currentDirector();
    // Stops the frames and drops the director (the application's teardown, tests). A later
    // sharedDirector makes a new one.
    static void purgeSharedDirector();

    ~CCDirector() override;
    CCDirector(const CCDirector&) = delete;
    CCDirector& operator=(const CCDirector&) = delete;
    virtual bool init();

    // ---- The view
    EAGLView* openGLView() const { return openGLView_.get(); }
    // Keeps the view, takes its size, makes the touch dispatcher its delegate and sets the GL defaults.
    void setOpenGLView(EAGLView* view);
    // Adds the GL view (the one set, or a new one of the director's formats) to `view` with `frame`.
    bool attachInView(platform::View* view);
    bool attachInWindow(platform::Window* window);
    bool attachInView(platform::View* view, CGRect frame);
    bool detach();
    bool isOpenGLAttached() const;
    int pixelFormat() const { return pixelFormat_; }
    // Only before a view is attached.
    void setPixelFormat(int format);
    int depthBufferFormat() const { return depthBufferFormat_; }
    void setDepthBufferFormat(int format);

    // ---- Geometry
    // The surface in pixels, width and height swapped for the landscape orientations while the director
    // rotates the drawing itself.
    CGSize winSize() const;
    CGSize displaySize() const { return surfaceSize_; }
    // View points (y down) to GL pixels (y up), and back.
    CGPoint convertToGL(CGPoint uiPoint) const;
    CGPoint convertToUI(CGPoint glPoint) const;
    // The eye distance of the 3D projection.
    float getZEye() const;
    float contentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float scale);
    bool isContentScaleSupported() const { return isContentScaleSupported_; }
    // The view was resized: takes its size and re-applies the projection.
    void recalculateProjectionAndEAGLViewSize();
    int deviceOrientation() const { return deviceOrientation_; }
    void setDeviceOrientation(int orientation);
    bool disableInternalRotation() const { return disableInternalRotation_; }
    void setDisableInternalRotation(bool disable) { disableInternalRotation_ = disable; }
    int projection() const { return projection_; }
    // Sets up the viewport and matrices (while a view is set); the value is stored in any case.
    void setProjection(int projection);
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);
    void setGLDefaultValues();

    // ---- Scenes
    CCScene* runningScene() const { return runningScene_.get(); }
    // The scene the next frame switches to, or null.
    CCScene* nextScene() const { return nextScene_; }
    const std::vector<platform::Ref<CCScene>>& scenesStack() const { return scenesStack_; }
    bool sendCleanupToScene() const { return sendCleanupToScene_; }
    // Pushes the first scene and starts the frames.
    void runWithScene(CCScene* scene);
    // The running scene is kept below and gets only onExit.
    void pushScene(CCScene* scene);
    // The running scene is dropped with onExit and cleanup.
    void replaceScene(CCScene* scene);
    // Back to the scene below, or the end when there is none.
    void popScene();

    // ---- Running
    double animationInterval() const { return animationInterval_; }
    virtual void setAnimationInterval(double interval);
    virtual void startAnimation() {}
    virtual void stopAnimation() {}
    // Frames go on four times a second, without ticking the scheduler, until resume.
    void pause();
    void resume();
    bool isPaused() const { return isPaused_; }
    // Drops the scenes, stops the frames, purges the shared caches, the scheduler and the action manager,
    // and drops the view. Final.
    void end();
    // Drops the cached fonts and textures.
    void purgeCachedData();

    void drawScene();
    // drawScene's steps.
    void calculateDeltaTime();
    void setNextScene();
    // Rotates the current GL matrix about the surface's middle to the device orientation (nothing when the
    // internal rotation is off); the grids apply it too.
    void applyOrientation();
    void showFPS();

    // The delta of the current frame.
    ccTime dt() const { return dt_; }
    bool nextDeltaTimeZero() const { return nextDeltaTimeZero_; }
    void setNextDeltaTimeZero(bool zero) { nextDeltaTimeZero_ = zero; }
    bool displayFPS() const { return displayFPS_; }
    void setDisplayFPS(bool display) { displayFPS_ = display; }
    float frameRate() const { return frameRate_; }
    CCNode* FPSLabel() const { return FPSLabel_.get(); }

protected:
    CCDirector();
    void updateContentScaleFactor();

    platform::Ref<EAGLView> openGLView_;
    double animationInterval_ = 1.0 / 60;
    double oldAnimationInterval_ = 1.0 / 60;
    int pixelFormat_ = kCCPixelFormatRGB565;
    int depthBufferFormat_ = kCCDepthBufferNone;
    int deviceOrientation_ = kCCDeviceOrientationPortrait;
    bool disableInternalRotation_ = false;
    bool displayFPS_ = false;
    int frames_ = 0;
    float accumDt_ = 0, frameRate_ = 0;
    platform::Ref<CCNode> FPSLabel_;
    std::atomic<bool> isPaused_{false}; // read by the threaded director's frame thread
    platform::Ref<CCScene> runningScene_;
    CCScene* nextScene_ = nullptr; // held by the stack
    bool sendCleanupToScene_ = false;
    std::vector<platform::Ref<CCScene>> scenesStack_;
    double lastUpdate_ = 0; // platform::Clock seconds
    ccTime dt_ = 0;
    bool nextDeltaTimeZero_ = false;
    int projection_ = kCCDirectorProjection2D;
    CGSize screenSize_{};  // points
    CGSize surfaceSize_{}; // pixels
    float contentScaleFactor_ = 1;
    bool isContentScaleSupported_ = false;

private:
    bool initOpenGLViewWithView(platform::View* view, CGRect frame);
    // Undoes what the shared director set up around it, once it is no longer the shared one.
    void leaveShared();
};

// Frames from a repeating run-loop timer at the animation interval.
class CCTimerDirector : public CCDirector {
public:
    CCTimerDirector() = default;
    void startAnimation() override;
    void stopAnimation() override;
    void setAnimationInterval(double interval) override;
    platform::Timer* animationTimer() const { return animationTimer_.get(); }

private:
    void mainLoop(platform::Timer* timer);
    platform::Ref<platform::Timer> animationTimer_;
};

// Frames from the display link: every floor(interval × 60) refreshes.
class CCDisplayLinkDirector : public CCDirector {
public:
    CCDisplayLinkDirector() = default;
    // A link that is running is invalidated first.
    void startAnimation() override;
    void stopAnimation() override;
    void setAnimationInterval(double interval) override;
    platform::DisplayLink* displayLink() const { return displayLink_.get(); }
    void preMainLoop(platform::DisplayLink* sender);

private:
    platform::Ref<platform::DisplayLink> displayLink_;
};

// Frames as fast as they come: a loop on the main thread that drains the run loop, draws, and drains again
// until stopAnimation. startAnimation queues the loop on the main run loop.
class CCFastDirector : public CCDirector {
public:
    CCFastDirector() = default;
    void startAnimation() override;
    void stopAnimation() override;
    void setAnimationInterval(double interval) override;
    bool isRunning() const { return isRunning_; }
    void preMainLoop();

private:
    bool isRunning_ = false, inMainLoop_ = false;
};

// Frames as fast as the main thread draws them: a thread of its own asks the main thread for each frame
// and waits for it. It never touches engine state itself.
class CCThreadedFastDirector : public CCDirector {
public:
    CCThreadedFastDirector() = default;
    void startAnimation() override;
    void stopAnimation() override;
    void setAnimationInterval(double interval) override;
    bool isRunning() const { return isRunning_; }

private:
    void preMainLoop(platform::Thread* thread);
    std::atomic<bool> isRunning_{false};
    platform::Ref<platform::Thread> thread_;
};
