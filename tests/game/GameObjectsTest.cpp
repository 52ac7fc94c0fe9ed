// The persons layer: when it spawns and where, the room test, warnings and crashes between persons, the
// physics test against the level's obstacles, removal of finished persons and the end of a run.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "audio/SimpleAudioEngine.h"
#include "engine/CCScheduler.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/MovingObject.h"
#include "game/MyContactListener.h"
#include "tests/game/GameTesting.h"
#include "platform/ui/Application.h"
#include "tests/game/GeneratedBundle.h"

namespace game_objects_test {

struct Recorder : GameSoundsPlayer {
    std::vector<std::string> played;
    // Returns the number of effects played so far as the effect id, so ids are 1, 2, 3 and so on,
    // and never 0.
    uint32_t playEffect(const std::string& file) override {
        played.push_back(file);
        return uint32_t(played.size());
    }
    void stopEffect(uint32_t) override {}
    void preloadEffect(const std::string&) override {}
};

// Counts the world's bodies by walking its linked list.
int bodies(b2World* world) {
    int n = 0;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        ++n;
    return n;
}

class GameObjectsTest : public test::GeneratedBundleFixture {
protected:
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        GameTesting::resetGameState();
        // Every test's effects go to the recorder, so tests can count them.
        GameSounds::setPlayer(recorder);
    }
    void TearDown() override {
        // Undoes makeScene's onEnter before the references are dropped. A test that already exited
        // its scene sets it to null, and the call is then skipped.
        if (scene) scene->onExit();
        scene = nullptr;
        objects = nullptr;
        toilets = nullptr;
        GameTesting::resetGameState();
        SimpleAudioEngine::end(); // a run's end stops the music through the shared engine
        GeneratedBundleFixture::TearDown();
    }
    void makeScene(int level) {
        // The level is chosen first, so that the toilets and persons layers built next belong to
        // that level.
        ChooseLevelMenuu::setLevel(level);
        toilets = TargetObjects::targetObjects();
        objects = GameObjects::objects();
        scene = GameTesting::sceneWith({nullptr, toilets.get(), nullptr, objects.get()});
        // Enters the scene as the director would. Most tests then unschedule update, so that only
        // their own calls advance the layer.
        scene->onEnter();
    }
    MovingObject* person(int type, CGPoint at, int state = MovingObject::kFree) {
        // Makes a person of `type` at `at`, by default in the free state. It gets a Box2D body
        // before it joins the layer; the layer owns it and the raw pointer is returned.
        auto p = ObjectDefs::sharedObjectDefs()->createMovingObjectOfType(type);
        p->setPosition(at);
        p->setState(state);
        objects->addBoxBodyForSprite(p.get());
        objects->addChild(p.get());
        return p.get();
    }
    static void setScore(unsigned score) {
        GameHUD::resetScore();
        for (unsigned i = 0; i < score; ++i)
            GameHUD::increaseScore();
    }
    // The layer has no children array until its first child is added.
    unsigned count() const { return objects->children() ? objects->children()->count() : 0; }

    platform::Ref<Recorder> recorder = platform::make<Recorder>();
    platform::Ref<TargetObjects> toilets;
    platform::Ref<GameObjects> objects;
    platform::Ref<GameScene> scene;
};

TEST_F(GameObjectsTest, SpawnsAtTicks0_59And116AndTheLevelsPointsTwice) {
    makeScene(1);
    // Without the scheduled update, only the calls below advance spawning.
    objects->unschedule(SEL(GameObjects, update));
    // The level's 5 spawn points are listed twice, so index 5 repeats index 0.
    ASSERT_EQ(objects->spawnLocations().size(), 10u);
    EXPECT_EQ(objects->spawnLocations()[0].x, -200);
    EXPECT_EQ(objects->spawnLocations()[5].x, -200) << "the second copy";
    std::vector<int> spawnedAt;
    for (int tick = 0; tick < 120; ++tick) {
        // Each call is one 0.1 s tick. A spawn is recorded and then cleared, so the next spawn
        // shows up on its own and the count of persons stays 0.
        objects->updateObjectSpawn(0.1f);
        if (count() > 0) {
            spawnedAt.push_back(tick);
            objects->removeAllChildrenWithCleanup(true);
        }
    }
    EXPECT_EQ(spawnedAt, (std::vector<int>{0, 59, 116}));
}

TEST_F(GameObjectsTest, EightPersonsStopTheIntervalButNotAForcedSpawn) {
    makeScene(6); // no obstacles
    objects->unschedule(SEL(GameObjects, update));
    for (int i = 0; i < 8; ++i)
        person(0, CGPointMake(240, 160), MovingObject::kInactive);
    objects->updateObjectSpawn(0.1f); // count 0: a multiple of the interval
    EXPECT_EQ(count(), 8u);
    setScore(200); // 8 < 200 / 25 + 3
    objects->updateObjectSpawn(0.1f);
    // With the score at 200, eight persons are under the limit, so this tick adds one despite the
    // interval.
    EXPECT_EQ(count(), 9u);
}

TEST_F(GameObjectsTest, WheelchairUsersStartCloserAndACrowdedSpotAddsTen) {
    makeScene(1);
    objects->unschedule(SEL(GameObjects, update));
    setScore(90); // wheelchair chance 0.8, panic 0.7
    // The second scripted draw is 0.9 of the 2^31 range.
    GameRandom::scriptRandom({0, long(0.9 * 2147483648.0)});
    objects->createObjectAt(objects->spawnLocations()[0]); // (-200, 0.65 H)
    ASSERT_EQ(count(), 1u);
    auto* p = static_cast<MovingObject*>(objects->children()->objectAtIndex(0));
    // Type 2 is what these draws produce at this score.
    EXPECT_EQ(p->def().type, 2);
    // It starts at x = -50 instead of the spawn point's -200.
    EXPECT_EQ(p->spawnLocation().x, -50);
    EXPECT_FLOAT_EQ(p->spawnLocation().y, 0.65f * 320);

    p->setState(MovingObject::kFree); // can collide: the spot is taken
    // The interval before any blocked spawn.
    const int interval = objects->spawnInterval();
    // Each attempt on the taken spot adds no person and raises the interval by 10: after the first
    // attempt it is interval + 10, after the second interval + 20.
    for (int i = 1; i <= 2; ++i) {
        GameRandom::scriptRandom({0, long(0.9 * 2147483648.0)});
        objects->createObjectAt(objects->spawnLocations()[0]);
        EXPECT_EQ(count(), 1u);
        EXPECT_EQ(objects->spawnInterval(), interval + 10 * i);
    }
}

TEST_F(GameObjectsTest, TheLargestDrawPicksTheLastSpawnPoint) {
    makeScene(1);
    objects->unschedule(SEL(GameObjects, update));
    // The first draw is the largest the generator gives, and it must choose the last spawn
    // location.
    GameRandom::scriptRandom({2147483647, 0, 0, 0});
    objects->spawnObject();
    ASSERT_EQ(count(), 1u);
    const CGPoint last = objects->spawnLocations().back();
    auto* p = static_cast<MovingObject*>(objects->children()->objectAtIndex(0));
    EXPECT_EQ(p->spawnLocation().x, last.x);
    EXPECT_EQ(p->spawnLocation().y, last.y);
}

TEST_F(GameObjectsTest, TheRoomTestAndTheTouchPick) {
    makeScene(6);
    objects->unschedule(SEL(GameObjects, update));
    person(0, CGPointMake(100, 100));
    // 4 × (48 + 16) = 256, strictly.
    EXPECT_FALSE(objects->isPositionCollisionFree(CGPointMake(355, 100), 48));
    // 355 is 255 away from (100, 100) and is refused; 356 is 256 away and is free.
    EXPECT_TRUE(objects->isPositionCollisionFree(CGPointMake(356, 100), 48));
    // A person in the entering state is skipped by the room test.
    person(1, CGPointMake(400, 100), MovingObject::kEntering);
    EXPECT_TRUE(objects->isPositionCollisionFree(CGPointMake(400, 150), 48))
        << "an entering person takes no room";

    MovingObject* near = person(1, CGPointMake(130, 100));
    EXPECT_EQ(objects->getObjectAtLocation(CGPointMake(120, 100)), near);
    MovingObject* tie = person(2, CGPointMake(110, 100));
    // Both persons are 10 from (120, 100); the one added later wins.
    EXPECT_EQ(objects->getObjectAtLocation(CGPointMake(120, 100)), tie) << "equal distance: the later one";
    // With no person near (300, 300), there is nothing to pick.
    EXPECT_EQ(objects->getObjectAtLocation(CGPointMake(300, 300)), nullptr);
}

TEST_F(GameObjectsTest, WarningsAndCrashesBetweenPersons) {
    struct Case {
        float apart;
        int stateA, stateB;
        bool warned, crash;
    } cases[] = {{30, 1, 1, true, false},  {25, 1, 1, true, true},  {25, 4, 1, true, false},
                 {25, 4, 4, true, true},   {25, 0, 1, true, false}, {25, 3, 1, true, false},
                 {64, 1, 1, false, false}, {63, 1, 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.apart) + " apart, states " + std::to_string(c.stateA) + "/" +
                     std::to_string(c.stateB));
        makeScene(6);
        objects->unschedule(SEL(GameObjects, update));
        MovingObject* a = person(0, CGPointMake(200, 160), c.stateA);
        MovingObject* b = person(1, CGPointMake(200 + c.apart, 160), c.stateB);
        objects->collisionTest();
        // A person entering or leaving shows no ring (state 0 is warned but it is set visible; state 3
        // never).
        if (c.stateA != 0 && c.stateA != 3) {
            EXPECT_EQ(a->proximityWarning()->visible(), c.warned);
        }
        // The second person's ring shows whenever it is warned, and also when it crashes.
        EXPECT_EQ(b->proximityWarning()->visible(), c.warned || c.crash);
        // A crash leaves both persons inactive.
        EXPECT_EQ(a->state() == MovingObject::kInactive && b->state() == MovingObject::kInactive, c.crash);
        EXPECT_EQ(scene->crashTimedOut(), false);
        // Each case exits and drops its scene before the next makeScene; TearDown then skips the
        // null scene.
        scene->onExit();
        scene = nullptr;
    }
}

TEST_F(GameObjectsTest, APersonWalkingIntoAConcaveObstacleTurnsAwayButNotInItsNotch) {
    makeScene(5);
    objects->unschedule(SEL(GameObjects, update));
    struct Case {
        CGPoint at;
        bool turns;
    } cases[] = {{{70, 120}, true}, {{80, 178}, false}}; // inside right of its centre; in the notch
    for (const Case& c : cases) {
        MovingObject* p = person(0, c.at);
        auto path = Path::path();
        objects->addChild(path.get()); // any parent: the path leaves it when flushed
        p->startPathFollow(path.get());
        // A point 5 to the left, so the path leads deeper into the obstacle.
        path->addPoint(CGPointMake(c.at.x - 5, c.at.y));
        objects->box2DCollisionTest(0.1f);
        objects->box2DCollisionTest(0.1f);
        // A turn takes the person off the path and frees it, and the path leaves its parent; in
        // the notch, the person keeps following the path.
        EXPECT_EQ(p->state(), c.turns ? MovingObject::kFree : MovingObject::kOnPath) << c.at.x;
        EXPECT_EQ(path->parent() == nullptr, c.turns) << c.at.x;
        if (c.turns) {
            // The first tick of 0 and then 0.1 s let the turning movement run.
            CCScheduler::sharedScheduler()->tick(0);
            CCScheduler::sharedScheduler()->tick(0.1f);
            EXPECT_GT(p->position().x, c.at.x) << "away from the obstacle's centre (49, 155)";
            EXPECT_LT(p->position().y, c.at.y);
        }
        // The person is stopped and made inactive, so it cannot affect the next case.
        p->stopAllActions();
        p->setState(MovingObject::kInactive);
    }
}

TEST_F(GameObjectsTest, ALeavingPersonTakesItsBodyAndContactsAlong) {
    makeScene(5);
    objects->unschedule(SEL(GameObjects, update));
    // Bodies of the level's obstacles, before any person is added.
    const int obstacles = bodies(objects->world());
    platform::Ref<MovingObject> p(person(0, CGPointMake(30, 170)));
    p->setState(MovingObject::kInactive); // touching, not turning
    objects->box2DCollisionTest(0.1f);
    objects->box2DCollisionTest(0.1f);
    // The person adds exactly one body, and after two steps its contacts with an obstacle are
    // listed.
    EXPECT_EQ(bodies(objects->world()), obstacles + 1);
    EXPECT_FALSE(objects->contactListener()->contacts().empty());
    // Arriving at the border removes the person's body, its contacts and the person itself from
    // the layer.
    p->onArrivedAtBorderDone();
    EXPECT_EQ(bodies(objects->world()), obstacles);
    EXPECT_TRUE(objects->contactListener()->contacts().empty());
    EXPECT_EQ(p->parent(), nullptr);
    // One more step runs with the body and its contacts gone.
    objects->box2DCollisionTest(0.1f);
}

TEST_F(GameObjectsTest, APanicRunningOutEndsTheRunAndTheOverlayTimerStartsOnce) {
    makeScene(6);
    auto app = platform::make<AppDelegate>();
    // The run's end goes through the application delegate, which is cleared again at the end of
    // the test.
    platform::Application::sharedApplication()->setDelegate(app.get());
    scene->setIsPlaying(true);
    ObjectDef def = ObjectDefs::sharedObjectDefs()->getObjectDefByType(3);
    // A type 3 definition with panic set to 1, so it runs out after one collision test.
    def.panic = 1;
    // Added without person(), so it has no physics body.
    auto panicking = MovingObject::movingObjectWithDef(def);
    panicking->setPosition(CGPointMake(100, 100));
    objects->addChild(panicking.get());
    MovingObject* other = person(1, CGPointMake(300, 200));
    other->moveTo(CGPointMake(400, 200));

    objects->collisionTest(); // 1 → 0
    EXPECT_TRUE(scene->isPlaying());
    objects->collisionTest(); // 0: the run ends
    EXPECT_FALSE(scene->isPlaying());
    // The run's end stops both persons, the panicking one and the one walking.
    for (MovingObject* p : {panicking.get(), other}) {
        EXPECT_EQ(p->state(), MovingObject::kInactive);
        EXPECT_EQ(p->numberOfRunningActions(), 0u);
    }
    // The game-over effect played exactly once.
    EXPECT_EQ(std::count(recorder->played.begin(), recorder->played.end(), "sfx_gameover.mp3"), 1);
    auto* sched = CCScheduler::sharedScheduler();
    // The first crash was at time 0; 1.5 s later a second end arrives.
    sched->tick(0);
    sched->tick(1.5f);
    scene->onCrash(); // a second end in the run: sounds again, the time-out stays
    EXPECT_EQ(std::count(recorder->played.begin(), recorder->played.end(), "sfx_gameover.mp3"), 2);
    // 1.5 + 1.45 = 2.95 s: not timed out yet. Another 0.1 makes 3.05 s, so the time-out counts
    // from the first end and not from the second at 1.5 s.
    sched->tick(1.45f);
    EXPECT_FALSE(scene->crashTimedOut());
    sched->tick(0.1f);
    EXPECT_TRUE(scene->crashTimedOut()) << "3.0 s after the first";
    platform::Application::sharedApplication()->setDelegate(nullptr);
}

TEST_F(GameObjectsTest, OnLevelOneAnObstacleTurnsAPersonTowardsTheWindowCentre) {
    makeScene(1);
    objects->unschedule(SEL(GameObjects, update));
    // The person starts inside level 1's first obstacle.
    MovingObject* p = person(0, CGPointMake(32, 144)); // inside the first obstacle, left of the centre
    // Two physics steps, then ticks of 0 and 0.5 s to let the person move.
    objects->box2DCollisionTest(0.1f);
    objects->box2DCollisionTest(0.1f);
    CCScheduler::sharedScheduler()->tick(0);
    CCScheduler::sharedScheduler()->tick(0.5f);
    // It moves right and up, toward the centre of the 480 × 320 window.
    EXPECT_GT(p->position().x, 32);
    EXPECT_GT(p->position().y, 144);
}

TEST_F(GameObjectsTest, TheTickThatEndsTheRunStillStepsAndSpawnsAndNoTickFollows) {
    makeScene(6);
    // Update stays scheduled here. The two persons are 10 apart and crash on the first tick.
    person(0, CGPointMake(240, 160));
    person(1, CGPointMake(250, 160)); // a crash on the first tick
    auto* scheduler = CCScheduler::sharedScheduler();
    scheduler->tick(0);
    scheduler->tick(0.1f);
    // The two persons plus one spawned on the tick that ended the run.
    EXPECT_EQ(count(), 3u) << "the ending tick spawned";
    EXPECT_EQ(objects->spawnUpdateCount(), 1);
    // After the end, twenty more ticks add no person and no spawn update.
    for (int i = 0; i < 20; ++i)
        scheduler->tick(0.1f);
    EXPECT_EQ(count(), 3u);
    EXPECT_EQ(objects->spawnUpdateCount(), 1);
}

} // namespace game_objects_test
