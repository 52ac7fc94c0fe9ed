// Drawing paths: points 10 pixels apart, the finger's minimum movement, snapping to the person's toilets,
// the point cap, obstacles (concave ones as drawn), the ear clipping behind them, the drawn line, and the
// splash at a run's end.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/CCScene.h"
#include "engine/CCScheduler.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/LevelGeometry.h"
#include "game/MovingObject.h"
#include "tests/game/GameTesting.h"
#include "tests/game/GeneratedBundle.h"
#include "tests/support/ImageFixtures.h"

namespace game_paths_test {

// Writes a frame as an opaque PNG into the directory named by PARKDASH_FRAME_DIR, and does nothing
// when the variable is unset or empty or the frame is empty.
void savePNG(const platform::PixelBuffer& frame, const std::string& name) {
    const char* dir = std::getenv("PARKDASH_FRAME_DIR");
    if (!dir || !*dir || frame.empty()) return;
    auto png = fixtures::makePNG(frame.width, frame.height, [&](int x, int y, int, int) {
        auto c = frame.at(x, y);
        // Alpha is forced to 255, so the image is opaque whatever the buffer holds.
        return fixtures::Rgba8{c.r, c.g, c.b, 255};
    });
    std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class GamePathsTest : public test::GeneratedBundleFixture {
protected:
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        // Game state is reset both before and after each test, so no test inherits another's.
        GameTesting::resetGameState();
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sprites.plist");
    }
    void TearDown() override {
        // A scene entered directly is exited here; one run under a holder is left to the director.
        if (scene && scene->isRunning() && !holder) scene->onExit();
        scene = nullptr;
        holder = nullptr;
        GameTesting::resetGameState();
        GeneratedBundleFixture::TearDown();
    }
    // The level's play scene with toilets, paths and persons; running unless a holder scene will run it.
    void makeScene(int level, bool run = true) {
        ChooseLevelMenuu::setLevel(level);
        toilets = TargetObjects::targetObjects();
        paths = GamePaths::paths();
        objects = GameObjects::objects();
        objects->unschedule(SEL(GameObjects, update)); // these tests place every person themselves
        scene = GameTesting::sceneWith({nullptr, toilets.get(), paths.get(), objects.get()});
        // Entering it directly starts the scene without the director; with run false, the holder
        // run by the director enters it.
        if (run) scene->onEnter();
    }
    // Creates a person of the given type at a point in the given state and adds it to the objects
    // layer, where its updates are unscheduled.
    MovingObject* person(int type, CGPoint at, int state = MovingObject::kFree) {
        auto p = ObjectDefs::sharedObjectDefs()->createMovingObjectOfType(type);
        p->setPosition(at);
        p->setState(state);
        objects->addChild(p.get());
        return p.get();
    }
    // Locations of the drawing path's points in order; empty when no path is being drawn.
    std::vector<CGPoint> points() const {
        std::vector<CGPoint> list;
        Path* path = paths->drawingPath();
        for (int i = 0; path && i < path->getNumPoints(); ++i)
            list.push_back(path->getPathPointAtIndex(i).location);
        return list;
    }
    // Feeds one touch position, with the toilets passed in for snapping.
    void move(CGPoint to) { paths->addPathPointsFromTouch(to, toilets.get()); }

    platform::Ref<TargetObjects> toilets;
    platform::Ref<GamePaths> paths;
    platform::Ref<GameObjects> objects;
    platform::Ref<GameScene> scene;
    platform::Ref<CCScene> holder;
};

// A point every 10 units along the segment, and always the end as the last point, even for length
// 5; 14 keeps the point at 10, but 13.9 drops it, and 23 drops the one at 20.
TEST(GamePathsSplit, PointsTenApartNoneWithinThreeOfTheEnd) {
    struct Case {
        float length;
        std::vector<float> at;
    } cases[] = {{25, {10, 20, 25}}, {23, {10, 23}}, {13.9f, {13.9f}},
                 {5, {5}},           {14, {10, 14}}, {40, {10, 20, 30, 40}}};
    for (const Case& c : cases) {
        // Along a diagonal, so both axes are split.
        const CGPoint from{100, 50};
        // The 0.6 and 0.8 steps make a 3-4-5 direction, so the segment's length is exactly
        // c.length.
        const CGPoint to{from.x + c.length * 0.6f, from.y + c.length * 0.8f};
        std::vector<CGPoint> split;
        GamePaths::splitLineFrom(from, to, split);
        ASSERT_EQ(split.size(), c.at.size()) << c.length;
        for (size_t i = 0; i < split.size(); ++i) {
            EXPECT_NEAR(split[i].x, from.x + c.at[i] * 0.6f, 1e-3) << c.length;
            EXPECT_NEAR(split[i].y, from.y + c.at[i] * 0.8f, 1e-3) << c.length;
        }
        // The last point is the end itself, not a rounded step.
        EXPECT_EQ(split.back().x, to.x);
    }
}

TEST(GamePathsTriangles, EarClippingGivesNMinusTwoTrianglesAndRefusesABowTie) {
    const std::vector<CGPoint> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (bool reversed : {false, true}) {
        std::vector<CGPoint> polygon = square, triangles;
        if (reversed) std::reverse(polygon.begin(), polygon.end());
        EXPECT_TRUE(triangulatePolygon(polygon, triangles));
        // A square gives two triangles, six points, in either winding.
        EXPECT_EQ(triangles.size(), 6u);
        for (size_t i = 0; i < triangles.size(); i += 3)
            EXPECT_GT(polygonSignedArea({triangles[i], triangles[i + 1], triangles[i + 2]}), 0) << "ccw";
    }
    // A counterclockwise unit square has signed area +1.
    EXPECT_FLOAT_EQ(polygonSignedArea(square), 1);
    // Every obstacle of every level, concave ones included.
    for (int level = 1; level <= 5; ++level)
        for (const game::ObstaclePolygon& o : game::LevelGeometry::obstaclePolygons(level, 1)) {
            std::vector<CGPoint> polygon, triangles;
            for (int i = 0; i < o.count; ++i)
                polygon.push_back({o.vertices[i].x, o.vertices[i].y});
            EXPECT_TRUE(triangulatePolygon(polygon, triangles)) << level;
            // n vertices give n − 2 triangles, so 3(n − 2) points.
            EXPECT_EQ(triangles.size(), size_t(3 * (o.count - 2))) << level;
        }
    std::vector<CGPoint> bowTie{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, triangles;
    // A self-crossing bow tie is refused, and so is a two-point input.
    EXPECT_FALSE(triangulatePolygon(bowTie, triangles));
    EXPECT_FALSE(triangulatePolygon({{0, 0}, {1, 1}}, triangles));
    EXPECT_TRUE(isPointInsideTriangle({0, 0}, {1, 0}, {0, 1}, {0.5f, 0})) << "an edge counts as inside";
    EXPECT_FALSE(isPointInsideTriangle({0, 0}, {1, 0}, {0, 1}, {0.6f, 0.6f}));
}

TEST_F(GamePathsTest, OnlyAPersonThatCanFollowAPathStartsOne) {
    makeScene(1);
    struct Case {
        int state;
        bool starts;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, false}, {5, true}};
    for (const Case& c : cases) {
        MovingObject* p = person(0, CGPointMake(240, 160), c.state);
        paths->startPathForObject(p, CGPointMake(245, 165));
        EXPECT_EQ(paths->isDrawingPath(), c.starts) << c.state;
        if (c.starts) {
            EXPECT_EQ(p->state(), MovingObject::kOnPath);
            EXPECT_EQ(p->path(), paths->drawingPath());
            // The line starts at the person's x (240), not at the touch's (245).
            EXPECT_EQ(paths->drawingPath()->drawingEndPoint().x, 240) << "from the person, not the touch";
        }
        // Each case ends its path, so the next case starts without one.
        paths->endPath();
    }
}

TEST_F(GamePathsTest, TheFingerMustMoveFurtherWhileThePathHoldsAtMostOnePoint) {
    struct Case {
        float scale, first, next;
    } cases[] = {{1, 15, 10}, {2, 30, 20}};
    for (const Case& c : cases) {
        // The minimums scale: 15 then 10 at scale 1, and 30 then 20 at scale 2.
        useScale(c.scale);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sprites.plist");
        // Frames and object definitions are reloaded after the scale change and before the scene
        // is made.
        ObjectDefs::reset();
        makeScene(6); // no obstacles, no toilets
        const CGPoint at{200, 200};
        paths->startPathForObject(person(0, at), at);
        // A move of exactly the first minimum adds no point; the finger must pass it.
        move(CGPointMake(at.x + c.first, at.y));
        EXPECT_TRUE(points().empty()) << c.scale;
        EXPECT_EQ(paths->drawingPath()->drawingEndPoint().x, at.x + c.first) << "the line follows the finger";
        move(CGPointMake(at.x + c.first + 0.5f, at.y));
        // Points expected are ceil((first + 0.5)/10 − 0.35): at scale 1, 1.55 − 0.35 = 1.2 gives
        // 2; at scale 2, 3.05 − 0.35 = 2.7 gives 3.
        ASSERT_EQ(points().size(), size_t(std::ceil((c.first + 0.5f) / 10 - 0.35f))) << c.scale;
        const float last = points().back().x;
        if (points().size() == 1) { // one point: the larger minimum still holds
            move(CGPointMake(last + c.first, at.y));
            EXPECT_EQ(points().size(), 1u);
            move(CGPointMake(last + c.first + 0.5f, at.y));
        }
        const float end = points().back().x;
        const size_t held = points().size();
        // Once past the first minimum, exactly the next minimum adds nothing, and half a unit more
        // adds points.
        move(CGPointMake(end + c.next, at.y));
        EXPECT_EQ(points().size(), held) << c.scale;
        move(CGPointMake(end + c.next + 0.5f, at.y));
        EXPECT_GT(points().size(), held) << c.scale;
        paths->endPath();
        scene->onExit();
        scene = nullptr;
    }
}

TEST_F(GamePathsTest, PathsSnapToTheToiletsOfThePersonsKind) {
    // Level 2: women's at (47, 247), wheelchair at (401, 255), men's at (230, 52).
    makeScene(2);
    struct Case {
        int type;
        CGPoint toilet;
        bool snaps;
    } cases[] = {{0, {230, 52}, true},  {0, {47, 247}, false}, {0, {401, 255}, true}, {4, {47, 247}, true},
                 {1, {230, 52}, false}, {2, {230, 52}, false}, {5, {401, 255}, true}, {2, {47, 247}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " to " + std::to_string(int(c.toilet.x)));
        // Starts 50 units from the toilet, on the side toward y 160.
        const CGPoint from{c.toilet.x, c.toilet.y + (c.toilet.y > 160 ? -50.0f : 50.0f)};
        MovingObject* p = person(c.type, from);
        paths->startPathForObject(p, from);
        // The path is held so it can be checked after a snap ends drawing.
        platform::Ref<Path> path(paths->drawingPath());
        move(c.toilet);
        // A snap ends drawing; a miss leaves it open.
        EXPECT_EQ(paths->isDrawingPath(), !c.snaps);
        ASSERT_GT(path->getNumPoints(), 0);
        const PathPoint last = path->getPathPointAtIndex(path->getNumPoints() - 1);
        EXPECT_EQ(last.end, c.snaps);
        if (c.snaps) {
            EXPECT_EQ(last.location.x, c.toilet.x);
            EXPECT_EQ(last.location.y, c.toilet.y);
            // Even when snapping, the first point still lies about one 10-unit step from the
            // start.
            EXPECT_GE(std::hypot(path->getPathPointAtIndex(0).location.x - from.x,
                                 path->getPathPointAtIndex(0).location.y - from.y),
                      9.9f);
        }
        paths->endPath();
    }
}

TEST_F(GamePathsTest, APathEndsAtItsHundredAndTwentiethPointWhileTheFingerMoves) {
    makeScene(6);
    const CGPoint at{100, 100};
    paths->startPathForObject(person(0, at), at);
    platform::Ref<Path> path(paths->drawingPath());
    for (CGPoint to : {CGPoint{400, 100}, CGPoint{100, 100}, CGPoint{400, 100}})
        move(to);
    // Three sweeps of 300 units at one point per 10 units give 90 points.
    EXPECT_EQ(path->getNumPoints(), 90);
    EXPECT_TRUE(paths->isDrawingPath());
    // From (400, 100) to (100, 300) is about 360 units, 36 points, so 126 in all, which the cap of
    // 120 cuts short.
    move(CGPointMake(100, 300));
    EXPECT_EQ(path->getNumPoints(), 120);
    EXPECT_FALSE(paths->isDrawingPath());
    EXPECT_FALSE(path->isUserStillDrawingThisPath());
    EXPECT_GT(path->getLastPointLocation().y, 100);
    EXPECT_LT(path->getLastPointLocation().y, 300) << "cut short of the finger";
    // An ended path takes no more points.
    move(CGPointMake(100, 100));
    EXPECT_EQ(path->getNumPoints(), 120) << "an ended path takes no more points";
}

TEST_F(GamePathsTest, AFingerEnteringAConcaveObstacleEndsThePathButItsNotchDoesNot) {
    // Level 5's left obstacle has a notch at (-193, 10) points from the centre: (47, 170) on the screen.
    makeScene(5);
    const CGPoint at{120, 170};
    MovingObject* p = person(0, at);
    paths->startPathForObject(p, at);
    platform::Ref<Path> path(paths->drawingPath());
    // Into the notch (inside the hull, outside the obstacle) clear of the wheelchair toilet at (58, 169),
    // up along the obstacle's edge, then into it.
    for (CGPoint to : {CGPoint{80, 178}, CGPoint{85, 215}}) {
        move(to);
        EXPECT_TRUE(paths->isDrawingPath()) << to.x << ", " << to.y;
        EXPECT_EQ(path->getLastPointLocation().x, to.x);
    }
    // Entering the obstacle ends drawing, but the last point is not marked as an end and the
    // person keeps the path.
    move(CGPointMake(40, 215));
    EXPECT_FALSE(paths->isDrawingPath());
    EXPECT_EQ(path->getLastPointLocation().x, 40) << "the points up to the finger are added";
    EXPECT_FALSE(path->getPathPointAtIndex(path->getNumPoints() - 1).end);
    EXPECT_EQ(p->path(), path.get());
}

TEST_F(GamePathsTest, LiftingTheFingerAtOnceLeavesAnEmptyPathThatGoes) {
    makeScene(1);
    const CGPoint at{240, 160};
    MovingObject* p = person(0, at);
    paths->startPathForObject(p, at);
    platform::Ref<Path> path(paths->drawingPath());
    // Five units is short of the minimum, so endPath gets a path with no points; it is removed
    // from its parent, and the person stays on it.
    move(CGPointMake(245, 160));
    paths->endPath();
    EXPECT_EQ(path->parent(), nullptr);
    EXPECT_EQ(p->state(), MovingObject::kOnPath);
    EXPECT_FALSE(paths->isDrawingPath());
}

TEST_F(GamePathsTest, TheLineRunsFromThePersonToTheFingerAndNothingIsDrawnForAnEmptyPath) {
    // Not entered here: the holder run by the director enters it.
    makeScene(1, false);
    // The ground image is optional; when it loads, it is placed at the origin at z 0 as the
    // background for pixel comparisons.
    if (auto ground = CCSprite::spriteWithFile(game::LevelGeometry::backgroundImage(1))) {
        ground->setAnchorPoint(CGPointZero);
        scene->addChild(ground.get(), 0);
    }
    holder = CCScene::node();
    holder->addChild(scene.get());
    director->runWithScene(holder.get());
    refreshes(2);
    const CGPoint at{150, 230};
    MovingObject* walker = person(0, at);
    person(1, CGPointMake(300, 120));
    person(2, CGPointMake(330, 150));
    refreshes(1);
    // Baseline frame, before any path is drawn.
    const platform::PixelBuffer before = pixels();

    paths->startPathForObject(walker, at);
    move(CGPointMake(160, 230)); // short of the minimum: no point yet
    refreshes(1);
    const platform::PixelBuffer empty = pixels();
    const int h = empty.height;
    // Rows are read at h − 1 − y, so scene y 230 maps to a buffer row counted from the top.
    EXPECT_EQ(empty.at(157, h - 1 - 230), before.at(157, h - 1 - 230)) << "no line to the finger";

    for (CGPoint to : {CGPoint{200, 230}, CGPoint{260, 200}, CGPoint{300, 150}})
        move(to);
    refreshes(1);
    const platform::PixelBuffer drawing = pixels();
    savePNG(drawing, "path-drawing");
    // Darker than the ground somewhere within two pixels across the line (a thin line lands on one row).
    auto darker = [&](const platform::PixelBuffer& f, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy) {
            auto a = f.at(x, h - 1 - (y + dy)), b = before.at(x, h - 1 - (y + dy));
            // A pixel counts as darker when its channel sum drops by more than 30.
            if (a.r + a.g + a.b + 30 < b.r + b.g + b.b) return true;
        }
        return false;
    };
    // (230, 215) is the midpoint of the segment from (200, 230) to (260, 200).
    EXPECT_TRUE(darker(drawing, 230, 215)) << "on the line between two points";
    // 30 units above that midpoint, off the line.
    EXPECT_FALSE(darker(drawing, 230, 260)) << "away from the line";

    paths->endPath();
    refreshes(60); // a second of walking along the path
    const platform::PixelBuffer walking = pixels();
    savePNG(walking, "path-walking");
    // Over 60 refreshes, the walker must move more than 30 units right along the path.
    EXPECT_GT(walker->position().x, at.x + 30);
    EXPECT_EQ(walker->state(), MovingObject::kOnPath);
    // The director is ended and refreshed once, so the scene leaves before teardown.
    director->end();
    refreshes(1);
}

TEST_F(GamePathsTest, TheSplashPlaysPeeOrPooOnceAndItsLastFrameStays) {
    makeScene(1);
    struct Case {
        double draw;
        std::string last;
    } cases[] = {{0.3, "2020_peesplash4.png"}, {0.5, "2020_poosplat6.png"}, {0.9, "2020_poosplat6.png"}};
    for (const Case& c : cases) {
        // Each fraction is multiplied by 2^31 to give the scripted random value: 0.5 gives
        // 1073741824; per the cases, 0.3 gives pee and 0.5 and 0.9 give poo.
        GameRandom::scriptRandom({long(c.draw * 2147483648.0)});
        scene->showPooOrPeeAt(CGPointMake(100, 100));
        CCNode* batch = nullptr; // the newest splash is the last child at z 4
        for (CCNode* child : scene->children()->as<CCNode>())
            if (child->zOrder() == 4) batch = child;
        ASSERT_TRUE(batch);
        auto* splash = static_cast<CCSprite*>(batch->children()->objectAtIndex(0));
        EXPECT_EQ(splash->position().x, 100);
        // One zero tick, then 20 ticks of 0.1 s, 2 s in all, to run the animation through.
        CCScheduler::sharedScheduler()->tick(0);
        for (int i = 0; i < 20; ++i)
            CCScheduler::sharedScheduler()->tick(0.1f);
        EXPECT_TRUE(
            splash->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(c.last)))
            << c.draw;
        // No actions remain, so the animation played once and its last frame stays shown.
        EXPECT_EQ(splash->numberOfRunningActions(), 0u);
    }
}

} // namespace game_paths_test
