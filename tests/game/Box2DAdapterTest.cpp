// The physics library as the game uses it: a still world, sensors, user data, and obstacles that keep
// their drawn shape (a concave one's notch stays free).
#include <gtest/gtest.h>

#include "game/Box2DAdapter.h"
#include "game/MyContactListener.h"

namespace box2d_adapter_test {

using game::LevelGeometry;
using game::ObstaclePolygon;

// Records the body user data of both fixtures for each begun contact, and counts ended contacts.
struct Contacts : b2ContactListener {
    std::vector<std::pair<uintptr_t, uintptr_t>> begun; // body user data of fixture A, B
    int ended = 0;
    void BeginContact(b2Contact* c) override {
        begun.emplace_back(game::userData(c->GetFixtureA()->GetBody()),
                           game::userData(c->GetFixtureB()->GetBody()));
    }
    void EndContact(b2Contact*) override { ++ended; }
};

TEST(Box2DAdapter, TheWorldIsStillAndNeverSleeps) {
    auto world = game::makeWorld();
    EXPECT_EQ(world->GetGravity().x, 0);
    EXPECT_EQ(world->GetGravity().y, 0);
    // Zero gravity and no sleeping.
    EXPECT_FALSE(world->GetAllowSleeping());
    // The last argument, 77, is the body's user data, read back below.
    b2Body* person = game::addCircleSensor(*world, b2Vec2(3, 4), 0.5f, 77);
    world->Step(0.1f, 10, 10);
    EXPECT_EQ(person->GetPosition().x, 3) << "nothing moves a sensor";
    EXPECT_EQ(game::userData(person), 77u);
    EXPECT_TRUE(person->GetFixtureList()->IsSensor());
    // The circle sensor is created with a density of 10.
    EXPECT_EQ(person->GetFixtureList()->GetDensity(), 10);
}

TEST(Box2DAdapter, AConvexPolygonKeepsItsVerticesAsGiven) {
    // A convex pentagon, its vertices given counter-clockwise.
    ObstaclePolygon square{5, {{0, 0}, {2, 0}, {2, 2}, {1, 2.5f}, {0, 2}}};
    auto world = game::makeWorld();
    // The fourth argument is the body's user data; the fifth is the fixture's user data.
    b2Body* body = game::addPolygonSensor(*world, b2Vec2(1, 1), square, 5, 3);
    ASSERT_TRUE(body);
    b2Fixture* fixture = body->GetFixtureList();
    ASSERT_TRUE(fixture);
    // A convex outline becomes exactly one fixture.
    EXPECT_EQ(fixture->GetNext(), nullptr);
    EXPECT_EQ(game::userData(fixture), 3u);
    EXPECT_TRUE(fixture->IsSensor());
    auto* shape = static_cast<b2PolygonShape*>(fixture->GetShape());
    // The shape keeps all five vertices in the order given, neither reordered nor reduced to a
    // hull, and each edge normal has unit length.
    ASSERT_EQ(shape->m_count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shape->m_vertices[i].x, square.vertices[i].x);
        EXPECT_EQ(shape->m_vertices[i].y, square.vertices[i].y);
        EXPECT_NEAR(shape->m_normals[i].Length(), 1, 1e-6);
    }
    // The pentagon is symmetric about x = 1, so its centroid lies on that line.
    EXPECT_NEAR(shape->m_centroid.x, 1, 1e-6);
    // An outline of only two vertices gives no body.
    EXPECT_FALSE(game::addPolygonSensor(*world, b2Vec2(0, 0), ObstaclePolygon{2, {{0, 0}, {1, 1}}}, 0, 0));
}

TEST(Box2DAdapter, APersonInTheNotchOfAConcaveObstacleTouchesNothing) {
    // Level 5's first obstacle has a notch at (-193, 10) points from the centre; its hull covers the notch.
    const ObstaclePolygon obstacle = LevelGeometry::obstaclePolygons(5, 1)[0];
    struct Case {
        float x, y; // points from the window centre
        bool touches;
    } cases[] = {{-210, 10, true}, {-160, 10, false}, {-220, -100, true}, {0, 0, false}};
    for (const Case& c : cases) {
        auto world = game::makeWorld();
        Contacts contacts;
        world->SetContactListener(&contacts);
        const b2Vec2 centre(7.5f, 5);
        game::addPolygonSensor(*world, centre, obstacle, 1, 0);
        // The case offsets are in points and are converted to physics units around the same centre
        // as the obstacle.
        b2Body* person = game::addCircleSensor(*world,
                                               b2Vec2(centre.x + c.x * game::kPhysicsUnitsPerPixel,
                                                      centre.y + c.y * game::kPhysicsUnitsPerPixel),
                                               0.3f, 2);
        // One step is enough for the world to find the overlapping sensors and report their
        // contacts.
        world->Step(0.1f, 10, 10);
        EXPECT_EQ(!contacts.begun.empty(), c.touches) << c.x << ", " << c.y;
        for (auto [a, b] : contacts.begun) {
            EXPECT_EQ(a, 1u) << "the obstacle comes first";
            EXPECT_EQ(b, 2u);
        }
        world->DestroyBody(person);
        // This holds for both kinds of case: no begun contact means no ended one.
        EXPECT_EQ(contacts.ended, int(contacts.begun.size())) << "a destroyed body ends its contacts";
    }
}

TEST(MyContactListener, KeepsThePairsThatTouchUntilTheirContactEnds) {
    auto world = game::makeWorld();
    MyContactListener listener;
    world->SetContactListener(&listener);
    const ObstaclePolygon box{4, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    // A 2 by 2 box at the origin. Circle `a` starts inside it and circle `b` starts well clear.
    b2Body* obstacle = game::addPolygonSensor(*world, b2Vec2(0, 0), box, 1, 0);
    b2Body* a = game::addCircleSensor(*world, b2Vec2(0.5f, 0), 0.3f, 2);
    b2Body* b = game::addCircleSensor(*world, b2Vec2(5, 0), 0.3f, 3);
    world->Step(0.1f, 10, 10);
    ASSERT_EQ(listener.contacts().size(), 1u);
    // The obstacle was created first, so it is fixture A of the pair.
    EXPECT_EQ(listener.contacts()[0].fixtureA, obstacle->GetFixtureList());
    EXPECT_EQ(listener.contacts()[0].fixtureB, a->GetFixtureList());

    b->SetTransform(b2Vec2(-0.5f, 0), 0); // a second pair begins
    world->Step(0.1f, 10, 10);
    ASSERT_EQ(listener.contacts().size(), 2u);
    a->SetTransform(b2Vec2(5, 5), 0); // the first ends: the second stays
    world->Step(0.1f, 10, 10);
    ASSERT_EQ(listener.contacts().size(), 1u);
    // The pair that remains is the one with `b`.
    EXPECT_EQ(listener.contacts()[0].fixtureB, b->GetFixtureList());

    world->DestroyBody(b); // the library ends the contact before the fixture goes
    EXPECT_TRUE(listener.contacts().empty());
    world->DestroyBody(a);
}

} // namespace box2d_adapter_test
