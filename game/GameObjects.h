// The persons layer of the play scene: every 0.1 s it runs the person-to-person test (warnings, crashes,
// panic countdowns) and the physics step against the level's obstacles, then decides whether to spawn a
// person at one of the level's points outside the screen. It ends the run on a crash or a panic that runs
// out, and finds the person under a touch. Positions are pixels of the GL surface.
//
// The layer owns the physics world (which is destroyed before the persons its bodies point at) and the
// contact listener. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/CCNode.h"
#include "engine/CCSprite.h"

class b2World;
class IncomingMarker;
class MovingObject;
class MyContactListener;

namespace platform {
class Notification;
}

class GameObjects : public CCNode {
public:
    static platform::Ref<GameObjects> objects();
    bool init() override;
    ~GameObjects() override;

    // The 0.1 s tick: collisionTest, box2DCollisionTest, updateObjectSpawn.
    void update(ccTime dt) override;
    void updateObjectSpawn(ccTime dt);
    void increaseSpawnInterval();
    void spawnObject();
    void createObjectAt(CGPoint point);
    void initSpawnLocations();
    // The person under a touch (the nearer of two, the later on a tie), or null.
    MovingObject* getObjectAtLocation(CGPoint location) const;
    // NO when a person that can collide stands closer than 4 × (radius + its collision radius).
    bool isPositionCollisionFree(CGPoint point, float collisionRadius) const;
    void collisionTest();
    void box2DCollisionTest(ccTime dt);
    void addBoxBodyForSprite(MovingObject* person);
    void panicOccuredWithObject(MovingObject* person);
    void crashDetectedBetweenObject(MovingObject* a, MovingObject* b);
    void spriteDone(platform::Notification* notification);

    IncomingMarker* marker() const { return marker_.get(); }
    void setMarker(IncomingMarker* marker);
    b2World* world() const { return world_.get(); }
    const MyContactListener* contactListener() const { return contactListener_.get(); }
    int spawnInterval() const { return spawnInterval_; }
    void setSpawnInterval(int interval) { spawnInterval_ = interval; }
    int spawnUpdateCount() const { return spawnUpdateCount_; }
    const std::vector<CGPoint>& spawnLocations() const { return spawnLocations_; }
    const std::vector<CGPoint>& centerpointsuserdata() const { return centerpointsuserdata_; }

private:
    void addObstacles();
    void endRun();

    platform::Ref<IncomingMarker> marker_;
    int spawnUpdateCount_ = 0;
    int spawnInterval_ = 60;
    unsigned lastSpawnLocationIndex_ = 0;
    std::vector<CGPoint> spawnLocations_;
    std::unique_ptr<MyContactListener> contactListener_;
    std::unique_ptr<b2World> world_;
    std::vector<CGPoint> centerpointsuserdata_;
    platform::Ref<CCSprite> bgSprite_;
    platform::Ref<CCSprite> islandSprite_;
    bool observing_ = false;
};
