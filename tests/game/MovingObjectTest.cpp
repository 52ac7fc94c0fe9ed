// Walking persons, driven by ticks of the engine's scheduler in a small running play scene: panic
// countdowns, warnings, the toilet visit, the border band, touches and leaving the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/CCIntervalAction.h"
#include "engine/CCScheduler.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/MovingObject.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/game/GameTesting.h"
#include "tests/game/GeneratedBundle.h"

namespace moving_object_test {

// Keeps effect names in play order and returns the 1-based count as each effect's id. Stopping and
// preloading are ignored.
struct Recorder : GameSoundsPlayer {
    std::vector<std::string> played;
    uint32_t playEffect(const std::string& file) override {
        played.push_back(file);
        return uint32_t(played.size());
    }
    void stopEffect(uint32_t) override {}
    void preloadEffect(const std::string&) override {}
};

// Collects the object carried by each notification it receives, so a test can check who posted and
// how often.
struct Observer : platform::Object {
    std::vector<platform::Object*> objects;
    void spriteDone(platform::Notification* n) { objects.push_back(n->object()); }
};

class MovingObjectTest : public test::GeneratedBundleFixture {
protected:
    // The recorder must be installed before any person is made, so every sound from the test lands
    // in it. Frames are loaded after the game state reset.
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        GameTesting::resetGameState();
        GameSounds::setPlayer(recorder);
        loadFrames();
    }
    void TearDown() override {
        // The scene is exited before the reference is dropped, so its scheduled timers and actions
        // end with the test.
        if (scene) scene->onExit();
        scene = nullptr;
        GameTesting::resetGameState();
        GeneratedBundleFixture::TearDown();
    }
    // Both sheets are needed to build person sprites and their glow. A test that changes the
    // content scale calls this again.
    static void loadFrames() {
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sprites.plist");
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("glow.plist");
    }
    // A running play scene of the current level with toilets, paths and persons.
    void makeScene() {
        toilets = TargetObjects::targetObjects();
        paths = GamePaths::paths();
        objects = GameObjects::objects();
        objects->unschedule(SEL(GameObjects, update)); // these tests place every person themselves
        // Layers are passed in a fixed order. The first slot stays empty here.
        scene = GameTesting::sceneWith({nullptr, toilets.get(), paths.get(), objects.get()});
        scene->onEnter();
    }
    // The layer holds the person, so the returned pointer stays usable only while the person is a
    // child of it.
    MovingObject* person(int type, CGPoint at) {
        auto p = ObjectDefs::sharedObjectDefs()->createMovingObjectOfType(type);
        p->setPosition(at);
        objects->addChild(p.get());
        return p.get();
    }
    // Copies the type's definition with only the panic countdown overridden. The person is not
    // given a position.
    MovingObject* personWithPanic(int type, int panic) {
        ObjectDef def = ObjectDefs::sharedObjectDefs()->getObjectDefByType(type);
        def.panic = panic;
        auto p = MovingObject::movingObjectWithDef(def);
        objects->addChild(p.get());
        return p.get();
    }
    // A timer's or action's first tick only starts it: tick(0) right after starting one.
    static void tick(float seconds, int steps = 1) {
        for (int i = 0; i < steps; ++i)
            CCScheduler::sharedScheduler()->tick(seconds);
    }
    int countPlayed(const std::string& file) const {
        return int(std::count(recorder->played.begin(), recorder->played.end(), file));
    }

    platform::Ref<Recorder> recorder = platform::make<Recorder>();
    platform::Ref<TargetObjects> toilets;
    platform::Ref<GamePaths> paths;
    platform::Ref<GameObjects> objects;
    platform::Ref<GameScene> scene;
};

// A run ends on tick ceil(panic / boost) + 1. For example, 170 at boost 2 takes 85 countdown ticks
// plus the one that reports, so it ends on tick 86. At boost 1, a panic of 5 ends on tick 6. The
// cap of 1000 ticks stops a countdown that never ends from hanging the test.
TEST_F(MovingObjectTest, PanicRunsOutOnTheTickAfterItsCountdown) {
    makeScene();
    struct Case {
        int panic;
        float boost;
        int endsOnTick;
    } cases[] = {{5, 1, 6}, {6, 1, 7}, {130, 1, 131}, {5, 2, 4}, {6, 2, 4}, {170, 2, 86}};
    for (const Case& c : cases) {
        scene->setSpeedBoost(c.boost);
        MovingObject* p = personWithPanic(3, c.panic);
        int tick = 1;
        while (!p->updateAndCheckPanic() && tick < 1000)
            ++tick;
        EXPECT_EQ(tick, c.endsOnTick) << c.panic << " at " << c.boost;
    }
    scene->setSpeedBoost(1);
    // Type 0 has no panic (-1). It never reports running out and gets no glow sprite.
    MovingObject* calm = person(0, CGPointMake(100, 100));
    EXPECT_EQ(calm->panic(), -1);
    for (int i = 0; i < 300; ++i)
        ASSERT_FALSE(calm->updateAndCheckPanic());
    EXPECT_EQ(calm->panicSprite(), nullptr) << "no glow for a calm person";
}

TEST_F(MovingObjectTest, TheHurrySoundPlaysAt25And24Only) {
    makeScene();
    // The panic value is read after each update. From 27, the first update gives 26, then 25 and
    // 24 each play the hurry sound once, and later values stay silent.
    MovingObject* p = personWithPanic(3, 27);
    std::vector<int> at;
    for (int i = 0; i < 10; ++i) {
        const size_t before = recorder->played.size();
        p->updateAndCheckPanic();
        if (recorder->played.size() > before) at.push_back(p->panic());
    }
    EXPECT_EQ(at, (std::vector<int>{25, 24}));
    EXPECT_EQ(countPlayed("vintaroman.mp3"), 2);

    recorder->played.clear();
    // The first update already takes 24 down to 23. So the sound never plays, even while the
    // countdown runs out over 30 updates.
    MovingObject* late = personWithPanic(4, 24);
    for (int i = 0; i < 30; ++i)
        late->updateAndCheckPanic();
    EXPECT_TRUE(recorder->played.empty()) << "a countdown from 24 never hurries";
}

TEST_F(MovingObjectTest, ActionsRunAtTheBoostOfTheirStartAndAtOneWithoutAScene) {
    // Builds the definition table before anything else, since no scene exists yet.
    ObjectDefs::sharedObjectDefs();
    auto alone = ObjectDefs::sharedObjectDefs()->createMovingObjectOfType(0);
    // Without a scene, the action comes back wrapped in a speed action at 1.
    auto* speed = dynamic_cast<CCSpeed*>(alone->runAction(CCDelayTime::actionWithDuration(1).get()));
    ASSERT_TRUE(speed);
    EXPECT_EQ(speed->speed(), 1.0f);
    makeScene();
    scene->setSpeedBoost(2);
    MovingObject* p = person(0, CGPointMake(100, 100));
    p->moveTo(CGPointMake(200, 100)); // 100 px at 50 px/s: 2 s, 1 s at boost 2
    // tick(0) only starts the move. The next 0.5 s at boost 2 counts as 1 s, which covers 50 px at
    // 50 px/s, so x goes from 100 to 150.
    tick(0);
    tick(0.5f);
    EXPECT_NEAR(p->position().x, 150, 0.5);
}

TEST_F(MovingObjectTest, TheToiletVisitScoresOnceAndLeavesAtTheLevelsAngle) {
    makeScene(); // level 1: toilet 1 (unisex) at (80, 128), below half the height
    GameSounds::preloadGameSounds2();
    MovingObject* p = person(0, CGPointMake(100, 128));
    // Path following is started from the free state. The next check confirms it switches to
    // on-path.
    p->setState(MovingObject::kFree);
    auto path = Path::path();
    paths->addChild(path.get());
    p->startPathFollow(path.get());
    EXPECT_EQ(p->state(), MovingObject::kOnPath);
    path->addEndPoint(CGPointMake(80, 128));
    p->onPathPointAdded();
    tick(0.2f, 3); // 20 px at 50 px/s: 0.4 s
    ASSERT_EQ(p->state(), MovingObject::kInToilet);
    // Entering the toilet scores once and empties the path.
    EXPECT_EQ(GameHUD::getScore(), 1u);
    EXPECT_EQ(path->getNumPoints(), 0);

    const size_t before = recorder->played.size();
    tick(0.6f); // the 0.61 s before the sound
    EXPECT_EQ(recorder->played.size(), before);
    tick(0.02f);
    ASSERT_EQ(recorder->played.size(), before + 1);
    // rfind with position 0 only matches at the start, so this checks that the name begins with
    // "sfx_".
    EXPECT_EQ(recorder->played.back().rfind("sfx_", 0), 0u);
    tick(3.98f);
    EXPECT_EQ(p->state(), MovingObject::kInToilet) << "4 s inside";
    tick(0.02f);
    // The leaving turn starts once the person is unloaded.
    EXPECT_EQ(p->state(), MovingObject::kUnloaded);
    EXPECT_TRUE(p->unloaded());
    tick(0.31f); // the turn to 30 degrees over 0.3 s
    EXPECT_NEAR(p->rotation(), 30, 0.01);
    EXPECT_EQ(countPlayed("enteringportopotty.mp3"), 1);
    const CGPoint out = p->position();
    tick(0.25f, 3);
    // Rotation is measured clockwise from straight up. At 30 degrees, the step is (sin 30°, cos
    // 30°) × distance. The first of the three ticks only starts the walk, so 0.5 s at 50 px/s
    // gives 25 px. That means x moves by 12.5 and y by about 21.7.
    EXPECT_NEAR(p->position().x - out.x, 25 * std::sin(M_PI / 6), 0.3);
    EXPECT_NEAR(p->position().y - out.y, 25 * std::cos(M_PI / 6), 0.3);
    EXPECT_EQ(p->numberOfRunningActions(), 0u) << "stands and waits for a path";

    // Back to the toilet, unloaded: the end point is dropped, no second load, it walks on.
    auto again = Path::path();
    paths->addChild(again.get());
    p->startPathFollow(again.get());
    again->addEndPoint(CGPointMake(80, 128));
    // Closing the drawing makes the toilet the path's last point. After arriving, the person
    // releases the path.
    again->endPathDrawing();
    p->onPathPointAdded();
    // Eight ticks make 2 s, enough to reach the toilet and pass it.
    tick(0.25f, 8);
    EXPECT_EQ(GameHUD::getScore(), 1u);
    EXPECT_EQ(p->state(), MovingObject::kFree);
    EXPECT_EQ(p->path(), nullptr);
}

// exitAngle reports whether a turn applies for the level and toilet number, and writes the angle
// only in that case. For level 1, the y value picks between toilets: toilet 3 at y 100 gives 30,
// toilet 0 at y 200 gives 220. Level 4 gives a negative angle (-20). Level 6 has no turns at all.
TEST_F(MovingObjectTest, ExitAnglesPerLevelAndToilet) {
    struct Case {
        int level, number;
        float y;
        bool turns;
        float angle;
    } cases[] = {{1, 3, 100, true, 30}, {1, 0, 200, true, 220}, {2, 1, 0, true, 160}, {2, 3, 0, true, 0},
                 {3, 2, 0, true, 210},  {3, 4, 0, true, 320},   {4, 2, 0, true, -20}, {5, 2, 0, true, 260},
                 {5, 3, 0, false, 0},   {2, 0, 0, false, 0},    {6, 1, 0, false, 0}};
    for (const Case& c : cases) {
        float angle = -1;
        // The angle starts at -1 so a missing write would show up, but it is only compared when a
        // turn is expected.
        EXPECT_EQ(MovingObject::exitAngle(c.level, c.number, c.y, &angle), c.turns)
            << c.level << "/" << c.number;
        if (c.turns) {
            EXPECT_EQ(angle, c.angle) << c.level << "/" << c.number;
        }
    }
}

TEST_F(MovingObjectTest, TheWarningHidesAfterTheLastReportAndACrashKeepsIt) {
    makeScene();
    // Type 1 plays the woman's proximity sound. The warning sprite exists from creation but stays
    // hidden until a report.
    MovingObject* p = person(1, CGPointMake(200, 200));
    p->setState(MovingObject::kFree);
    CCSprite* warning = p->proximityWarning();
    ASSERT_TRUE(warning);
    EXPECT_FALSE(warning->visible());
    p->setProximityWarningEnabled(true);
    EXPECT_TRUE(warning->visible());
    EXPECT_EQ(countPlayed("proximity_woman.mp3"), 1);
    tick(0);
    tick(0.15f);
    p->setProximityWarningEnabled(true); // reported again: 0.2 s from now
    // The hide timer was restarted at 0.15 s. Without the second report the warning would be gone
    // by 0.30 s. With it, the warning is still shown at 0.30 s and hidden by 0.36 s, that is 0.21
    // s after the last report.
    tick(0);
    tick(0.15f);
    EXPECT_TRUE(warning->visible());
    tick(0.06f);
    EXPECT_FALSE(warning->visible());

    p->setState(MovingObject::kInactive);
    // The crash warning stays visible for longer: it is still up at 3.5 s and gone by 4.01 s. A
    // proximity report in this state does not change it.
    p->setCrashWarning();
    p->setProximityWarningEnabled(false); // nothing in state 3
    tick(0);
    tick(0.5f, 7);
    EXPECT_TRUE(warning->visible()) << "3.5 s into the crash";
    tick(0.51f);
    EXPECT_FALSE(warning->visible());
}

TEST_F(MovingObjectTest, OnScreenMeansInsideTheWindowInPixels) {
    // Frames are reloaded after the scale change so sprites are built at scale 2.
    useScale(2);
    loadFrames();
    makeScene();
    const CGSize win = director->winSize(); // 960 × 640 pixels
    struct Case {
        CGPoint at;
        bool onscreen;
    } cases[] = {{{win.width * 0.5f, 100}, true},
                 {{win.width * 1.5f, 100}, false},
                 {{0, 100}, false},
                 {{100, win.height}, false},
                 {{1, 1}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(person(0, c.at)->isOnscreen(), c.onscreen) << c.at.x << ", " << c.at.y;

    MovingObject* off = person(0, CGPointMake(win.width * 1.5f, 100));
    // A free person is used here, so the missing sound comes from being off-screen and not from
    // the person's state.
    off->setState(MovingObject::kFree);
    off->setProximityWarningEnabled(true);
    EXPECT_EQ(countPlayed("proximity_man.mp3"), 0) << "an off-screen person makes no sound";
}

TEST_F(MovingObjectTest, AtACornerOnlyTheXRuleTurns) {
    makeScene();
    MovingObject* p = person(0, CGPointMake(10, 10));
    // The move is only used to set a heading down and to the left. It is stopped and the position
    // is set directly, so update(0) checks the border band at (4, 3).
    p->moveTo(CGPointMake(4, 3)); // leaving through the lower left corner
    p->stopAllActions();
    p->setPosition(CGPointMake(4, 3));
    p->update(0);
    EXPECT_EQ(p->state(), MovingObject::kFree) << "beyond the band: free";
    EXPECT_EQ(p->prevPosition().x, 4);
    tick(0);
    tick(0.1f);
    // At the corner only the x movement turns back: x grows while y keeps falling.
    EXPECT_GT(p->position().x, 4) << "x reversed";
    EXPECT_LT(p->position().y, 3) << "y kept";
}

TEST_F(MovingObjectTest, TouchSoundsByStateAndTheDucksQuack) {
    makeScene();
    MovingObject* p = person(0, CGPointMake(100, 100));
    struct Case {
        int state;
        bool sound;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, false}, {5, true}, {6, false}};
    for (const Case& c : cases) {
        recorder->played.clear();
        p->setState(c.state);
        p->onTouch();
        EXPECT_EQ(recorder->played,
                  c.sound ? std::vector<std::string>{"sfx_touchperson.wav"} : std::vector<std::string>{})
            << c.state;
    }
    recorder->played.clear();
    MovingObject* duck = person(7, CGPointMake(50, 50));
    // State 3 is otherwise silent, but type 7 quacks instead of playing the touch sound.
    duck->setState(MovingObject::kInactive);
    duck->onTouch();
    EXPECT_EQ(recorder->played, std::vector<std::string>{"sfx_quack.mp3"});
}

TEST_F(MovingObjectTest, LeavingThroughTheBorderPostsSpriteDoneTwoSecondsLater) {
    makeScene();
    auto observer = platform::make<Observer>();
    // A null sender means notifications named "spriteDone" are received from any object.
    platform::NotificationCenter::defaultCenter().addObserver(observer.get(), SEL(Observer, spriteDone),
                                                              "spriteDone", nullptr);
    // This reference keeps the person alive after it leaves its parent, so the pointer checks at
    // the end stay valid.
    platform::Ref<MovingObject> p(person(0, CGPointMake(3, 100)));
    p->setState(MovingObject::kFree);
    p->moveToScreenBorder(180);
    p->onArrivedAtBorder();
    EXPECT_EQ(p->state(), MovingObject::kInactive);
    tick(0);
    // The first tick only starts the walk. After 1.5 s the person is still walking left, and
    // nothing has been posted yet.
    tick(0.5f, 3);
    EXPECT_LT(p->position().x, 3) << "keeps walking";
    EXPECT_TRUE(observer->objects.empty());
    tick(0.55f);
    // The observer is removed before the assertions, so a failing ASSERT cannot return early and
    // leave it registered.
    platform::NotificationCenter::defaultCenter().removeObserver(observer.get());
    ASSERT_EQ(observer->objects.size(), 1u);
    EXPECT_EQ(observer->objects[0], p.get());
    EXPECT_EQ(p->state(), MovingObject::kGone);
    // Once it is gone, the person is detached from the layer.
    EXPECT_EQ(p->parent(), nullptr);
}

} // namespace moving_object_test
