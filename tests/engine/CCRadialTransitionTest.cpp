/*
 * Tests the radial transitions, which put the outgoing scene in a progress timer tagged
 * kSceneRadial and wipe it away round the centre while the incoming scene shows beneath. Each case
 * runs a red scene and replaces it with a transition to a blue one. It then checks the timer's
 * type and vertical flip, the screen at the start and halfway, and that the timer is gone once the
 * blue scene runs. The green band along the top of the red scene shows whether the outgoing
 * picture is drawn upright.
 */
#include "engine/CCRadialTransition.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/CCLayer.h"
#include "engine/CCProgressTimer.h"
#include "tests/engine/EffectsTestSupport.h"

namespace cc_radial_transition_test {

using platform::Ref;

class CCRadialTransitionTest : public EffectsTest {
protected:
    static Ref<CCScene> filled(ccColor4B color) {
        auto scene = CCScene::node();
        // A layer built with only a colour fills the screen.
        scene->addChild(CCColorLayer::layerWithColor(color).get());
        return scene;
    }
    // Red with a green band along the top, so that a snapshot shown upside down would give itself away.
    static Ref<CCScene> redWithGreenTop() {
        auto scene = filled(ccc4(255, 0, 0, 255));
        auto band = CCColorLayer::layerWithColor(ccc4(0, 255, 0, 255), 480, 80);
        // The 80-high band at y 240 covers y 240 to 320.
        band->setPosition(CGPoint{0, 240});
        scene->addChild(band.get());
        return scene;
    }
};

bool isGreen(platform::PixelBuffer::RGBA p) {
    // The thresholds accept a strong green with little red or blue, allowing for blending at
    // edges.
    return p.g > 200 && p.r < 40 && p.b < 40;
}

TEST_F(CCRadialTransitionTest, TheOutgoingSceneIsWipedAwayRoundTheCentre) {
    struct Case {
        const char* name;
        std::function<Ref<CCTransitionScene>(CCScene*)> make;
        int type;
        // Half-way, the half of the screen still showing the outgoing scene.
        bool redOnTheLeft;
    };
    const Case cases[] = {
        {"counter-clockwise",
         [](CCScene* s) {
             return Ref<CCTransitionScene>(CCRadialCCWTransition::transitionWithDuration(1, s));
         },
         kCCProgressTimerTypeRadialCCW, true},
        {"clockwise",
         [](CCScene* s) {
             return Ref<CCTransitionScene>(CCRadialCWTransition::transitionWithDuration(1, s));
         },
         kCCProgressTimerTypeRadialCW, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto red = redWithGreenTop();
        auto blue = filled(ccc4(0, 0, 255, 255));
        // The director keeps running between cases, so the second case replaces the scene instead
        // of starting a new run.
        if (director->runningScene())
            director->replaceScene(red.get());
        else
            director->runWithScene(red.get());
        frame();
        // The first frame lets the scene enter and the second draws it, after which the red scene
        // is the running one.
        frame();
        ASSERT_EQ(director->runningScene(), red.get());

        Ref<CCTransitionScene> transition = c.make(blue.get());
        // The outgoing picture is drawn above the incoming scene, which is why the red shows until
        // it is wiped away.
        EXPECT_FALSE(transition->inSceneOnTop());
        director->replaceScene(transition.get());
        frame(); // enters
        auto* timer = dynamic_cast<CCProgressTimer*>(transition->getChildByTag(kSceneRadial));
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->type(), c.type);
        // The snapshot sprite is flipped in y; the green check below confirms that the picture
        // still shows the right way up.
        EXPECT_TRUE(timer->sprite()->flipY());
        frame(); // the wipe's first step
        // At the first step of the wipe, both halves still show the outgoing red.
        EXPECT_TRUE(isRed(at(120, 160)));
        EXPECT_TRUE(isRed(at(360, 160)));

        frame(0.5);
        saveFrame(std::string("radial-") + c.name);
        // Halfway through, the half still showing the outgoing scene is the left for
        // counter-clockwise and the right for clockwise. Its top sample falls in the green band
        // and its bottom sample in the red.
        const int outX = c.redOnTheLeft ? 120 : 360;
        EXPECT_TRUE(isGreen(at(outX, 300))) << "the snapshot stays upright";
        EXPECT_TRUE(isRed(at(outX, 40)));
        const auto left = at(120, 160), right = at(360, 160);
        EXPECT_EQ(isRed(left), c.redOnTheLeft);
        EXPECT_EQ(isBlue(left), !c.redOnTheLeft);
        EXPECT_EQ(isRed(right), !c.redOnTheLeft);
        EXPECT_EQ(isBlue(right), c.redOnTheLeft);

        frame(0.5);
        // After the full second, up to five more frames are allowed for the director to switch to
        // the incoming scene.
        for (int i = 0; i < 5 && director->runningScene() != blue.get(); ++i)
            frame();
        ASSERT_EQ(director->runningScene(), blue.get());
        frame();
        EXPECT_TRUE(isBlue(at(120, 160)));
        EXPECT_TRUE(isBlue(at(360, 160)));
        // Once the transition ends, the timer child has been removed.
        EXPECT_EQ(transition->getChildByTag(kSceneRadial), nullptr);
    }
}

} // namespace cc_radial_transition_test
