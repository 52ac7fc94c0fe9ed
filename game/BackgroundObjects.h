// The play scene's scenery figures: on level 4, five ducks swimming on two ponds, each duck steered back
// to the middle of the pond it touched last once it has left every pond. The layer keeps a physics world
// of its own (ponds as polygon sensors, ducks as circle sensors), stepped every 0.05 s. On other levels
// it stays empty. Positions are pixels of the GL surface. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/CCNode.h"
#include "engine/CCSprite.h"

class b2World;
class MovingObject;
class MyContactListener;

class BackgroundObjects : public CCNode {
public:
    static platform::Ref<BackgroundObjects> objects();
    bool init() override;
    ~BackgroundObjects() override;

    void update(ccTime dt) override;
    // The nearest figure within its touch radius (the later on a tie), or null.
    MovingObject* getObjectAtLocation(CGPoint location) const;
    // The children's actions, then the layer's own.
    void stopAllActions();
    MovingObject* createObjectAt(CGPoint point, int type);
    void addBoxBodyForSprite(MovingObject* duck);
    void collisionTest();
    void box2DCollisionTest(ccTime dt);
    void crashDetectedBetweenObject(MovingObject* first, MovingObject* second);

    b2World* world() const { return world_.get(); }
    const MyContactListener* contactListener() const { return contactListener_.get(); }
    const std::vector<CGPoint>& centerpointsduckscape() const { return centerpointsduckscape_; }

private:
    void addPonds();
    void spawnObjects(int level);
    void moveObjects();

    platform::Ref<CCSprite> bgSprite_;
    std::unique_ptr<MyContactListener> contactListener_;
    std::unique_ptr<b2World> world_;
    std::vector<CGPoint> centerpointsduckscape_;
};
