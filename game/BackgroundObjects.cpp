/*
 * Builds the level-4 scenery layer: ponds become polygon sensors in a physics world of its own,
 * and ducks become circle sensors whose bodies carry a pointer to their node. On each 0.05 s tick,
 * update first turns away one duck of the first pair found too close. It then steps the world,
 * copies each node's position onto its body and reads the listener's contacts to learn which pond
 * each duck is touching. A duck outside every pond is steered to the centre stored for the pond
 * index its fixture last recorded. The pond centres, the pond sprite pointer and the fixture user
 * data are the state these steps share.
 */
#include "game/BackgroundObjects.h"

#include <set>

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/Box2DAdapter.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameRandom.h"
#include "game/LevelGeometry.h"
#include "game/MathHelper.h"
#include "game/MovingObject.h"
#include "game/MyContactListener.h"
#include "platform/foundation/Log.h"

using platform::Ref;

Ref<BackgroundObjects> BackgroundObjects::objects() {
    auto layer = platform::make<BackgroundObjects>();
    return layer->init() ? layer : nullptr;
}

bool BackgroundObjects::init() {
    if (!CCNode::init()) return false;
    const int level = ChooseLevelMenuu::getLevel();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(CCFileUtils::deviceSpecificFileName("sprites.plist"));
    cache->addSpriteFramesWithFile("glow.plist");
    // The world must exist before ponds and ducks are added, and the listener must be attached
    // before the first scheduled step reads its contacts.
    world_ = game::makeWorld();
    if (level == 4)
        addPonds();
    else
        platform::log("invalid level for Background objects");
    contactListener_ = std::make_unique<MyContactListener>();
    world_->SetContactListener(contactListener_.get());
    schedule(SEL(BackgroundObjects, update), 0.05f);
    // Ducks are spawned before moveObjects so that it finds them among the children; on any level
    // but 4 the layer gets no ducks.
    spawnObjects(level);
    moveObjects();
    return true;
}

BackgroundObjects::~BackgroundObjects() {
    // The bodies point at the ducks: the world goes first.
    world_.reset();
    // The world holds a raw pointer to this listener, so the listener is released only after the
    // world.
    contactListener_.reset();
}

void BackgroundObjects::addPonds() {
    CCDirector* director = CCDirector::sharedDirector();
    const CGSize win = director->winSize();
    const float s = director->contentScaleFactor();
    bgSprite_ = CCSprite::node();
    bgSprite_->setPosition(CGPointMake(win.width / 2, win.height / 2));
    bgSprite_->setTag(1);
    for (const game::ObstaclePolygon& pond : game::LevelGeometry::ponds()) {
        game::ObstaclePolygon units = pond;
        float mx = 0, my = 0;
        for (int i = 0; i < pond.count; ++i) {
            // Level units become physics units: scaled by the content scale factor, then divided
            // by 32 pixels per unit.
            units.vertices[i] = {pond.vertices[i].x * s / 32, pond.vertices[i].y * s / 32};
            mx += units.vertices[i].x;
            my += units.vertices[i].y;
        }
        // The centre is the vertex mean turned back into pixels and offset by half the window;
        // e.g. x values 0, 64, 64, 0 at scale 2 give units 0, 4, 4, 0, mean 2, so x = 64 +
        // win.width / 2.
        centerpointsduckscape_.push_back(CGPointMake(mx / float(pond.count) * 32 + win.width / 2,
                                                     my / float(pond.count) * 32 + win.height / 2));
        // Each fixture carries this pond's index in the centre list; box2DCollisionTest copies it
        // onto a duck that touches the pond.
        game::addPolygonSensor(*world_, b2Vec2(11.25f, 5.0f), units,
                               reinterpret_cast<uintptr_t>(bgSprite_.get()),
                               centerpointsduckscape_.size() - 1);
    }
}

void BackgroundObjects::spawnObjects(int level) {
    if (level != 4) {
        platform::log("invalid level for fish objects");
        return;
    }
    const float s = CCDirector::sharedDirector()->contentScaleFactor();
    for (const game::Duck& duck : game::LevelGeometry::ducks())
        createObjectAt(CGPointMake(duck.position.x * s, duck.position.y * s), duck.type);
}

void BackgroundObjects::moveObjects() {
    if (!children()) return;
    const float s = CCDirector::sharedDirector()->contentScaleFactor();
    for (CCNode* child : children()->as<CCNode>()) {
        auto* duck = dynamic_cast<MovingObject*>(child);
        if (!duck) continue;
        // A random offset in unscaled pixels; e.g. a draw of 0.5 gives 50, 50 % 150 = 50, so dx =
        // -25.
        const int dx = int(GameRandom::unit() * 100) % 150 - 75;
        const int dy = int(GameRandom::unit() * 100) % 150 - 75;
        duck->moveInDirectionOfLocation(
            CGPointMake(duck->position().x + float(dx) * s, duck->position().y + float(dy) * s));
    }
}

MovingObject* BackgroundObjects::createObjectAt(CGPoint point, int type) {
    Ref<MovingObject> duck = ObjectDefs::sharedObjectDefs()->createMovingObjectOfType(type);
    if (!duck) return nullptr;
    duck->setPosition(point);
    addBoxBodyForSprite(duck.get());
    addChild(duck.get());
    duck->setSpawnLocation(point);
    return duck.get();
}

void BackgroundObjects::addBoxBodyForSprite(MovingObject* duck) {
    // The radius is 90 % of half the sprite width, in physics units; a duck 64 pixels wide gets
    // 0.9, about 28.8 pixels.
    const float radius = 0.9f * duck->contentSize().width / 2 / 32;
    b2Body* body = game::addCircleSensor(*world_, b2Vec2(duck->position().x / 32, duck->position().y / 32),
                                         radius, reinterpret_cast<uintptr_t>(duck));
    body->GetFixtureList()->GetUserData().pointer = 0; // the pond it touched last
}

void BackgroundObjects::update(ccTime dt) {
    collisionTest();
    box2DCollisionTest(dt);
}

MovingObject* BackgroundObjects::getObjectAtLocation(CGPoint location) const {
    MovingObject* candidate = nullptr;
    if (!children()) return nullptr;
    // Each figure is tested against its own touch radius; among the hits, getClosestNode keeps the
    // nearer of the best so far and the new one.
    for (CCNode* child : children()->as<CCNode>()) {
        auto* figure = dynamic_cast<MovingObject*>(child);
        if (!figure || !MathHelper::isDistanceBetweenPointSmallerThan(figure->position(), location,
                                                                      figure->def().touchRadius))
            continue;
        candidate = candidate
                        ? static_cast<MovingObject*>(MathHelper::getClosestNode(figure, candidate, location))
                        : figure;
    }
    return candidate;
}

void BackgroundObjects::stopAllActions() {
    if (children())
        for (CCNode* child : children()->as<CCNode>())
            child->stopAllActions();
    CCNode::stopAllActions();
}

void BackgroundObjects::collisionTest() {
    if (!children()) return;
    const unsigned n = children()->count();
    for (unsigned i = 0; i < n; ++i)
        for (unsigned j = i + 1; j < n; ++j) {
            // Each unordered pair is looked at once; nodes that are not moving objects, or that
            // cannot collide, are skipped.
            auto* a = dynamic_cast<MovingObject*>(static_cast<CCNode*>(children()->objectAtIndex(i)));
            auto* b = dynamic_cast<MovingObject*>(static_cast<CCNode*>(children()->objectAtIndex(j)));
            if (!a || !b || !a->canCollide() || !b->canCollide()) continue;
            if (MathHelper::isDistanceBetweenPointSmallerThan(
                    a->position(), b->position(),
                    0.8f * (a->def().collisionRadius + b->def().collisionRadius))) {
                crashDetectedBetweenObject(a, b);
                // Only the first overlapping pair is handled in a tick; any others wait for later
                // ticks.
                return;
            }
        }
}

void BackgroundObjects::crashDetectedBetweenObject(MovingObject* first, MovingObject* second) {
    const CGPoint p = first->position(), q = second->position();
    // The first object heads for the mirror image of the second about itself; e.g. p = (100, 100)
    // and q = (110, 100) give the target (90, 100).
    first->moveInDirectionOfLocation(CGPointMake(p.x + (p.x - q.x), p.y + (p.y - q.y)));
}

void BackgroundObjects::box2DCollisionTest(ccTime dt) {
    // Positions come from the nodes, not the simulation: every body with user data is set to its
    // node's position, and the node's clockwise degrees become counter-clockwise radians.
    world_->Step(dt, 10, 10);
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        auto* sprite = reinterpret_cast<CCNode*>(game::userData(body));
        if (!sprite) continue;
        body->SetTransform(b2Vec2(sprite->position().x / 32, sprite->position().y / 32),
                           -sprite->rotation() * float(M_PI) / 180);
    }
    const auto pond = reinterpret_cast<uintptr_t>(bgSprite_.get());
    std::set<b2Body*> inPond;
    // For each contact whose first fixture belongs to the pond body, the other body counts as in a
    // pond, and its fixture takes that pond's index.
    for (const MyContact& contact : contactListener_->contacts()) {
        if (!pond || game::userData(contact.fixtureA->GetBody()) != pond) continue;
        inPond.insert(contact.fixtureB->GetBody());
        contact.fixtureB->GetUserData().pointer = game::userData(contact.fixtureA);
    }
    // Each other duck body is steered to the centre for the index held in its fixture, which is 0
    // until a pond was touched; an index past the centre list leaves the duck alone.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        const uintptr_t data = game::userData(body);
        if (!data || data == pond || inPond.count(body)) continue;
        const size_t index = game::userData(body->GetFixtureList());
        if (index < centerpointsduckscape_.size())
            reinterpret_cast<MovingObject*>(data)->moveInDirectionOfLocation(centerpointsduckscape_[index]);
    }
}
