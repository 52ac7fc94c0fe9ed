// Level 4's ducks: only that level has them, they are steered back to their pond, the nearer one answers a
// touch, and a run's end stops them.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/SimpleAudioEngine.h"
#include "engine/CCScheduler.h"
#include "game/MovingObject.h"
#include "platform/foundation/Log.h"
#include "tests/game/GameTesting.h"
#include "tests/game/GeneratedBundle.h"

namespace background_objects_test {

class BackgroundObjectsTest : public test::GeneratedBundleFixture {
protected:
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        GameTesting::resetGameState();
    }
    void TearDown() override {
        // onExit pairs with the onEnter in makeScene and is called before the references are
        // dropped.
        if (scene) scene->onExit();
        scene = nullptr;
        layer = nullptr;
        GameTesting::resetGameState();
        SimpleAudioEngine::end(); // a run's end stops the music through the shared engine
        GeneratedBundleFixture::TearDown();
    }
    // The level has to be set before objects() is called, because it builds its children for the
    // level selected at that moment; onEnter then starts the scene.
    void makeScene(int level) {
        ChooseLevelMenuu::setLevel(level);
        layer = BackgroundObjects::objects();
        GameTesting::Layers layers;
        layers.backgroundObjects = layer.get();
        scene = GameTesting::sceneWith(layers);
        scene->onEnter();
    }
    // Children are looked up by index and cast to MovingObject, so this relies on the layer
    // holding only ducks, in the order they were created.
    MovingObject* duck(unsigned i) const {
        return static_cast<MovingObject*>(layer->children()->objectAtIndex(i));
    }
    static float distance(CGPoint a, CGPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

    platform::Ref<BackgroundObjects> layer;
    platform::Ref<GameScene> scene;
};

TEST_F(BackgroundObjectsTest, OnlyLevelFourHasDucks) {
    for (int level : {1, 2, 3, 5}) {
        platform::LogCapture log;
        ChooseLevelMenuu::setLevel(level);
        auto empty = BackgroundObjects::objects();
        // A level without ducks may have no children array at all, or an empty one; either is
        // accepted.
        EXPECT_TRUE(!empty->children() || empty->children()->count() == 0) << level;
        EXPECT_TRUE(log.contains("invalid level for Background objects")) << level;
        EXPECT_TRUE(log.contains("invalid level for fish objects")) << level;
        EXPECT_TRUE(empty->centerpointsduckscape().empty());
    }
    makeScene(4);
    // Level 4 has five ducks and two pond centres.
    ASSERT_EQ(layer->children()->count(), 5u);
    const int types[] = {6, 6, 7, 6, 6};
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(duck(i)->def().type, types[i]);
    EXPECT_EQ(duck(0)->spawnLocation().x, 193);
    ASSERT_EQ(layer->centerpointsduckscape().size(), 2u);
}

TEST_F(BackgroundObjectsTest, ADuckOutsideBothPondsHeadsForTheMiddleOfPondZero) {
    makeScene(4);
    // With the layer's own update stopped, the two manual collision tests are the only steering
    // calls. The scheduler ticks then play out the movement they started.
    layer->unschedule(SEL(BackgroundObjects, update));
    const CGPoint middle = layer->centerpointsduckscape()[0];
    MovingObject* d = duck(3); // starts on pond 1
    d->stopAllActions();
    d->setPosition(CGPointMake(240, 160)); // between the ponds
    layer->box2DCollisionTest(0.05f);
    layer->box2DCollisionTest(0.05f);
    const float before = distance(d->position(), middle);
    // A zero tick first starts the movement with no time passed; the 1 s tick then advances it.
    CCScheduler::sharedScheduler()->tick(0);
    CCScheduler::sharedScheduler()->tick(1.0f);
    // The duck has to end up at least 10 units nearer the middle of pond 0.
    EXPECT_LT(distance(d->position(), middle), before - 10);
}

TEST_F(BackgroundObjectsTest, ATouchPicksTheNearerDuckAndTheRunsEndStopsThem) {
    makeScene(4);
    // Ducks at (281, 238) (small) and (293, 303): a touch between, nearer the first.
    EXPECT_EQ(layer->getObjectAtLocation(CGPointMake(283, 250)), duck(2));
    // This point is about 13 from the duck at (293, 303) and about 53 from the one at (281, 238),
    // so the second duck is picked.
    EXPECT_EQ(layer->getObjectAtLocation(CGPointMake(292, 290)), duck(1));
    // A touch far from every duck picks nothing.
    EXPECT_EQ(layer->getObjectAtLocation(CGPointMake(100, 150)), nullptr);
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_GT(duck(i)->numberOfRunningActions(), 0u);
    // The crash event stops the running actions of all five ducks.
    scene->onCrash();
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(duck(i)->numberOfRunningActions(), 0u);
}

} // namespace background_objects_test
