// The physics library's contact events kept as a list of the fixture pairs that touch at present, in the
// order their contacts began. A body the library destroys reports its contacts ended first, so no pair
// outlives its fixtures. Main thread only (the world's step and body destruction).
#pragma once

#include <box2d/box2d.h>

#include <vector>

struct MyContact {
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
    bool operator==(const MyContact& o) const { return fixtureA == o.fixtureA && fixtureB == o.fixtureB; }
};

class MyContactListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    // Erases the first equal pair; an end without a begin changes nothing.
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    const std::vector<MyContact>& contacts() const { return contacts_; }

private:
    std::vector<MyContact> contacts_;
};
