/*
 * Tests the director singleton on top of DirectorFixture. The areas covered are choosing a
 * director type, wiring the GL view, geometry and orientation, scene-stack changes with their
 * callbacks, frame timing, pause, and the timer, fast and threaded triggers. Probe scenes write
 * each callback into a shared EventLog, so a test can compare the exact order. DeltaRecorder keeps
 * the scheduler's deltas, which show each refresh to be a 1/60 s frame. Several tests replace
 * hooks in ccDirectorServices to count the director's calls into touch handling, the FPS label and
 * the caches. assertionOf turns an expected AssertionFailure into a value whose message can be
 * compared.
 */
#include "engine/CCDirector.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCDirectorServices.h"
#include "engine/CCFileUtils.h"
#include "engine/CCProtocols.h"
#include "engine/CCScheduler.h"
#include "engine/CCTouchDispatcher.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Thread.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/TouchDriver.h"

namespace cc_director_test {

using platform::make;
using platform::Ref;

using EventLog = std::vector<std::string>;

// A scene that logs what the director tells it.
class Probe : public CCScene {
public:
    // A scene with no log records nothing. The transition flag answers both isTransitionScene and
    // isSceneOfTransition.
    static Ref<Probe> probe(EventLog* log, std::string name, bool transition = false) {
        Ref<Probe> p = make<Probe>();
        p->init();
        p->log_ = log;
        p->name_ = std::move(name);
        p->transition_ = transition;
        return p;
    }
    // Every override records first and then calls CCScene, so the scene behaves normally while
    // being logged.
    void onEnter() override {
        record("enter");
        CCScene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("didFinish");
        CCScene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        record("exit");
        CCScene::onExit();
    }
    void cleanup() override {
        record("cleanup");
        CCScene::cleanup();
    }
    void visit() override {
        record("visit");
        CCScene::visit();
    }
    bool isTransitionScene() const override { return transition_; }
    // A stand-in transition hands over to whichever scene follows it.
    bool isSceneOfTransition(const CCScene*) const override { return transition_; }
    // A timer that runs `action` once per tick while the scene runs.
    void onTick(std::function<void(ccTime)> action) {
        tick_ = std::move(action);
        // The timer runs step on each scheduler tick, for as long as the scene is running.
        schedule(SEL(Probe, step));
    }

private:
    void step(ccTime dt) {
        // "tick" is recorded before the action runs, so a scene change the action makes appears
        // after it in the log.
        record("tick");
        if (tick_) tick_(dt);
    }
    void record(const char* what) {
        if (log_) log_->push_back(name_ + " " + what);
    }
    EventLog* log_ = nullptr;
    std::string name_;
    bool transition_ = false;
    std::function<void(ccTime)> tick_;
};

// Records the deltas the scheduler hands out.
class DeltaRecorder : public CCNode {
public:
    // Called once per scheduler tick after scheduleUpdate, with the delta for that frame.
    void update(ccTime dt) override { deltas.push_back(dt); }
    std::vector<float> deltas;
};

// Runs f and returns the AssertionFailure it throws. If nothing is thrown, it records a non-fatal
// failure and returns an empty one, so the caller's message check fails as well.
template <class F> platform::AssertionFailure assertionOf(F f) {
    try {
        f();
    } catch (const platform::AssertionFailure& e) {
        return e;
    }
    ADD_FAILURE() << "no assertion";
    return platform::AssertionFailure("", 0, "", "");
}

class CCDirectorTest : public test::DirectorFixture {
protected:
    // Valid only while the director is the display-link kind; the timer, fast and threaded tests
    // never call it.
    CCDisplayLinkDirector* linkDirector() const { return static_cast<CCDisplayLinkDirector*>(director); }

    // A running scene holding a recorder of the scheduler's deltas.
    Ref<DeltaRecorder> runWithRecorder() {
        Ref<CCScene> scene = CCScene::node();
        Ref<DeltaRecorder> recorder = make<DeltaRecorder>();
        recorder->init();
        scene->addChild(recorder.get());
        recorder->scheduleUpdate();
        director->runWithScene(scene.get());
        // The first frame makes the scene enter; clearing the deltas afterwards keeps them to
        // frames the test drives.
        refreshes(1); // the scene enters
        recorder->deltas.clear();
        return recorder;
    }
};

// ---- Creation

TEST_F(CCDirectorTest, DirectorTypeChoosesTheFrameTrigger) {
    struct Case {
        int type;
        const char* systemVersion;
        // When made is false, setDirectorType returns false and no director is created: display
        // link is refused on "3.0.1" but accepted on "3.1" and "10.0".
        bool made;
        const char* className;
    };
    const Case cases[] = {
        {kCCDirectorTypeTimer, "4.3", true, "CCTimerDirector"},
        {kCCDirectorTypeFast, "4.3", true, "CCFastDirector"},
        {kCCDirectorTypeThreadedFast, "4.3", true, "CCThreadedFastDirector"},
        {kCCDirectorTypeDisplayLink, "4.3", true, "CCDisplayLinkDirector"},
        {kCCDirectorTypeDisplayLink, "3.1", true, "CCDisplayLinkDirector"},
        {kCCDirectorTypeDisplayLink, "10.0", true, "CCDisplayLinkDirector"},
        {kCCDirectorTypeDisplayLink, "3.0.1", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " on " + c.systemVersion);
        // Purged first so that setDirectorType is the first call to a director; otherwise it
        // asserts, as the next test shows.
        CCDirector::purgeSharedDirector();
        platform::Device::currentDevice()->setSystemVersion(c.systemVersion);
        EXPECT_EQ(CCDirector::setDirectorType(c.type), c.made);
        if (c.made)
            EXPECT_EQ(CCDirector::currentDirector()->className(), c.className);
        else
            EXPECT_EQ(CCDirector::currentDirector(), nullptr);
    }
    CCDirector::purgeSharedDirector();
    // With no type chosen, sharedDirector makes a timer director.
    EXPECT_EQ(CCDirector::sharedDirector()->className(), "CCTimerDirector"); // the default
}

TEST_F(CCDirectorTest, TypeAndSingletonMisuseAreAssertions) {
    // The fixture has already created a director, so choosing a type now is too late.
    auto late = assertionOf([] { CCDirector::setDirectorType(kCCDirectorTypeTimer); });
    EXPECT_EQ(late.message(), "A Director was alloced. setDirectorType must be the first call to Director");
    EXPECT_EQ(late.unit(), "engine/CCDirector");
    EXPECT_EQ(assertionOf([] { make<CCTimerDirector>(); }).message(),
              "Attempted to allocate a second instance of a singleton.");

    CCDirector::purgeSharedDirector();
    // An unknown type asserts and leaves no director behind.
    EXPECT_EQ(assertionOf([] { CCDirector::setDirectorType(9); }).message(), "Unknown director type");
    EXPECT_EQ(CCDirector::currentDirector(), nullptr);
}

// ---- The view and geometry

TEST_F(CCDirectorTest, SettingTheViewWiresTouchesAndSetsTheGLDefaults) {
    // A do-nothing touch delegate, used only to check that the view is given this object.
    struct Dispatcher : platform::Object, EAGLTouchDelegate {
        void touchesBegan(const platform::TouchSet&, platform::Event*) override {}
        void touchesMoved(const platform::TouchSet&, platform::Event*) override {}
        void touchesEnded(const platform::TouchSet&, platform::Event*) override {}
        void touchesCancelled(const platform::TouchSet&, platform::Event*) override {}
    };
    Ref<Dispatcher> dispatcher = make<Dispatcher>();
    std::vector<bool> dispatchEvents;
    int labels = 0;
    // These hooks are in place before makeDirector, so the director's setup calls land in the
    // local counters.
    ccDirectorServices().touchDispatcher = [&] { return dispatcher.get(); };
    ccDirectorServices().setTouchDispatchEvents = [&](bool on) { dispatchEvents.push_back(on); };
    ccDirectorServices().makeFPSLabel = [&] {
        ++labels;
        return CCNode::node();
    };

    makeDirector();
    EXPECT_EQ(view->touchDelegate(), dispatcher.get());
    EXPECT_EQ(dispatchEvents, std::vector<bool>{true});
    EXPECT_EQ(labels, 1);
    EXPECT_NE(director->FPSLabel(), nullptr);
    EXPECT_EQ(director->projection(), kCCDirectorProjection3D);
    // Blending ONE with ONE_MINUS_SRC_ALPHA is premultiplied-alpha blending; LEQUAL lets equal
    // depths pass.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint src = 0, dst = 0, depthFunc = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(depthFunc, GL_LEQUAL);

    // Setting the view the director already has repeats none of the setup.
    director->setOpenGLView(view.get()); // the same view: nothing again
    EXPECT_EQ(dispatchEvents.size(), 1u);
    EXPECT_EQ(labels, 1);
    // A null view is refused.
    EXPECT_EQ(assertionOf([&] { director->setOpenGLView(nullptr); }).message(), "EAGView must be non-nil");
}

TEST_F(CCDirectorTest, TouchesOnTheViewReachTheDispatcherUntilTheEnd) {
    struct Delegate : platform::Object, CCStandardTouchDelegate {
        void ccTouchesBegan(const platform::TouchSet&, platform::Event*) override { ++began; }
        int began = 0;
    };
    CCTouchDispatcher* dispatcher = CCTouchDispatcher::sharedDispatcher();
    EXPECT_EQ(view->touchDelegate(), dispatcher);
    EXPECT_TRUE(dispatcher->dispatchEvents());
    Ref<platform::Window> window = platform::makeView<platform::Window>(CGRect{{0, 0}, {480, 320}});
    window->addSubview(view.get());
    window->makeKeyAndVisible();
    Ref<Delegate> delegate = make<Delegate>();
    // A standard delegate at priority 0, counting touchesBegan.
    dispatcher->addStandardDelegate(delegate.get(), 0);

    test::TouchDriver touches(clock);
    touches.tap(CGPoint{10, 20});
    EXPECT_EQ(delegate->began, 1);
    // end() removes the dispatcher's standard handlers.
    director->end();
    EXPECT_TRUE(dispatcher->standardHandlers().empty());
}

TEST_F(CCDirectorTest, SurfaceFollowsTheViewAndTheContentScale) {
    makeDirector(CGSize{480, 320}, 2);
    // 480 × 320 points at scale 2 gives 960 × 640 pixels for both the display size and the window
    // size.
    EXPECT_EQ(director->displaySize(), (CGSize{960, 640}));
    EXPECT_EQ(director->winSize(), (CGSize{960, 640}));
    EXPECT_EQ(view->surfaceSize(), (CGSize{960, 640}));
    EXPECT_TRUE(director->isContentScaleSupported());
    EXPECT_FLOAT_EQ(director->getZEye(), 640 / 1.1566f);
    EXPECT_EQ(CCFileUtils::contentScaleFactor(), 2); // the "@2x" rules follow

    // Halving the frame at the same scale gives 480 × 320 pixels, and the GL viewport is resized
    // to match.
    view->setFrame(CGRect{{0, 0}, {240, 160}});
    view->layoutIfNeeded();
    EXPECT_EQ(director->displaySize(), (CGSize{480, 320}));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 480);
    EXPECT_EQ(viewport[3], 320);

    // Purging the director puts the file utils' content scale back to 1.
    CCDirector::purgeSharedDirector();
    EXPECT_EQ(CCFileUtils::contentScaleFactor(), 1);
}

TEST_F(CCDirectorTest, ConvertToGLByOrientationAndScale) {
    struct Case {
        bool rotationDisabled;
        int orientation;
        // Touch (10, 20) has its origin at the top left of a 480 × 320 view. Portrait flips y:
        // (10, 320−20). Upside down flips x: (480−10, 20). Landscape left swaps: (20, 10).
        // Landscape right gives (320−20, 480−10). With rotation disabled, landscape left is
        // treated like portrait.
        CGPoint gl; // of the touch (10, 20) on a 480 x 320-point view at scale 1
    };
    const Case cases[] = {
        {true, kCCDeviceOrientationLandscapeLeft, {10, 300}},
        {false, kCCDeviceOrientationPortrait, {10, 300}},
        {false, kCCDeviceOrientationPortraitUpsideDown, {470, 20}},
        {false, kCCDeviceOrientationLandscapeLeft, {20, 10}},
        {false, kCCDeviceOrientationLandscapeRight, {300, 470}},
    };
    const CGPoint touch{10, 20};
    for (float scale : {1.f, 2.f}) {
        makeDirector(CGSize{480, 320}, scale);
        for (const Case& c : cases) {
            SCOPED_TRACE(platform::format("scale %g, orientation %d%s", scale, c.orientation,
                                          c.rotationDisabled ? ", rotation disabled" : ""));
            director->setDisableInternalRotation(c.rotationDisabled);
            director->setDeviceOrientation(c.orientation);
            CGPoint gl = director->convertToGL(touch);
            // GL coordinates are in pixels, so every expected point is multiplied by the scale;
            // convertToUI must give the original touch back.
            EXPECT_EQ(gl, (CGPoint{c.gl.x * scale, c.gl.y * scale}));
            EXPECT_EQ(director->convertToUI(gl), touch);
        }
        director->setDisableInternalRotation(false);
        // Orientation 7 is not a valid value; both conversions give zero.
        director->setDeviceOrientation(7);
        EXPECT_EQ(director->convertToGL(touch), CGPointZero);
        EXPECT_EQ(director->convertToUI(touch), CGPointZero);
    }
}

TEST_F(CCDirectorTest, LandscapeSwapsTheWindowSizeOnlyWhileTheDirectorRotates) {
    // A portrait-shaped view, so the swap to 480 × 320 in landscape can be seen.
    makeDirector(CGSize{320, 480});
    director->setDeviceOrientation(kCCDeviceOrientationLandscapeLeft);
    EXPECT_EQ(director->winSize(), (CGSize{480, 320}));
    EXPECT_EQ(director->convertToGL(CGPoint{10, 20}), (CGPoint{20, 10}));
    director->setDeviceOrientation(kCCDeviceOrientationLandscapeRight);
    EXPECT_EQ(director->winSize(), (CGSize{480, 320}));
    director->setDisableInternalRotation(true);
    // With internal rotation disabled, the window size is the view's size again; the display size
    // is always the view's size.
    EXPECT_EQ(director->winSize(), (CGSize{320, 480}));
    EXPECT_EQ(director->displaySize(), (CGSize{320, 480}));
}

TEST_F(CCDirectorTest, OrientationTurnsTheWindowOntoTheSurface) {
    makeDirector(CGSize{320, 480});
    const std::set<std::pair<int, int>> surfaceCorners{{0, 0}, {320, 0}, {0, 480}, {320, 480}};
    for (int orientation = 1; orientation <= 4; ++orientation) {
        SCOPED_TRACE(orientation);
        director->setDeviceOrientation(orientation);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Applies the rotation for the current orientation to a clean modelview.
        director->applyOrientation();
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        CGSize win = director->winSize();
        std::set<std::pair<int, int>> corners;
        for (CGPoint p :
             {CGPoint{0, 0}, CGPoint{win.width, 0}, CGPoint{0, win.height}, CGPoint{win.width, win.height}})
            corners.insert({static_cast<int>(std::lround(m[0] * p.x + m[4] * p.y + m[12])),
                            static_cast<int>(std::lround(m[1] * p.x + m[5] * p.y + m[13]))});
        EXPECT_EQ(corners, surfaceCorners);
    }
}

TEST_F(CCDirectorTest, DeviceOrientationSetsTheStatusBar) {
    auto* app = platform::Application::sharedApplication();
    for (int orientation : {2, 1, 4, 3}) { // 1 first would be no change
        director->setDeviceOrientation(orientation);
        EXPECT_EQ(static_cast<int>(app->statusBarOrientation()), orientation);
    }
    platform::LogCapture logs;
    // An unknown orientation is still stored and logged, but the status bar keeps the one set
    // before it.
    director->setDeviceOrientation(6);
    EXPECT_EQ(director->deviceOrientation(), 6);
    EXPECT_EQ(app->statusBarOrientation(), platform::InterfaceOrientation::LandscapeRight);
    EXPECT_TRUE(logs.contains("Director: Unknown device orientation"));
}

TEST_F(CCDirectorTest, ProjectionsSetTheMatrices) {
    GLfloat m[16];
    director->setProjection(kCCDirectorProjection2D);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // The 2D projection maps 0…480 and 0…320 onto −1…1: the scale is 2/size and the offset is −1,
    // with no camera shift in the modelview.
    EXPECT_FLOAT_EQ(m[0], 2.f / 480);
    EXPECT_FLOAT_EQ(m[5], 2.f / 320);
    EXPECT_FLOAT_EQ(m[12], -1);
    EXPECT_FLOAT_EQ(m[13], -1);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], 0);

    director->setProjection(kCCDirectorProjection3D);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // The 3D projection's x scale is the y scale times the aspect ratio, 320/480.
    EXPECT_NEAR(m[5], 1 / std::tan(M_PI / 6), 1e-5); // 60 degrees of vertical field
    EXPECT_NEAR(m[0], m[5] * 320 / 480, 1e-5);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The 3D modelview puts the eye over the screen centre (240, 160) at the getZEye distance.
    EXPECT_NEAR(m[12], -240, 1e-3);
    EXPECT_NEAR(m[13], -160, 1e-3);
    EXPECT_NEAR(m[14], -director->getZEye(), 1e-3);

    director->setProjection(kCCDirectorProjectionCustom); // the matrices stay the caller's
    GLfloat after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // The modelview still equals the 3D one read above.
    EXPECT_EQ(std::vector<float>(after, after + 16), std::vector<float>(m, m + 16));
    EXPECT_EQ(director->projection(), kCCDirectorProjectionCustom);
}

TEST_F(CCDirectorTest, AttachAndDetachInAHostView) {
    CCDirector::purgeSharedDirector();
    // The fixture's view is dropped so this director starts with no view, and the formats can be
    // set before attaching.
    view = nullptr;
    director = CCDirector::sharedDirector();
    director->setPixelFormat(kCCPixelFormatRGBA8);
    director->setDepthBufferFormat(kCCDepthBuffer24);
    Ref<platform::View> host = platform::makeView(CGRect{{0, 0}, {480, 320}});
    host->setMultipleTouchEnabled(true);
    std::vector<bool> dispatchEvents;
    ccDirectorServices().setTouchDispatchEvents = [&](bool on) { dispatchEvents.push_back(on); };

    // Attaching creates the GL view inside the host with the given frame. It maps the RGBA8 and
    // 24-bit depth formats, copies the host's multiple-touch setting and turns touch dispatch on.
    ASSERT_TRUE(director->attachInView(host.get(), CGRect{{0, 0}, {240, 160}}));
    EAGLView* glView = director->openGLView();
    ASSERT_NE(glView, nullptr);
    EXPECT_EQ(glView->superview(), host.get());
    EXPECT_EQ(glView->pixelFormat(), kEAGLColorFormatRGBA8);
    EXPECT_EQ(glView->depthFormat(), static_cast<GLenum>(GL_DEPTH_COMPONENT24_OES));
    EXPECT_TRUE(glView->isMultipleTouchEnabled());
    EXPECT_EQ(dispatchEvents, std::vector<bool>{true});
    EXPECT_EQ(director->displaySize(), (CGSize{240, 160}));
    EXPECT_TRUE(director->isOpenGLAttached());

    EXPECT_EQ(assertionOf([&] { director->attachInView(host.get()); }).message(),
              "FATAL: Can't re-attach the OpenGL View, because it is already attached. Detach it first");
    // Once attached, the format can no longer be changed.
    EXPECT_EQ(assertionOf([&] { director->setPixelFormat(kCCPixelFormatRGB565); }).message(),
              "Can't change the depth buffer format after the director was initialized");

    EXPECT_TRUE(director->detach());
    EXPECT_FALSE(director->isOpenGLAttached());
    // A second detach asserts.
    EXPECT_EQ(assertionOf([&] { director->detach(); }).message(),
              "FATAL: Director: Can't detach the OpenGL View, because it is not attached. Attach it first.");

    // Attaching again reuses the view with the new frame.
    ASSERT_TRUE(director->attachInView(host.get()));
    EXPECT_EQ(director->openGLView(), glView);
    // With no frame given, the reused view takes the host's bounds.
    EXPECT_EQ(glView->frame(), (CGRect{{0, 0}, {480, 320}}));
}

// ---- Scenes and frames

TEST_F(CCDirectorTest, TheSchedulerTicksBeforeTheSceneSwitch) {
    EventLog log;
    Ref<Probe> a = Probe::probe(&log, "A"), b = Probe::probe(&log, "B");
    director->runWithScene(a.get());
    refreshes(1);
    EXPECT_EQ(log, (EventLog{"A enter", "A didFinish", "A visit"}));

    log.clear();
    // The switch is asked for inside the scheduler's tick; the director applies it after the tick,
    // in the same frame.
    a->onTick([&](ccTime) { director->replaceScene(b.get()); });
    refreshes(1);
    // A is ticked to the end of the tick; B is drawn in the same frame.
    EXPECT_EQ(log, (EventLog{"A tick", "A exit", "A cleanup", "B enter", "B didFinish", "B visit"}));
    EXPECT_EQ(director->runningScene(), b.get());
}

TEST_F(CCDirectorTest, SceneChangesTellTheOutgoingScene) {
    struct Case {
        const char* name;
        std::function<void(CCScene* b, CCScene* c)> change;
        EventLog log;
        const char* running;
        // stack is the expected size of scenesStack after the change.
        size_t stack;
    };
    const Case cases[] = {
        {"push",
         [&](CCScene* b, CCScene*) { director->pushScene(b); },
         {"A exit", "B enter", "B didFinish"},
         "B",
         2},
        {"replace",
         [&](CCScene* b, CCScene*) { director->replaceScene(b); },
         {"A exit", "A cleanup", "B enter", "B didFinish"},
         "B",
         1},
        {"push then pop",
         [&](CCScene* b, CCScene*) {
             director->pushScene(b);
             refreshes(1);
             director->popScene();
         },
         {"A exit", "B enter", "B didFinish", "B exit", "B cleanup", "A enter", "A didFinish"},
         "A",
         1},
        // Within one frame: the scene that never left stays as it is; the one that leaves the stack for
        // good is cleaned up even though the last change was a push.
        {"push and pop in one frame",
         [&](CCScene* b, CCScene*) {
             director->pushScene(b);
             director->popScene();
         },
         {},
         "A",
         1},
        {"replace then push in one frame",
         [&](CCScene* b, CCScene* c) {
             director->replaceScene(b);
             director->pushScene(c);
         },
         {"A exit", "A cleanup", "C enter", "C didFinish"},
         "C",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh director for every case, so stacks and running scenes do not carry over.
        makeDirector();
        EventLog log;
        Ref<Probe> a = Probe::probe(&log, "A"), b = Probe::probe(&log, "B"), third = Probe::probe(&log, "C");
        director->runWithScene(a.get());
        refreshes(1);
        log.clear();
        c.change(b.get(), third.get());
        refreshes(1);
        // Each frame visits the running scene; visits are dropped so only the changes are
        // compared.
        std::erase_if(log, [](const std::string& e) { return e.ends_with("visit"); });
        EXPECT_EQ(log, c.log);
        const std::string running = c.running;
        // The expected running scene by its name in the case.
        EXPECT_EQ(director->runningScene(), running == "A"   ? a.get()
                                            : running == "B" ? b.get()
                                                             : third.get());
        EXPECT_EQ(director->scenesStack().size(), c.stack);
    }
}

TEST_F(CCDirectorTest, TransitionScenesTellTheirScenesThemselves) {
    EventLog log;
    Ref<Probe> a = Probe::probe(&log, "A"), t = Probe::probe(&log, "T", true), b = Probe::probe(&log, "B");
    director->runWithScene(a.get());
    refreshes(1);
    log.clear();
    director->replaceScene(t.get());
    refreshes(1);
    director->replaceScene(b.get());
    refreshes(1);
    std::erase_if(log, [](const std::string& e) { return e.ends_with("visit"); });
    // T's callbacks all appear, but B gets none from the director: T claims B as its own scene, so
    // telling B is left to T.
    EXPECT_EQ(log, (EventLog{"T enter", "T didFinish", "T exit", "T cleanup"}));
}

TEST_F(CCDirectorTest, PoppingTheLastSceneEndsTheDirector) {
    EventLog log, services;
    // Each purge hook records its name, so the order of the teardown calls can be compared.
    ccDirectorServices().removeAllTouchDelegates = [&] { services.push_back("touch delegates"); };
    ccDirectorServices().purgeBitmapFontCache = [&] { services.push_back("fonts"); };
    ccDirectorServices().purgeSpriteFrameCache = [&] { services.push_back("sprite frames"); };
    ccDirectorServices().purgeTextureCache = [&] { services.push_back("textures"); };
    Ref<Probe> a = Probe::probe(&log, "A");
    director->runWithScene(a.get());
    refreshes(1);
    log.clear();

    // From inside the scheduler's tick, which the end purges.
    a->onTick([&](ccTime) { director->popScene(); });
    refreshes(1);
    // Ending from inside the tick still sends exit and cleanup to A. Afterwards there is no view
    // and no display link, and further refreshes present nothing.
    EXPECT_EQ(log, (EventLog{"A tick", "A exit", "A cleanup"}));
    EXPECT_EQ(services, (EventLog{"touch delegates", "fonts", "sprite frames", "textures"}));
    EXPECT_EQ(director->runningScene(), nullptr);
    EXPECT_TRUE(director->scenesStack().empty());
    EXPECT_EQ(director->openGLView(), nullptr);
    EXPECT_EQ(linkDirector()->displayLink(), nullptr);
    uint64_t presented = presentedFrames();
    refreshes(3);
    EXPECT_EQ(presentedFrames(), presented);

    services.clear();
    // purgeCachedData purges only the font and texture caches.
    director->purgeCachedData();
    EXPECT_EQ(services, (EventLog{"fonts", "textures"}));
}

TEST_F(CCDirectorTest, SceneMisuseIsAnAssertion) {
    // Each misuse below asserts with its own message; running a second scene while one runs is
    // refused too.
    EXPECT_EQ(assertionOf([&] { director->runWithScene(nullptr); }).message(), "Argument must be non-nil");
    EXPECT_EQ(assertionOf([&] { director->popScene(); }).message(), "A running Scene is needed");
    EXPECT_EQ(assertionOf([&] { director->replaceScene(CCScene::node().get()); }).message(),
              "replaceScene needs a scene to replace");
    director->runWithScene(CCScene::node().get());
    refreshes(1);
    EXPECT_EQ(assertionOf([&] { director->runWithScene(CCScene::node().get()); }).message(),
              "You can't run an scene if another Scene is running. Use replaceScene or pushScene instead");
}

// ---- Time

TEST_F(CCDirectorTest, DeltasFollowTheClockAndAreNeverNegative) {
    Ref<DeltaRecorder> recorder = runWithRecorder();
    refreshes(1);
    clock.advance(0.5);
    refreshes(1);
    director->setNextDeltaTimeZero(true);
    // Two refreshes: the first has a delta of exactly 0, the second a normal one.
    refreshes(2);
    const float frame = 1.0f / 60;
    ASSERT_EQ(recorder->deltas.size(), 4u);
    EXPECT_FLOAT_EQ(recorder->deltas[0], frame);
    // 0.5 s added to the clock plus one refresh: 0.5 + 1/60.
    EXPECT_FLOAT_EQ(recorder->deltas[1], 0.5f + frame);
    EXPECT_EQ(recorder->deltas[2], 0.f); // exactly the next delta is 0
    EXPECT_FLOAT_EQ(recorder->deltas[3], frame);
    // The zero flag lasts one frame and then clears itself.
    EXPECT_FALSE(director->nextDeltaTimeZero());

    clock.advance(-2); // a clock that goes back
    director->calculateDeltaTime();
    // A clock that goes back gives 0, not −2.
    EXPECT_EQ(director->dt(), 0.f);
    clock.advance(0.25);
    director->calculateDeltaTime();
    // Measured from the clock reading after it went back, so 0.25 s later gives 0.25.
    EXPECT_FLOAT_EQ(director->dt(), 0.25f);
}

TEST_F(CCDirectorTest, PauseSlowsTheDisplayLinkAndStopsTheScheduler) {
    Ref<DeltaRecorder> recorder = runWithRecorder();
    refreshes(1);
    director->pause();
    director->pause(); // twice: the interval before the first pause is kept
    EXPECT_TRUE(director->isPaused());
    // Paused, the director draws every 0.25 s: the 60 Hz link's frame interval is 15, and 15/60 =
    // 0.25.
    EXPECT_DOUBLE_EQ(director->animationInterval(), 0.25);
    ASSERT_NE(linkDirector()->displayLink(), nullptr);
    EXPECT_EQ(linkDirector()->displayLink()->frameInterval(), 15);

    uint64_t presented = presentedFrames();
    refreshes(30);
    // 30 refreshes at 15 per frame give 2 frames.
    EXPECT_EQ(presentedFrames(), presented + 2); // still drawn, four times a second
    EXPECT_EQ(recorder->deltas.size(), 1u);      // but nothing ticks

    director->resume();
    EXPECT_FALSE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->animationInterval(), 1.0 / 60);
    EXPECT_EQ(linkDirector()->displayLink()->frameInterval(), 1);
    refreshes(1);
    ASSERT_EQ(recorder->deltas.size(), 2u);
    EXPECT_FLOAT_EQ(recorder->deltas[1], 1.0f / 60); // the time since resume, not the paused time

    platform::DisplayLink* link = linkDirector()->displayLink();
    director->resume(); // not paused: nothing changes
    EXPECT_EQ(linkDirector()->displayLink(), link);
    EXPECT_DOUBLE_EQ(director->animationInterval(), 1.0 / 60);
}

TEST_F(CCDirectorTest, StartingTwiceReplacesTheDisplayLink) {
    director->runWithScene(CCScene::node().get());
    Ref<platform::DisplayLink> first(linkDirector()->displayLink());
    director->startAnimation();
    // Starting again invalidates the old link and makes a new one.
    EXPECT_FALSE(first->isValid());
    uint64_t presented = presentedFrames();
    refreshes(3);
    EXPECT_EQ(presentedFrames(), presented + 3); // one frame per refresh, not two

    // Stopping removes the link, so further refreshes present nothing.
    director->stopAnimation();
    EXPECT_EQ(linkDirector()->displayLink(), nullptr);
    refreshes(3);
    EXPECT_EQ(presentedFrames(), presented + 3);
}

TEST_F(CCDirectorTest, FramesPerSecondLabelShowsAfterATenthOfASecond) {
    // A label that stores its text and counts its draws.
    struct Label : CCNode, CCLabelProtocol {
        void setString(const std::string& s) override { text = s; }
        std::string string() const override { return text; }
        void draw() override { ++draws; }
        std::string text = "00.0";
        int draws = 0;
    };
    Ref<Label> label;
    ccDirectorServices().makeFPSLabel = [&] {
        label = make<Label>();
        label->init();
        return Ref<CCNode>(label);
    };
    makeDirector();
    director->setDisplayFPS(true);
    director->runWithScene(CCScene::node().get());
    refreshes(5);
    EXPECT_EQ(label->text, "00.0");
    // 5 refreshes are about 0.083 s, under a tenth: the text is still the placeholder, but the
    // label is drawn every frame.
    EXPECT_EQ(label->draws, 5);
    refreshes(3);
    EXPECT_NEAR(director->frameRate(), 60, 0.5);
    // After 8 refreshes, more than 0.1 s has passed; the text is the rate with one decimal.
    EXPECT_EQ(label->text, platform::format("%.1f", director->frameRate()));
}

// ---- The other frame triggers

TEST_F(CCDirectorTest, TimerDirectorDrawsEveryInterval) {
    CCDirector::purgeSharedDirector();
    ASSERT_TRUE(CCDirector::setDirectorType(kCCDirectorTypeTimer));
    auto* timerDirector = static_cast<CCTimerDirector*>(CCDirector::sharedDirector());
    director = timerDirector;
    director->setOpenGLView(view.get());
    director->setAnimationInterval(0.1);
    director->runWithScene(CCScene::node().get());
    uint64_t presented = presentedFrames();
    // 13/60 s is about 0.217 s, so an interval of 0.1 gives two frames.
    refreshes(13); // a little over 0.2 s
    EXPECT_EQ(presentedFrames(), presented + 2);
    EXPECT_EQ(assertionOf([&] { director->startAnimation(); }).message(),
              "animationTimer must be nil. Calling startAnimation twice?");

    director->pause();
    // Pausing sets the timer's interval to the paused 0.25 s.
    EXPECT_DOUBLE_EQ(timerDirector->animationTimer()->interval(), 0.25);
    director->stopAnimation();
    EXPECT_EQ(timerDirector->animationTimer(), nullptr);
}

TEST_F(CCDirectorTest, FastDirectorDrawsUntilStopped) {
    CCDirector::purgeSharedDirector();
    ASSERT_TRUE(CCDirector::setDirectorType(kCCDirectorTypeFast));
    director = CCDirector::sharedDirector();
    director->setOpenGLView(view.get());
    {
        platform::LogCapture logs;
        director->setAnimationInterval(0.5);
        // The fast director logs instead of changing its interval.
        EXPECT_TRUE(logs.contains("FastDirectory doesn't support setAnimationInterval, yet"));
    }
    EventLog log;
    Ref<Probe> scene = Probe::probe(&log, "S");
    int ticks = 0;
    scene->onTick([&](ccTime) {
        // Stopping on the third tick ends the loop that runWithScene started.
        if (++ticks == 3) director->stopAnimation();
    });
    uint64_t presented = presentedFrames();
    director->runWithScene(scene.get());
    platform::RunLoop::main().runOnce(); // runs the loop until the scene stops it
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(presentedFrames(), presented + 4); // the first frame switches to the scene, three tick it
    EXPECT_FALSE(static_cast<CCFastDirector*>(director)->isRunning());
}

TEST_F(CCDirectorTest, ThreadedFastDirectorHasTheMainThreadDraw) {
    CCDirector::purgeSharedDirector();
    ASSERT_TRUE(CCDirector::setDirectorType(kCCDirectorTypeThreadedFast));
    director = CCDirector::sharedDirector();
    director->setOpenGLView(view.get());
    EventLog log;
    Ref<Probe> scene = Probe::probe(&log, "S");
    int ticks = 0;
    bool allOnMain = true;
    // Records whether every tick ran on the main thread, and stops after three.
    scene->onTick([&](ccTime) {
        ++ticks;
        allOnMain = allOnMain && platform::Thread::isMainThread();
        if (ticks == 3) director->stopAnimation();
    });
    director->runWithScene(scene.get());
    auto& loop = platform::RunLoop::main();
    // Runs the main loop until three ticks have happened, with a bound of 30.
    EXPECT_TRUE(loop.runUntil([&] { return ticks >= 3; }, 30));
    EXPECT_TRUE(allOnMain);
    EXPECT_FALSE(static_cast<CCThreadedFastDirector*>(director)->isRunning());
}

// ---- Node conversions through the director

TEST_F(CCDirectorTest, TouchesAndWindowPointsConvertIntoNodeSpace) {
    // Scale 2 and no rotation: GL y = (320 − y) · 2. So touch (10, 20) is GL (20, 600).
    makeDirector(CGSize{480, 320}, 2);
    director->setDisableInternalRotation(true);
    Ref<platform::Window> window = platform::makeView<platform::Window>(CGRect{{0, 0}, {480, 320}});
    window->addSubview(view.get());
    window->makeKeyAndVisible();

    Ref<CCNode> node = CCNode::node();
    node->setContentSize(CGSize{40, 40});
    node->setAnchorPoint(CGPoint{0.5f, 0.5f});
    node->setIsRelativeAnchorPoint(false);
    // Node space subtracts the position (100, 100), giving (−80, 500). The AR form also subtracts
    // the anchor offset of 20 × 20, giving (−100, 480).
    node->setPosition(CGPoint{100, 100});

    test::TouchDriver touches(clock);
    Ref<platform::Touch> touch = touches.down(CGPoint{10, 20});
    ASSERT_TRUE(touch);
    EXPECT_EQ(node->convertTouchToNodeSpace(touch.get()), (CGPoint{-80, 500})); // GL (20, 600)
    EXPECT_EQ(node->convertTouchToNodeSpaceAR(touch.get()), (CGPoint{-100, 480}));
    // Converting to window space goes back to UI points, undoing both the flip and the scale.
    EXPECT_EQ(node->convertToWindowSpace(CGPoint{-80, 500}), (CGPoint{10, 20}));
    touches.up();
}

} // namespace cc_director_test
