/*
 * Tests check CCLayer's touch and accelerometer registration, which holds only while the layer is
 * running, against a director fixture with a 480 × 320 window. They also check how targeted
 * handlers are ordered, changes made to registration in the middle of dispatch, and how the
 * director empties the dispatcher at the end. Probe layers log every event they are sent as
 * "name.event" into a shared log, so tests compare the order of calls. The shared dispatcher and
 * accelerometer are reset around each test so registrations never carry over. Later tests cover
 * CCColorLayer's quad and GL blend state, and CCMultiplexLayer's switching and releasing of
 * layers.
 */
#include "engine/CCLayer.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Assertions.h"

#include "engine/CCDirectorServices.h"
#include "engine/CCIntervalAction.h"
#include "engine/CCScene.h"
#include "engine/CCTouchDispatcher.h"
#include "platform/foundation/Exception.h"
#include "platform/ui/Window.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/engine/EngineTypesTesting.h"
#include "tests/support/TouchDriver.h"

namespace cc_layer_test {

using platform::make;
using platform::Ref;
using platform::Touch;
using platform::TouchSet;

using Log = std::vector<std::string>;

// A layer that logs what it is sent as "<name>.<what>". Targeted ones register as swallowing at priority 0
// and claim every touch.
class Probe : public CCLayer {
public:
    // init runs before the fields are set. A null log makes the probe silent, which is used where
    // only another probe's entries matter.
    static Ref<Probe> make(std::string name, Log* log, bool targeted = false) {
        auto probe = platform::make<Probe>();
        probe->init();
        probe->name_ = std::move(name);
        probe->log_ = log;
        probe->targeted_ = targeted;
        return probe;
    }

    // Both began handlers call this hook, so a test can change the stage while the dispatcher is
    // still serving a touch.
    std::function<void()> onBegan;

    void registerWithTouchDispatcher() override {
        if (targeted_)
            CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, 0, true);
        else
            CCLayer::registerWithTouchDispatcher();
    }
    void onEnter() override {
        record("enter");
        CCLayer::onEnter();
    }
    void onExit() override {
        record("exit");
        CCLayer::onExit();
    }
    // Returning true claims every touch, so a swallowing probe hides the touch from the handlers
    // after it.
    bool ccTouchBegan(Touch*, platform::Event*) override {
        record("began");
        if (onBegan) onBegan();
        return true;
    }
    void ccTouchesBegan(const TouchSet& touches, platform::Event*) override {
        record("Began:" + std::to_string(touches.count()));
        if (onBegan) onBegan();
    }
    // The reading's x is truncated to an int so the log entry is stable, for example "x=1".
    void accelerometer(platform::Accelerometer*, platform::Acceleration* reading) override {
        record("x=" + std::to_string(static_cast<int>(reading->x())));
    }

private:
    void record(const std::string& what) {
        if (log_) log_->push_back(name_ + "." + what);
    }
    std::string name_;
    Log* log_ = nullptr;
    bool targeted_ = false;
};

class CCLayerTest : public test::DirectorFixture {
protected:
    // The singletons are reset before the director is built. One refresh after runWithScene lets
    // the scene enter, so children added later count as running.
    void SetUp() override {
        CCTouchDispatcher::purgeSharedDispatcher();
        platform::Accelerometer::resetSharedAccelerometer();
        DirectorFixture::SetUp();
        window = platform::makeView<platform::Window>(platform::makeRect(0, 0, 480, 320));
        window->makeKeyAndVisible();
        scene = CCScene::node();
        director->runWithScene(scene.get());
        refreshes(1);
    }
    void TearDown() override {
        DirectorFixture::TearDown();
        CCTouchDispatcher::purgeSharedDispatcher();
        platform::Accelerometer::resetSharedAccelerometer();
    }

    static CCTouchDispatcher* dispatcher() { return CCTouchDispatcher::sharedDispatcher(); }
    // The delegates registered: "t:" targeted, "s:" standard, in serving order.
    static std::vector<const platform::Object*> registered() {
        std::vector<const platform::Object*> out;
        for (const auto& h : dispatcher()->targetedHandlers())
            out.push_back(h->delegate());
        for (const auto& h : dispatcher()->standardHandlers())
            out.push_back(h->delegate());
        return out;
    }
    // A touch that begins in the window, as the GL view would hand it on.
    Ref<Touch> touchDown(int finger = 0) {
        // Each finger is placed 40 points further right at y 20, so simultaneous touches never
        // coincide.
        return driver.down(platform::Point{20.f + 40 * finger, 20}, finger);
    }

    Log log;
    Ref<platform::Window> window;
    Ref<CCScene> scene;
    test::TouchDriver driver{clock};
};

using Objects = std::vector<const platform::Object*>;

TEST_F(CCLayerTest, TouchRegistrationLastsWhileTheLayerIsOnTheStage) {
    auto layer = Probe::make("l", &log);
    // A new layer fills the window, is centred on its anchor without a relative anchor point, and
    // starts with touches off.
    EXPECT_EQ(layer->contentSize(), (CGSize{480, 320}));
    EXPECT_EQ(layer->anchorPoint(), (CGPoint{0.5f, 0.5f}));
    EXPECT_FALSE(layer->isRelativeAnchorPoint());
    EXPECT_FALSE(layer->isTouchEnabled());

    layer->setIsTouchEnabled(true); // not running: only remembered
    EXPECT_TRUE(registered().empty());
    scene->addChild(layer.get());
    EXPECT_EQ(registered(), (Objects{layer.get()}));
    EXPECT_EQ(dispatcher()->standardHandlers()[0]->priority(), 0);
    layer->setIsTouchEnabled(true); // unchanged: no second registration
    EXPECT_EQ(registered().size(), 1u);

    // Removal with cleanup unregisters the layer. A retain count of 1 is the test's own reference,
    // so the dispatcher kept none.
    layer->removeFromParentAndCleanup(true);
    EXPECT_TRUE(registered().empty());
    EXPECT_EQ(layer->retainCount(), 1u); // the dispatcher let it go
    layer->setIsTouchEnabled(false);
    layer->setIsTouchEnabled(true);
    EXPECT_TRUE(registered().empty());
    scene->addChild(layer.get()); // re-entering registers again
    EXPECT_EQ(registered(), (Objects{layer.get()}));
    layer->setIsTouchEnabled(false); // running: removed at once
    EXPECT_TRUE(registered().empty());
}

TEST_F(CCLayerTest, ParentsRegisterBeforeTheirChildrenSoChildrenAreServedFirst) {
    auto parent = Probe::make("parent", &log, true), child = Probe::make("child", &log, true);
    auto other = Probe::make("other", &log);
    for (Probe* l : {parent.get(), child.get(), other.get()})
        l->setIsTouchEnabled(true);
    parent->addChild(child.get());
    parent->addChild(other.get());
    scene->addChild(parent.get());
    // Both targeted probes are at priority 0, and the child, which entered after its parent, is
    // listed first. The standard probe follows.
    EXPECT_EQ(registered(), (Objects{child.get(), parent.get(), other.get()}));

    // The GL view hands touches to the dispatcher: the child claims and swallows.
    Ref<Touch> touch = touchDown();
    director->openGLView()->touchesBegan(TouchSet{touch.get()}, nullptr);
    // The child swallows the touch, so neither the parent nor the standard layer logs a began.
    EXPECT_EQ(log, (Log{"parent.enter", "child.enter", "other.enter", "child.began"}));
}

TEST_F(CCLayerTest, ALayerThatEntersAndLeavesWithinOneTouchEndsUnregistered) {
    struct Case {
        const char* name;
        bool startsOnStage;
        std::function<void(CCNode* stage, CCLayer* layer)> during;
        bool registeredAfter;
    };
    // Each case changes the layer's registration while the trigger's began handler is still being
    // served. The state after the touch must match the last change made.
    const Case cases[] = {
        {"enters, then leaves", false,
         [](CCNode* stage, CCLayer* layer) {
             stage->addChild(layer);
             stage->removeChild(layer, true);
         },
         false},
        {"leaves, then enters again", true,
         [](CCNode* stage, CCLayer* layer) {
             stage->removeChild(layer, true);
             stage->addChild(layer);
         },
         true},
        {"touches turned off and on again", true,
         [](CCNode*, CCLayer* layer) {
             layer->setIsTouchEnabled(false);
             layer->setIsTouchEnabled(true);
         },
         true},
    };
    auto trigger = Probe::make("trigger", &log, true);
    trigger->setIsTouchEnabled(true);
    scene->addChild(trigger.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layer logs nowhere, so the log holds only the trigger's entries.
        auto layer = Probe::make("layer", nullptr);
        layer->setIsTouchEnabled(true);
        if (c.startsOnStage) scene->addChild(layer.get());
        // The hook captures the case and the layer by reference. Both outlive the touch, which
        // ends within this iteration.
        trigger->onBegan = [&] { c.during(scene.get(), layer.get()); };
        log.clear();
        Ref<Touch> touch = touchDown();
        director->openGLView()->touchesBegan(TouchSet{touch.get()}, nullptr);
        driver.up();
        EXPECT_EQ(log, (Log{"trigger.began"}));
        EXPECT_EQ(registered(),
                  c.registeredAfter ? (Objects{trigger.get(), layer.get()}) : (Objects{trigger.get()}));
        EXPECT_EQ(layer->isRunning(), c.registeredAfter);
        // Each case removes its layer so the next one starts with only the trigger registered.
        if (layer->parent()) layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(CCLayerTest, AccelerometerReadingsGoToTheRunningLayerThatAskedLast) {
    platform::Accelerometer* accelerometer = platform::Accelerometer::sharedAccelerometer();
    auto parent = Probe::make("parent", &log), child = Probe::make("child", &log);
    parent->setIsAccelerometerEnabled(true);
    child->setIsAccelerometerEnabled(true);
    // Enabling the accelerometer off-stage only remembers the request; nothing takes the delegate.
    EXPECT_EQ(accelerometer->delegate(), nullptr);
    parent->addChild(child.get());
    scene->addChild(parent.get());
    // The parent enters before its children but takes the accelerometer after they have. As the
    // last to ask, it holds the delegate.
    EXPECT_EQ(accelerometer->delegate(), parent.get()); // after its children entered
    accelerometer->feed(1, 0, 0);

    // A layer that leaves does not take the accelerometer from the one that has it.
    child->removeFromParentAndCleanup(true);
    EXPECT_EQ(accelerometer->delegate(), parent.get());
    parent->setIsAccelerometerEnabled(false);
    EXPECT_EQ(accelerometer->delegate(), nullptr);
    parent->setIsAccelerometerEnabled(true);
    accelerometer->feed(2, 0, 0);
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(accelerometer->delegate(), nullptr);
    // With no delegate, feed reports false and no one logs a reading.
    EXPECT_FALSE(accelerometer->feed(3, 0, 0));
    EXPECT_EQ(log,
              (Log{"parent.enter", "child.enter", "parent.x=1", "child.exit", "parent.x=2", "parent.exit"}));
}

TEST_F(CCLayerTest, TheDirectorHandsTheViewsTouchesToTheDispatcherAndEmptiesItAtTheEnd) {
    EXPECT_EQ(director->openGLView()->touchDelegate(), dispatcher());
    EXPECT_TRUE(dispatcher()->dispatchEvents());
    auto layer = Probe::make("l", &log), loose = Probe::make("loose", &log);
    layer->setIsTouchEnabled(true);
    scene->addChild(layer.get());
    // This targeted delegate is at priority 1 and does not swallow, so the touch still reaches the
    // standard layer afterwards.
    dispatcher()->addTargetedDelegate(loose.get(), 1, false);
    Ref<Touch> touch = touchDown();
    director->openGLView()->touchesBegan(TouchSet{touch.get()}, nullptr);
    director->end();
    EXPECT_TRUE(registered().empty());
    // Targeted delegates are served before standard ones. end then exits the layer and clears
    // every registration, including the one added directly.
    EXPECT_EQ(log, (Log{"l.enter", "loose.began", "l.Began:1", "l.exit"}));
}

TEST_F(CCLayerTest, ATargetedLayerMustAnswerTheTouchItself) {
    auto layer = CCLayer::node();
    // A plain CCLayer registered as targeted has no began handler of its own, so dispatch reaches
    // the base one.
    dispatcher()->addTargetedDelegate(layer.get(), 0, true);
    Ref<Touch> touch = touchDown();
    EXPECT_EQ(test::assertionWithUnit(
                  [&] { director->openGLView()->touchesBegan(TouchSet{touch.get()}, nullptr); }),
              "engine/CCLayer: Layer#ccTouchBegan override me");
    // Once the assertion has fired, the dispatcher must not stay locked.
    EXPECT_FALSE(dispatcher()->isLocked());
}

// ---- CCColorLayer

TEST_F(CCLayerTest, ColorLayerKeepsItsQuadInStepWithItsSizeColourAndOpacity) {
    auto layer = CCColorLayer::layerWithColor(ccc4(10, 20, 30, 40), 100, 50);
    EXPECT_EQ(layer->color(), ccc3(10, 20, 30));
    EXPECT_EQ(layer->opacity(), 40);
    EXPECT_EQ(layer->blendFunc(), (ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(layer->contentSize(), (CGSize{100, 50}));
    // The vertices run bottom-left, bottom-right, top-left, top-right as x, y pairs, with one RGBA
    // colour per vertex in the same order.
    auto vertices = [&] { return std::vector<float>(layer->squareVertices(), layer->squareVertices() + 8); };
    auto colors = [&] { return std::vector<int>(layer->squareColors(), layer->squareColors() + 16); };
    EXPECT_EQ(vertices(), (std::vector<float>{0, 0, 100, 0, 0, 50, 100, 50}));
    EXPECT_EQ(colors(), (std::vector<int>{10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40}));

    layer->setColor(ccc3(1, 2, 3));
    layer->setOpacity(4);
    EXPECT_EQ(colors(), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));

    // Without a size, the layer fills the 480 × 320 window.
    auto full = CCColorLayer::layerWithColor(ccc4(0, 0, 0, 255));
    EXPECT_EQ(full->contentSize(), (CGSize{480, 320}));
    full->changeWidth(200);
    EXPECT_EQ(full->contentSize(), (CGSize{200, 320}));
    full->changeHeight(100);
    EXPECT_EQ(full->contentSize(), (CGSize{200, 100}));
    full->changeWidth(30, 40);
    EXPECT_EQ(full->contentSize(), (CGSize{30, 40}));
    // The lambda reads layer by reference, so reassigning it makes the check read full's vertices.
    layer = full;
    EXPECT_EQ(vertices(), (std::vector<float>{0, 0, 30, 0, 0, 40, 30, 40}));
}

// Sets a blend function during the frame, where the layers after it draw.
class BlendSetter : public CCNode {
public:
    ccBlendFunc blend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    // This node sets the blend function during the frame, and the colour layer added after it
    // draws with that function in force.
    void draw() override { glBlendFunc(blend.src, blend.dst); }
};

ccBlendFunc currentBlend() {
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    return ccBlendFunc{static_cast<uint32_t>(src), static_cast<uint32_t>(dst)};
}

TEST_F(CCLayerTest, ColorLayerBlendsByItsOpacityOrItsOwnFunctionAndRestoresTheDefault) {
    struct Case {
        const char* name;
        ccColor4B color;
        ccBlendFunc blend;                    // the layer's
        ccBlendFunc before;                   // in force when it draws
        platform::PixelBuffer::RGBA expected; // over opaque red
        ccBlendFunc after;
    };
    const ccBlendFunc standard{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    // The translucent case keeps 128/255 of the blue and 127/255 of the red. GL_ONE, GL_ONE adds
    // blue to red, giving {255, 0, 255}. In the last case, {GL_ZERO, GL_ONE} keeps the red
    // underneath and must still be in force afterwards.
    const Case cases[] = {
        {"opaque: drawn as it is", ccc4(0, 0, 255, 255), standard, standard, {0, 0, 255, 255}, standard},
        {"translucent: blended by its alpha",
         ccc4(0, 0, 255, 128),
         standard,
         standard,
         {127, 0, 128, 255},
         standard},
        {"its own function, then the default again",
         ccc4(0, 0, 255, 255),
         {GL_ONE, GL_ONE},
         standard,
         {255, 0, 255, 255},
         standard},
        {"opaque with the default function leaves the blend state alone",
         ccc4(0, 0, 255, 255),
         standard,
         {GL_ZERO, GL_ONE},
         {255, 0, 0, 255},
         {GL_ZERO, GL_ONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = CCScene::node();
        // A full-window opaque red layer goes underneath as the background for every case.
        stage->addChild(CCColorLayer::layerWithColor(ccc4(255, 0, 0, 255)).get());
        auto setter = make<BlendSetter>();
        setter->init();
        setter->blend = c.before;
        stage->addChild(setter.get());
        auto layer = CCColorLayer::layerWithColor(c.color, 100, 60);
        layer->setBlendFunc(c.blend);
        layer->setPosition(CGPoint{10, 20});
        stage->addChild(layer.get());
        // Replacing the scene and refreshing once draws the frame that the checks read.
        director->replaceScene(stage.get());
        refreshes(1);

        EXPECT_EQ(currentBlend(), c.after);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        platform::PixelBuffer frame = pixels();
        // GL y values are converted to buffer rows with top − y. For example, y 50 becomes row
        // 269.
        const int top = 320 - 1; // pixel rows count down from the top
        platform::PixelBuffer::RGBA inside = frame.at(60, top - 50), outside = frame.at(200, top - 50);
        EXPECT_NEAR(inside.r, c.expected.r, 2);
        EXPECT_NEAR(inside.g, c.expected.g, 2);
        EXPECT_NEAR(inside.b, c.expected.b, 2);
        EXPECT_EQ(outside, (platform::PixelBuffer::RGBA{255, 0, 0, 255}));
        // The quad covers (10, 20) to (110, 80).
        EXPECT_EQ(frame.at(9, top - 50), outside);
        EXPECT_EQ(frame.at(60, top - 81), outside);
        // The default function is restored so the next case starts from it.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// ---- CCMultiplexLayer

TEST_F(CCLayerTest, MultiplexLayerShowsOneLayerAtATime) {
    auto first = Probe::make("first", &log), second = Probe::make("second", &log);
    auto multiplex = CCMultiplexLayer::layerWithLayers({first.get(), second.get()});
    ASSERT_TRUE(multiplex);
    scene->addChild(multiplex.get());
    // Only the first layer is added at first, and it is the enabled one.
    ASSERT_EQ(multiplex->children()->count(), 1u);
    EXPECT_EQ(multiplex->children()->objectAtIndex(0), first.get());
    EXPECT_EQ(multiplex->enabledLayer(), 0u);

    first->runAction(CCDelayTime::actionWithDuration(5).get());
    EXPECT_EQ(first->numberOfRunningActions(), 1u);
    // Switching removes the shown layer with cleanup, which stops its actions, and adds the chosen
    // one.
    multiplex->switchTo(1);
    EXPECT_EQ(first->numberOfRunningActions(), 0u); // removed with cleanup
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), multiplex.get());
    // Switching to the layer already shown still runs its exit and then its enter.
    multiplex->switchTo(1); // the same one: out and in again
    EXPECT_EQ(second->parent(), multiplex.get());
    EXPECT_EQ(multiplex->children()->count(), 1u);
    EXPECT_EQ(log, (Log{"first.enter", "first.exit", "second.enter", "second.exit", "second.enter"}));

    // Index 2 is past the two layers, so both switch calls assert with the same message.
    EXPECT_EQ(test::assertionWithUnit([&] { multiplex->switchTo(2); }),
              "engine/CCLayer: Invalid index in MultiplexLayer switchTo message");
    EXPECT_EQ(test::assertionWithUnit([&] { multiplex->switchToAndReleaseMe(2); }),
              "engine/CCLayer: Invalid index in MultiplexLayer switchTo message");
}

TEST_F(CCLayerTest, MultiplexLayerGivesUpAReleasedLayerForGood) {
    auto first = Probe::make("first", nullptr), second = Probe::make("second", nullptr);
    auto multiplex = CCMultiplexLayer::layerWithLayers({first.get(), second.get()});
    scene->addChild(multiplex.get());
    // The shown layer cannot release itself by switching to its own index.
    EXPECT_EQ(test::assertionWithUnit([&] { multiplex->switchToAndReleaseMe(0); }),
              "engine/CCLayer: MultiplexLayer layer at this index was released");

    // Switching away releases the old layer: its slot becomes null and the multiplex keeps no
    // reference to it.
    multiplex->switchToAndReleaseMe(1);
    EXPECT_EQ(first->retainCount(), 1u); // only the test holds it now
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(multiplex->layers()[0], nullptr);
    EXPECT_EQ(second->parent(), multiplex.get());

    // Switching back to the released index is refused, and the shown layer stays.
    EXPECT_EQ(test::assertionWithUnit([&] { multiplex->switchTo(0); }),
              "engine/CCLayer: MultiplexLayer layer at this index was released");
    EXPECT_EQ(second->parent(), multiplex.get());
    EXPECT_EQ(multiplex->enabledLayer(), 1u);
}

} // namespace cc_layer_test
