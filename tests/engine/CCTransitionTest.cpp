/*
 * Drives each scene transition frame by frame under the director fixture's clock, checking what is
 * drawn, which lifecycle calls reach the scenes, and when touch dispatch goes off and back on.
 * ProbeScene is a single-colour scene that logs enter, finish, exit and cleanup into one log and
 * each visit into another, so call order and drawing order are compared separately. The fixture
 * starts with red scene A running and blue scene B ready; frame() advances the clock and draws
 * once. The grid section repeats these checks for tile, split, directional fade and page-turn
 * transitions.
 */
#include "engine/CCTransition.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Assertions.h"

#include "engine/CCLayer.h"
#include "engine/CCPageTurnTransition.h"
#include "engine/CCTouchDispatcher.h"
#include "platform/foundation/Exception.h"
#include "platform/ui/Window.h"
#include "tests/engine/GridTestSupport.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/TouchDriver.h"

namespace cc_transition_test {

using platform::Ref;
using platform::Weak;
using RGBA = platform::PixelBuffer::RGBA;

using Log = std::vector<std::string>;

// Fully saturated so a blend or a white flash is easy to tell apart from either scene within a few
// units of tolerance.
constexpr ccColor3B kRed{255, 0, 0}, kBlue{0, 0, 255};

// A scene filled with one colour that logs what it is told as "<name> <what>", its visits apart.
class ProbeScene : public CCScene {
public:
    // init runs before the colour layer is added; the layer is opaque (alpha 255), so the scene
    // shows only its own colour.
    static Ref<ProbeScene> make(std::string name, Log* log, Log* visits, ccColor3B color) {
        auto scene = platform::make<ProbeScene>();
        scene->init();
        scene->name_ = std::move(name);
        scene->log_ = log;
        scene->visits_ = visits;
        scene->addChild(CCColorLayer::layerWithColor(ccc4(color.r, color.g, color.b, 255)).get());
        return scene;
    }
    void onEnter() override {
        record(log_, "enter");
        CCScene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record(log_, "didFinish");
        CCScene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        record(log_, "exit");
        CCScene::onExit();
    }
    void cleanup() override {
        record(log_, "cleanup");
        CCScene::cleanup();
    }
    void visit() override {
        record(visits_, "");
        CCScene::visit();
    }
    // Counts ticks only while an update is scheduled, as in the fade test that calls
    // scheduleUpdate.
    void update(ccTime) override { ++ticks; }

    int ticks = 0;

private:
    void record(Log* log, const char* what) {
        // Visits are logged with the bare name, e.g. "from", while lifecycle calls read "from
        // enter"; a null log drops the entry.
        if (log) log->push_back(*what ? name_ + " " + what : name_);
    }
    std::string name_;
    Log* log_ = nullptr;
    Log* visits_ = nullptr;
};

// A layer that claims every touch and counts the touches it began.
class TouchCounter : public CCLayer {
public:
    void registerWithTouchDispatcher() override {
        // Priority 0 and swallowing; ccTouchBegan claims every touch, so began counts each touch
        // that reached this layer.
        CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, 0, true);
    }
    bool ccTouchBegan(platform::Touch*, platform::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class CCTransitionTest : public test::DirectorFixture {
protected:
    void SetUp() override {
        // Purged first so dispatcher settings left by an earlier test, such as dispatch switched
        // off, do not carry into this one.
        CCTouchDispatcher::purgeSharedDispatcher();
        DirectorFixture::SetUp();
        a = ProbeScene::make("A", &log, &visits, kRed);
        b = ProbeScene::make("B", &log, &visits, kBlue);
        director->runWithScene(a.get());
        // One frame puts A on stage; the log is cleared so each test sees only its own lifecycle
        // calls.
        frame(kFrame);
        log.clear();
    }
    void TearDown() override {
        DirectorFixture::TearDown();
        CCTouchDispatcher::purgeSharedDispatcher();
        // The tile transitions reseed the C generator; give it its start-up seed back.
        srand(1);
    }

    // One frame at 60 frames per second.
    static constexpr double kFrame = 1.0 / 60;

    // One frame, `dt` seconds after the last.
    void frame(double dt) {
        clock.advance(dt);
        director->drawScene();
    }
    // Frames until `scene` runs; false when it does not within `limit` frames.
    bool framesUntilRunning(CCScene* scene, int limit = 240) {
        // 240 frames are 4 seconds of clock time at kFrame, well beyond the 0.2 to 1 second
        // transitions used here.
        for (int i = 0; i < limit && director->runningScene() != scene; ++i)
            frame(kFrame);
        return director->runningScene() == scene;
    }
    // The middle of the 480 by 320 view.
    RGBA centre() const { return pixels().at(240, 160); }
    static bool touchesOn() { return CCTouchDispatcher::sharedDispatcher()->dispatchEvents(); }

    Log log, visits;
    Ref<ProbeScene> a, b;
};

// Alpha is not compared; the default 3 units per channel absorbs rounding in blends.
void expectNear(RGBA pixel, RGBA expected, int tolerance = 3) {
    EXPECT_NEAR(pixel.r, expected.r, tolerance);
    EXPECT_NEAR(pixel.g, expected.g, tolerance);
    EXPECT_NEAR(pixel.b, expected.b, tolerance);
}

TEST_F(CCTransitionTest, FadeThroughWhiteIsWhiteHalfWayAndHandsOverOnce) {
    a->scheduleUpdate();
    auto fade = CCFadeTransition::transitionWithDuration(1, b.get(), ccc3(255, 255, 255));
    // color() reports alpha 0 for the colour given; without a colour the fade goes through black.
    EXPECT_EQ(fade->color(), ccc4(255, 255, 255, 0));
    EXPECT_EQ(CCFadeTransition::transitionWithDuration(1, b.get())->color(), ccc4(0, 0, 0, 0));
    director->replaceScene(fade.get());
    // After the release below only the director holds the transition, so weak shows when it is
    // freed.
    Weak<CCFadeTransition> weak(fade);
    fade = nullptr;

    frame(kFrame); // enters
    frame(kFrame); // the fade's first step
    // The first step is at t = 0, so A still shows unchanged and B stays hidden.
    expectNear(centre(), RGBA{255, 0, 0, 255});
    EXPECT_FALSE(b->visible());
    int ticks = a->ticks;

    frame(0.25);
    // A quarter second in is half of the way to white: 0 + 0.5 × 255 ≈ 128 on green and blue, with
    // red already at 255.
    expectNear(centre(), RGBA{255, 128, 128, 255});
    frame(0.25);
    // At the half-way point the picture is white and the scenes swap visibility; only B has been
    // entered so far.
    expectNear(centre(), RGBA{255, 255, 255, 255}, 1);
    EXPECT_TRUE(b->visible());
    EXPECT_FALSE(a->visible());
    EXPECT_GT(a->ticks, ticks); // the outgoing scene runs on until the hand-over
    EXPECT_EQ(log, (Log{"B enter"}));

    // The remaining half second fades from white to B.
    frame(0.5);
    ASSERT_TRUE(framesUntilRunning(b.get()));
    frame(kFrame);
    expectNear(centre(), RGBA{0, 0, 255, 255});
    // A exits before B is told the transition finished, and A is cleaned up last.
    EXPECT_EQ(log, (Log{"B enter", "A exit", "B didFinish", "A cleanup"}));
    // A, hidden at the half-way point, is visible again after the hand-over.
    EXPECT_TRUE(a->visible());
    EXPECT_EQ(weak.get(), nullptr);
    ticks = a->ticks;
    frame(kFrame);
    // A's update stopped with its cleanup.
    EXPECT_EQ(a->ticks, ticks);
}

TEST_F(CCTransitionTest, CrossFadeBlendsSnapshotsOfBothScenes) {
    director->replaceScene(CCCrossFadeTransition::transitionWithDuration(0.5, b.get()).get());
    frame(kFrame);
    frame(kFrame);
    expectNear(centre(), RGBA{255, 0, 0, 255});
    // Half-way through the 0.5 second duration; the 40 to 215 bounds only require that neither
    // scene is fully shown or fully gone.
    frame(0.25);
    RGBA half = centre();
    EXPECT_GT(half.r, 40);
    EXPECT_LT(half.r, 215);
    EXPECT_GT(half.b, 40);
    EXPECT_LT(half.b, 215);
    frame(0.25);
    ASSERT_TRUE(framesUntilRunning(b.get()));
    frame(kFrame);
    expectNear(centre(), RGBA{0, 0, 255, 255});
}

TEST_F(CCTransitionTest, EveryTransitionEndsWithBothScenesResetAndTheNewOneRunning) {
    using Make = std::function<Ref<CCTransitionScene>(ccTime, CCScene*)>;
    struct Case {
        const char* name;
        Make make;
        // Drawing order on the first frame: outgoing first when the incoming scene is on top.
        bool inSceneOnTop;
        // When false, the second frame visits neither probe scene, as the table expects for
        // cross-fade.
        bool drawsScenes = true;
    };
    const Case cases[] = {
        {"roto-zoom", [](ccTime d, CCScene* s) { return CCRotoZoomTransition::transitionWithDuration(d, s); },
         true},
        {"jump-zoom", [](ccTime d, CCScene* s) { return CCJumpZoomTransition::transitionWithDuration(d, s); },
         true},
        {"move-in L", [](ccTime d, CCScene* s) { return CCMoveInLTransition::transitionWithDuration(d, s); },
         true},
        {"move-in R", [](ccTime d, CCScene* s) { return CCMoveInRTransition::transitionWithDuration(d, s); },
         true},
        {"move-in T", [](ccTime d, CCScene* s) { return CCMoveInTTransition::transitionWithDuration(d, s); },
         true},
        {"move-in B", [](ccTime d, CCScene* s) { return CCMoveInBTransition::transitionWithDuration(d, s); },
         true},
        {"slide-in L",
         [](ccTime d, CCScene* s) { return CCSlideInLTransition::transitionWithDuration(d, s); }, false},
        {"slide-in R",
         [](ccTime d, CCScene* s) { return CCSlideInRTransition::transitionWithDuration(d, s); }, true},
        {"slide-in T",
         [](ccTime d, CCScene* s) { return CCSlideInTTransition::transitionWithDuration(d, s); }, false},
        {"slide-in B",
         [](ccTime d, CCScene* s) { return CCSlideInBTransition::transitionWithDuration(d, s); }, true},
        {"shrink-grow",
         [](ccTime d, CCScene* s) { return CCShrinkGrowTransition::transitionWithDuration(d, s); }, true},
        {"flip X right",
         [](ccTime d, CCScene* s) {
             return CCFlipXTransition::transitionWithDuration(d, s, kOrientationRightOver);
         },
         true},
        {"flip Y up",
         [](ccTime d, CCScene* s) {
             return CCFlipYTransition::transitionWithDuration(d, s, kOrientationUpOver);
         },
         true},
        {"flip Y down",
         [](ccTime d, CCScene* s) {
             return CCFlipYTransition::transitionWithDuration(d, s, kOrientationDownOver);
         },
         true},
        {"flip angular left",
         [](ccTime d, CCScene* s) {
             return CCFlipAngularTransition::transitionWithDuration(d, s, kOrientationLeftOver);
         },
         true},
        {"zoom flip X left",
         [](ccTime d, CCScene* s) {
             return CCZoomFlipXTransition::transitionWithDuration(d, s, kOrientationLeftOver);
         },
         true},
        {"zoom flip Y down",
         [](ccTime d, CCScene* s) {
             return CCZoomFlipYTransition::transitionWithDuration(d, s, kOrientationDownOver);
         },
         true},
        {"zoom flip angular right",
         [](ccTime d, CCScene* s) {
             return CCZoomFlipAngularTransition::transitionWithDuration(d, s, kOrientationRightOver);
         },
         true},
        {"fade", [](ccTime d, CCScene* s) { return CCFadeTransition::transitionWithDuration(d, s); }, true},
        {"cross-fade",
         [](ccTime d, CCScene* s) { return CCCrossFadeTransition::transitionWithDuration(d, s); }, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto from = ProbeScene::make("from", &log, &visits, kRed);
        auto to = ProbeScene::make("to", &log, &visits, kBlue);
        director->replaceScene(from.get());
        frame(kFrame);
        log.clear();

        // Half-second duration for every case.
        Ref<CCTransitionScene> transition = c.make(0.5f, to.get());
        EXPECT_EQ(transition->inSceneOnTop(), c.inSceneOnTop);
        Weak<CCTransitionScene> weak(transition);
        director->replaceScene(transition.get());
        transition = nullptr;
        frame(kFrame);
        // visits is cleared after the entering frame, so only the second frame's drawing order is
        // compared; with the incoming scene on top, the outgoing one is visited first.
        visits.clear();
        frame(kFrame);
        Log order = !c.drawsScenes ? Log{} : c.inSceneOnTop ? Log{"from", "to"} : Log{"to", "from"};
        EXPECT_EQ(visits, order);
        // Touch dispatch is off while the transition plays.
        EXPECT_FALSE(touchesOn());

        ASSERT_TRUE(framesUntilRunning(to.get()));
        frame(kFrame);
        // Every transform a transition may have applied is back to its neutral value on both
        // scenes, and both are visible.
        for (ProbeScene* scene : {from.get(), to.get()}) {
            EXPECT_EQ(scene->position(), CGPointZero);
            EXPECT_EQ(scene->scaleX(), 1);
            EXPECT_EQ(scene->scaleY(), 1);
            EXPECT_EQ(scene->rotation(), 0);
            EXPECT_FALSE(scene->camera()->dirty());
            EXPECT_TRUE(scene->visible());
        }
        EXPECT_TRUE(to->isRunning());
        EXPECT_FALSE(from->isRunning());
        // "to enter" comes first because the incoming scene enters as the transition starts, while
        // "from" exits only at the hand-over.
        EXPECT_EQ(log, (Log{"to enter", "from exit", "to didFinish", "from cleanup"}));
        EXPECT_TRUE(touchesOn());
        EXPECT_EQ(weak.get(), nullptr); // nothing holds a finished transition
        expectNear(centre(), RGBA{0, 0, 255, 255});
    }
}

TEST_F(CCTransitionTest, TouchesReachNoDelegateFromEnteringToTheHandOver) {
    auto window = platform::makeView<platform::Window>(platform::makeRect(0, 0, 480, 320));
    window->makeKeyAndVisible();
    test::TouchDriver driver{clock};
    auto counter = platform::make<TouchCounter>();
    counter->init();
    counter->setIsTouchEnabled(true);
    b->addChild(counter.get());
    auto touch = [&] {
        // The touch goes in through the view's touchesBegan and is lifted at once.
        director->openGLView()->touchesBegan(platform::TouchSet{driver.down(platform::Point{20, 20}).get()},
                                             nullptr);
        driver.up();
    };

    auto fade = CCFadeTransition::transitionWithDuration(0.5, b.get());
    // Making a transition alone leaves touches on; entering it on the first frame turns them off.
    EXPECT_TRUE(touchesOn()); // made, not yet run
    director->replaceScene(fade.get());
    fade = nullptr;
    frame(kFrame);
    EXPECT_FALSE(touchesOn());
    touch();
    // The counter on B sees nothing while dispatch is off.
    EXPECT_EQ(counter->began, 0);

    ASSERT_TRUE(framesUntilRunning(b.get()));
    EXPECT_TRUE(touchesOn());
    touch();
    EXPECT_EQ(counter->began, 1);
}

TEST_F(CCTransitionTest, ATransitionDroppedBeforeItsHandOverTurnsTouchesBackOn) {
    { auto unused = CCMoveInLTransition::transitionWithDuration(1, b.get()); }
    // A transition destroyed without ever running leaves dispatch switched on.
    EXPECT_TRUE(touchesOn());

    auto window = platform::makeView<platform::Window>(platform::makeRect(0, 0, 480, 320));
    window->makeKeyAndVisible();
    test::TouchDriver driver{clock};
    auto counter = platform::make<TouchCounter>();
    counter->init();
    counter->setIsTouchEnabled(true);
    b->addChild(counter.get());

    // Half-way, another scene takes the stage, or the pushed transition is popped back to A: the transition
    // goes, its actions on B notwithstanding, and B leaves the stage with it. A leaves too unless the
    // director goes back to it.
    struct Case {
        const char* name;
        bool popped;
        Log log;
    };
    const Case cases[] = {
        {"replaced", false, {"A exit", "B exit", "A cleanup", "B cleanup", "C enter", "C didFinish"}},
        {"popped", true, {"B exit", "B cleanup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The popped case needs A running again, since the replaced case left C on stage.
        if (c.popped) {
            director->replaceScene(a.get());
            frame(kFrame);
        }
        auto move = CCMoveInLTransition::transitionWithDuration(1, b.get());
        Weak<CCTransitionScene> weak(move.get());
        if (c.popped)
            director->pushScene(move.get());
        else
            director->replaceScene(move.get());
        move = nullptr;
        frame(kFrame);
        // Two frames in, the transition is playing and touches are off.
        frame(kFrame);
        EXPECT_FALSE(touchesOn());

        auto other = ProbeScene::make("C", &log, &visits, kRed);
        // Cleared after C is made, so only the calls caused by leaving the transition are
        // compared.
        log.clear();
        if (c.popped)
            director->popScene();
        else
            director->replaceScene(other.get());
        frame(kFrame);
        EXPECT_EQ(weak.get(), nullptr);
        // Once the transition is gone, dispatch is on again even though it never reached its
        // hand-over.
        EXPECT_TRUE(touchesOn());
        EXPECT_EQ(log, c.log);
        // 90 more frames take the clock well past the transition's one-second duration, so
        // anything still scheduled on B would have run out.
        for (int i = 0; i < 90; ++i)
            frame(kFrame);
        EXPECT_EQ(director->runningScene(), c.popped ? static_cast<CCScene*>(a.get()) : other.get());
        EXPECT_TRUE(director->runningScene()->isRunning()); // a scene replacing a transition is entered
        EXPECT_FALSE(b->isRunning());
        // A runs again only when the director pops back to it.
        EXPECT_EQ(a->isRunning(), c.popped);
        director->openGLView()->touchesBegan(platform::TouchSet{driver.down(platform::Point{20, 20}).get()},
                                             nullptr);
        driver.up();
        EXPECT_EQ(counter->began, 0); // the scene that never came in takes no touches
    }
}

TEST_F(CCTransitionTest, TheFirstSceneCanComeInThroughATransition) {
    using Make = std::function<Ref<CCTransitionScene>(ccTime, CCScene*)>;
    const std::pair<const char*, Make> cases[] = {
        {"slide-in L",
         [](ccTime d, CCScene* s) { return CCSlideInLTransition::transitionWithDuration(d, s); }},
        {"roto-zoom",
         [](ccTime d, CCScene* s) { return CCRotoZoomTransition::transitionWithDuration(d, s); }},
        {"flip X",
         [](ccTime d, CCScene* s) {
             return CCFlipXTransition::transitionWithDuration(d, s, kOrientationLeftOver);
         }},
        {"cross-fade",
         [](ccTime d, CCScene* s) { return CCCrossFadeTransition::transitionWithDuration(d, s); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        makeDirector(); // nothing runs
        auto first = ProbeScene::make("first", &log, &visits, kBlue);
        log.clear();
        Ref<CCTransitionScene> transition = make(0.3f, first.get());
        ASSERT_TRUE(transition->outScene()); // an empty scene goes out
        director->runWithScene(transition.get());
        transition = nullptr;
        ASSERT_TRUE(framesUntilRunning(first.get()));
        frame(kFrame);
        EXPECT_TRUE(first->isRunning());
        EXPECT_TRUE(touchesOn());
        // first enters and finishes; the empty outgoing scene is not a ProbeScene, so it logs
        // nothing.
        EXPECT_EQ(log, (Log{"first enter", "first didFinish"}));
        expectNear(centre(), RGBA{0, 0, 255, 255});
    }
}

TEST_F(CCTransitionTest, TheOutgoingSceneIsCleanedUpOnlyWhenTheTransitionReplacedIt) {
    struct Case {
        const char* name;
        bool pushed;
        bool cleaned;
    };
    for (const Case& c : {Case{"replaced", false, true}, Case{"pushed", true, false}}) {
        SCOPED_TRACE(c.name);
        auto from = ProbeScene::make("from", &log, &visits, kRed);
        auto to = ProbeScene::make("to", &log, &visits, kBlue);
        director->replaceScene(from.get());
        frame(kFrame);
        log.clear();
        auto fade = CCFadeTransition::transitionWithDuration(0.2f, to.get());
        if (c.pushed)
            director->pushScene(fade.get());
        else
            director->replaceScene(fade.get());
        fade = nullptr;
        ASSERT_TRUE(framesUntilRunning(to.get()));
        // In the pushed case from stays on the stack beneath, so it is not cleaned up and the
        // stack holds two scenes.
        EXPECT_EQ(std::count(log.begin(), log.end(), "from cleanup"), c.cleaned ? 1 : 0);
        EXPECT_EQ(director->scenesStack().size(), c.pushed ? 2u : 1u);
        // Popped so the next case starts with a single scene on the stack.
        if (c.pushed) director->popScene();
        frame(kFrame);
    }
}

TEST_F(CCTransitionTest, IncomingSceneMustBeGivenAndNotTheRunningOne) {
    // A null scene and the scene already running are each refused by assertion.
    EXPECT_EQ(test::assertionWithUnit([] { CCFadeTransition::transitionWithDuration(1, nullptr); }),
              "engine/CCTransition: Argument scene must be non-nil");
    EXPECT_EQ(test::assertionWithUnit([&] { CCFadeTransition::transitionWithDuration(1, a.get()); }),
              "engine/CCTransition: Incoming scene must be different from the outgoing scene");
    // Neither refused construction switched touch dispatch off.
    EXPECT_TRUE(touchesOn());
}

// ---- Grid transitions

struct GridTransitionCase {
    const char* name;
    std::function<Ref<CCTransitionScene>(ccTime, CCScene*)> make;
};

std::vector<GridTransitionCase> gridTransitions() {
    return {
        {"turn-off-tiles",
         [](ccTime d, CCScene* s) { return CCTurnOffTilesTransition::transitionWithDuration(d, s); }},
        {"split-cols",
         [](ccTime d, CCScene* s) { return CCSplitColsTransition::transitionWithDuration(d, s); }},
        {"split-rows",
         [](ccTime d, CCScene* s) { return CCSplitRowsTransition::transitionWithDuration(d, s); }},
        {"fade-tr", [](ccTime d, CCScene* s) { return CCFadeTRTransition::transitionWithDuration(d, s); }},
        {"fade-bl", [](ccTime d, CCScene* s) { return CCFadeBLTransition::transitionWithDuration(d, s); }},
        {"fade-up", [](ccTime d, CCScene* s) { return CCFadeUpTransition::transitionWithDuration(d, s); }},
        {"fade-down",
         [](ccTime d, CCScene* s) { return CCFadeDownTransition::transitionWithDuration(d, s); }},
        {"page-turn",
         [](ccTime d, CCScene* s) { return CCPageTurnTransition::transitionWithDuration(d, s, false); }},
        {"page-turn-back",
         [](ccTime d, CCScene* s) { return CCPageTurnTransition::transitionWithDuration(d, s, true); }},
    };
}

// The middle and the four corners.
constexpr int kFivePoints[5][2] = {{240, 160}, {4, 4}, {475, 4}, {4, 315}, {475, 315}};

// True only when the node has a grid and that grid is switched on.
bool gridActive(CCNode* node) {
    return node->grid() && node->grid()->active();
}

TEST_F(CCTransitionTest, GridTransitionsRunTheirDurationAndLeaveTheNewSceneDrawnPlainly) {
    for (const GridTransitionCase& c : gridTransitions()) {
        SCOPED_TRACE(c.name);
        director->replaceScene(c.make(1, b.get()).get());
        int frames = 0;
        for (; frames < 120 && director->runningScene() != b.get(); ++frames)
            frame(kFrame);
        // A one-second transition needs at least 60 frames at 60 a second, so a hand-over that
        // comes early fails here.
        EXPECT_GE(frames, 60);
        ASSERT_EQ(director->runningScene(), b.get());
        frame(kFrame);
        EXPECT_TRUE(touchesOn());
        EXPECT_FALSE(gridActive(a.get()));
        EXPECT_FALSE(gridActive(b.get()));
        // After the hand-over both grids are off and all five points show plain blue.
        platform::PixelBuffer last = pixels();
        for (const auto& p : kFivePoints)
            expectNear(gridtest::glPixel(last, p[0], p[1]), RGBA{0, 0, 255, 255});

        // A is brought back directly so the next case again goes from red to blue.
        director->replaceScene(a.get());
        frame(kFrame);
    }
}

TEST_F(CCTransitionTest, GridTransitionsUncoverTheNewSceneFromTheirStartingSide) {
    const RGBA red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const struct {
        const char* name;
        // Two points and what each shows half-way.
        int first[2];
        RGBA firstColor;
        int second[2];
        RGBA secondColor;
    } cases[] = {
        {"fade-tr", {4, 4}, blue, {475, 315}, red},   {"fade-bl", {4, 4}, red, {475, 315}, blue},
        {"fade-up", {240, 4}, blue, {240, 315}, red}, {"fade-down", {240, 4}, red, {240, 315}, blue},
        {"page-turn", {475, 4}, blue, {4, 315}, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto all = gridTransitions();
        // Each case looks its transition up by name in the shared table; a missing name fails the
        // case.
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const GridTransitionCase& g) { return std::string(g.name) == c.name; });
        ASSERT_NE(it, all.end());
        director->replaceScene(it->make(1, b.get()).get());
        frame(kFrame); // enters
        frame(kFrame); // the effect's first step
        // Thirty more frames put the effect at 0.5 s of its one-second duration.
        for (int i = 0; i < 30; ++i)
            frame(kFrame);
        platform::PixelBuffer half = pixels();
        gridtest::savePNG(half, std::string("midway-") + c.name);
        // E.g. fade-tr: half-way, point (4, 4) already shows B's blue while the opposite corner
        // (475, 315) still shows A's red.
        expectNear(gridtest::glPixel(half, c.first[0], c.first[1]), c.firstColor);
        expectNear(gridtest::glPixel(half, c.second[0], c.second[1]), c.secondColor);

        ASSERT_TRUE(framesUntilRunning(b.get()));
        director->replaceScene(a.get());
        frame(kFrame);
    }
}

TEST_F(CCTransitionTest, TurnOffTilesShowsTheNewSceneOneTileAtATime) {
    director->replaceScene(CCTurnOffTilesTransition::transitionWithDuration(1, b.get()).get());
    frame(kFrame); // enters
    frame(kFrame); // the effect's first step, at t = 0
    // The effect's clock, kept as the action keeps it.
    float elapsed = 0;
    int sampled = 0;
    while (director->runningScene() != b.get() && sampled < 90) {
        // Clamped at 1 so frames after the duration expect every tile.
        const float t = std::min(1.0f, elapsed);
        platform::PixelBuffer shown = pixels();
        if (sampled == 30) gridtest::savePNG(shown, "midway-turn-off-tiles");
        int blue = 0;
        // 18 × 12 = 216 tiles, one sample at each tile's centre; tile (0, 0) is read at (13, 13),
        // since 0.5 × 480 / 18 = 13.3 truncates to 13.
        for (int i = 0; i < 18; ++i)
            for (int j = 0; j < 12; ++j) {
                RGBA c = gridtest::glPixel(shown, static_cast<int>((i + 0.5f) * 480 / 18),
                                           static_cast<int>((j + 0.5f) * 320 / 12));
                // A sample counts as B's only when strongly blue and barely red.
                blue += c.b > 200 && c.r < 50;
            }
        // Tiles switched equal 216 × t rounded down, e.g. t = 0.5 expects 108.
        EXPECT_EQ(blue, static_cast<int>(216 * t)) << "frame " << sampled << ", t " << t;
        frame(kFrame);
        elapsed += director->dt();
        ++sampled;
    }
    // At least 60 samples, so the effect did not finish early.
    EXPECT_GE(sampled, 60);
}

TEST_F(CCTransitionTest, AGridTransitionLeftHalfWayLeavesNoGridOnItsScenes) {
    for (const GridTransitionCase& c : gridTransitions()) {
        SCOPED_TRACE(c.name);
        director->replaceScene(c.make(1, b.get()).get());
        // 32 frames are about half of the one-second duration.
        for (int i = 0; i < 32; ++i)
            frame(kFrame);
        // Back to the red scene before the hand-over.
        director->replaceScene(a.get());
        // Checked on every eighth frame, i = 0, 8, 16, 24 and 32: all five points must show plain
        // red, with nothing of the grid effect left.
        for (int i = 0; i < 40; ++i) {
            frame(kFrame);
            if (i % 8 != 0) continue;
            platform::PixelBuffer shown = pixels();
            for (const auto& p : kFivePoints)
                expectNear(gridtest::glPixel(shown, p[0], p[1]), RGBA{255, 0, 0, 255});
        }
        // Leaving the transition half-way turns touches back on and leaves no grid active on A.
        EXPECT_TRUE(touchesOn());
        EXPECT_FALSE(gridActive(a.get()));
        // And on to the blue one directly: it too is drawn as it is.
        director->replaceScene(b.get());
        frame(kFrame);
        EXPECT_FALSE(gridActive(b.get()));
        expectNear(gridtest::glPixel(pixels(), 4, 4), RGBA{0, 0, 255, 255});
        // Back to A so the next case starts from red.
        director->replaceScene(a.get());
        frame(kFrame);
    }
}

} // namespace cc_transition_test
