/*
 * Runs the persons of a play: spawning them, testing them against each other and turning them back
 * at the level's obstacles through a physics world. init builds the spawn points, the world with
 * one sensor per obstacle polygon and a contact listener, and schedules update. Every 0.1 s,
 * update runs collisionTest, box2DCollisionTest and updateObjectSpawn in that order. Each person
 * has a circle sensor whose user data is the person; obstacle bodies carry the background node,
 * and their fixture holds an index into the obstacle centres. A crash or a panic ends the run
 * through endRun and the scene, and a spriteDone notification removes a person's body.
 */
#include "game/GameObjects.h"

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/Box2DAdapter.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameConfig.h"
#include "game/GameRandom.h"
#include "game/GameScene.h"
#include "game/IncomingMarker.h"
#include "game/MathHelper.h"
#include "game/MovingObject.h"
#include "game/MyContactListener.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

using platform::Ref;

namespace {
// increaseSpawnInterval lifts any interval below 40 to 40, so timed spawns come at most every 40
// ticks (4 s).
constexpr int kSpawnIntervalFloor = 40;

// Visits only the children that are MovingObject; other children are passed over.
template <class F> void forEachPerson(CCNode* layer, F&& f) {
    if (!layer->children()) return;
    for (CCNode* child : layer->children()->as<CCNode>())
        if (auto* person = dynamic_cast<MovingObject*>(child)) f(person);
}
} // namespace

Ref<GameObjects> GameObjects::objects() {
    auto layer = platform::make<GameObjects>();
    return layer->init() ? layer : nullptr;
}

bool GameObjects::init() {
    if (!CCNode::init()) return false;
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int i = 0; i < 2; ++i) {
        spawnInterval_ = 60;
        initSpawnLocations();
        cache->addSpriteFramesWithFile(CCFileUtils::deviceSpecificFileName("sprites.plist"));
        cache->addSpriteFramesWithFile("glow.plist");
    }
    // The world must exist before addObstacles, which puts its sensors in it.
    world_ = game::makeWorld();
    addObstacles();
    contactListener_ = std::make_unique<MyContactListener>();
    world_->SetContactListener(contactListener_.get());
    // spriteDone is received from any sender; observing_ tells the destructor that there is a
    // registration to remove.
    platform::NotificationCenter::defaultCenter().addObserver(this, SEL(GameObjects, spriteDone),
                                                              "spriteDone", nullptr);
    observing_ = true;
    schedule(SEL(GameObjects, update), 0.1f);
    return true;
}

GameObjects::~GameObjects() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The bodies point at the persons: the world goes first.
    world_.reset();
    // The world keeps only a raw pointer to the listener, so the listener goes after the world.
    contactListener_.reset();
}

void GameObjects::setMarker(IncomingMarker* marker) {
    marker_ = Ref<IncomingMarker>(marker);
}

void GameObjects::initSpawnLocations() {
    CCDirector* director = CCDirector::sharedDirector();
    const CGSize win = director->winSize();
    const float s = director->contentScaleFactor();
    const int level = ChooseLevelMenuu::getLevel();
    if (level == 4) platform::log("spawn locations of level 4");
    for (const game::SpawnPoint& spawn : game::LevelGeometry::spawnPoints(level)) {
        const game::LevelPoint p = game::LevelGeometry::spawnLocation(spawn, win.width, win.height, s);
        spawnLocations_.push_back(CGPointMake(p.x, p.y));
    }
    // This index is one that no draw can give, so the first spawn may use any point.
    lastSpawnLocationIndex_ = unsigned(spawnLocations_.size());
}

void GameObjects::addObstacles() {
    CCDirector* director = CCDirector::sharedDirector();
    const CGSize win = director->winSize();
    const int level = ChooseLevelMenuu::getLevel();
    const auto polygons = game::LevelGeometry::obstaclePolygons(level, director->contentScaleFactor());
    // Without obstacles there is no background node, and box2DCollisionTest then matches no
    // contact as an obstacle.
    if (polygons.empty()) return;
    bgSprite_ = CCSprite::node();
    bgSprite_->setPosition(CGPointMake(win.width / 2, win.height / 2));
    if (level >= 3) {
        islandSprite_ = CCSprite::node();
        islandSprite_->setPosition(bgSprite_->position());
    }
    for (const game::ObstaclePolygon& polygon : polygons) {
        // The centre is the mean of the vertices, taken about the screen centre: vertices (0,0),
        // (3,0) and (0,3) give (1,1), which is kPixelsPerPhysicsUnit right of and above the middle
        // of the screen.
        float cx = 0, cy = 0;
        for (int i = 0; i < polygon.count; ++i) {
            cx += polygon.vertices[i].x;
            cy += polygon.vertices[i].y;
        }
        const CGPoint centre{cx / float(polygon.count) * game::kPixelsPerPhysicsUnit + win.width / 2,
                             cy / float(polygon.count) * game::kPixelsPerPhysicsUnit + win.height / 2};
        platform::log("center x:%f y:%f", double(centre.x), double(centre.y));
        centerpointsuserdata_.push_back(centre);
        // The fixture's user data is the index of the centre just pushed, which box2DCollisionTest
        // reads back.
        game::addPolygonSensor(*world_, b2Vec2(11.25f, 5.0f), polygon,
                               reinterpret_cast<uintptr_t>(bgSprite_.get()),
                               centerpointsuserdata_.size() - 1);
    }
}

void GameObjects::addBoxBodyForSprite(MovingObject* person) {
    const CGPoint p = person->position();
    // The radius is 90% of half the width in units of 32 pixels: a person 64 pixels wide gets 64 ×
    // 0.9 × 0.5 / 32 = 0.9.
    const float radius = float(double(person->contentSize().width) * 0.9 * 0.5 / 32);
    game::addCircleSensor(*world_, b2Vec2(p.x / 32, p.y / 32), radius, reinterpret_cast<uintptr_t>(person));
}

void GameObjects::update(ccTime dt) {
    Ref<GameObjects> self(this); // a run's end may take the last reference elsewhere
    collisionTest();
    box2DCollisionTest(dt);
    updateObjectSpawn(dt);
}

void GameObjects::collisionTest() {
    if (!children()) return;
    Ref<CCArray> persons(children()); // a crash or panic handler does not change the list, but be safe
    const unsigned n = persons->count();
    for (unsigned i = 0; i < n; ++i) {
        auto* a = dynamic_cast<MovingObject*>(static_cast<CCNode*>(persons->objectAtIndex(i)));
        if (!a) continue;
        for (unsigned j = i + 1; j < n; ++j) {
            auto* b = dynamic_cast<MovingObject*>(static_cast<CCNode*>(persons->objectAtIndex(j)));
            if (!b) continue;
            const float ra = a->def().collisionRadius, rb = b->def().collisionRadius;
            // Warnings start under twice the summed radii, crashes under 0.8 of the sum: with both
            // radii 10 that is 40 and 16 pixels. This test never switches a warning off.
            if (MathHelper::isDistanceBetweenPointSmallerThan(a->position(), b->position(),
                                                              2 * ra + 2 * rb)) {
                a->setProximityWarningEnabled(true);
                b->setProximityWarningEnabled(true);
            }
            const bool inToiletA = a->state() == MovingObject::kInToilet;
            const bool inToiletB = b->state() == MovingObject::kInToilet;
            // Two persons can crash only when both can collide and both are in a toilet or both
            // are outside one.
            if (a->canCollide() && b->canCollide() && inToiletA == inToiletB &&
                MathHelper::isDistanceBetweenPointSmallerThan(a->position(), b->position(),
                                                              0.8f * (ra + rb))) {
                crashDetectedBetweenObject(a, b);
                // The first crash ends this tick's test: the remaining pairs and panic checks are
                // not run.
                return;
            }
        }
        // Each person's panic is checked once per tick, after its pairs with later persons; the
        // last person has no pairs but is still checked.
        if (a->updateAndCheckPanic()) panicOccuredWithObject(a);
    }
}

void GameObjects::box2DCollisionTest(ccTime dt) {
    // The step uses 10 velocity and 10 position iterations. Each body with a node is then moved to
    // that node: pixels over 32, and the node's rotation in degrees negated and turned into
    // radians.
    world_->Step(dt, 10, 10);
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        auto* sprite = reinterpret_cast<CCNode*>(game::userData(body));
        if (!sprite) continue;
        body->SetTransform(b2Vec2(sprite->position().x / 32, sprite->position().y / 32),
                           -sprite->rotation() * 0.017453292f);
    }
    const auto anchor = reinterpret_cast<uintptr_t>(bgSprite_.get());
    const auto island = reinterpret_cast<uintptr_t>(islandSprite_.get());
    const std::vector<MyContact> contacts = contactListener_->contacts();
    for (const MyContact& contact : contacts) {
        b2Body* obstacle = contact.fixtureA->GetBody();
        const uintptr_t data = game::userData(obstacle);
        // Only bodies that carry the background or island node count as obstacles, with fixture A
        // taken as the obstacle and B as the person.
        if (!data || (data != anchor && data != island)) continue;
        const size_t index = game::userData(obstacle->GetFixtureList());
        auto* person = reinterpret_cast<MovingObject*>(game::userData(contact.fixtureB->GetBody()));
        // The index is range-checked before it picks the obstacle centre that the person turns
        // away from.
        if (person && index < centerpointsuserdata_.size())
            person->turnAroundAtSpriteBorder(centerpointsuserdata_[index], bgSprite_.get());
    }
}

void GameObjects::updateObjectSpawn(ccTime) {
    const int count = children() ? int(children()->count()) : 0;
    bool spawn = GameConfig::sharedInstance()->shouldForceSpawn(count);
    // Without a forced spawn, each tick whose count is a multiple of the interval spawns while at
    // most 7 children stand: with interval 60, ticks 0, 60 and 120 spawn. An interval of 0 never
    // spawns this way.
    if (!spawn) spawn = spawnInterval_ != 0 && spawnUpdateCount_ % spawnInterval_ == 0 && count <= 7;
    if (spawn) {
        // The interval grows before the attempt, so a spawn refused in createObjectAt gets both
        // the increase and its extra 10 ticks.
        increaseSpawnInterval();
        spawnObject();
    }
    ++spawnUpdateCount_;
}

void GameObjects::increaseSpawnInterval() {
    spawnInterval_ = GameConfig::sharedInstance()->increaseSpawnInterval(spawnInterval_);
    if (spawnInterval_ <= 39) spawnInterval_ = kSpawnIntervalFloor;
}

void GameObjects::spawnObject() {
    const unsigned count = unsigned(spawnLocations_.size());
    if (count == 0) return;
    unsigned index;
    do {
        // random() × 2^-31 × count in single precision can round up to count: the last index then.
        index = unsigned(float(GameRandom::random()) * (1.0f / 2147483648.0f) * float(count));
        if (index >= count) index = count - 1;
    } while (index == lastSpawnLocationIndex_ && count > 1);
    lastSpawnLocationIndex_ = index;
    createObjectAt(spawnLocations_[index]);
}

void GameObjects::createObjectAt(CGPoint p) {
    GameConfig* config = GameConfig::sharedInstance();
    // The draw comes before the chance is asked: createHandicap may draw itself.
    float r = GameRandom::unit();
    int type;
    if (r < config->createHandicap()) {
        // Type 2 is the wheelchair user; otherwise a second draw against createMale picks type 0
        // or 1.
        type = 2;
    } else {
        r = GameRandom::unit();
        type = r < config->createMale() ? 0 : 1;
    }
    r = GameRandom::unit();
    // A panicking person has the same type plus 3, so type 5 is a panicking wheelchair user.
    if (r < config->createPanic()) type += 3;

    CCDirector* director = CCDirector::sharedDirector();
    const CGSize win = director->winSize();
    const float s = director->contentScaleFactor();
    // A wheelchair user spawning off screen starts 50 points (times the scale) past the edge: x =
    // −20 becomes −50 × s.
    if (type == 2 || type == 5) {
        if (p.x < 0) p.x = -50 * s;
        if (p.y < 0) p.y = -50 * s;
        if (p.y > win.height) p.y = win.height + 50 * s;
        if (p.x > win.width) p.x = win.width + 50 * s;
    }
    ObjectDefs* defs = ObjectDefs::sharedObjectDefs();
    // isPositionCollisionFree multiplies again: with radii 10 and 10 the spot needs 4 × (30 + 10)
    // = 160 pixels.
    if (!isPositionCollisionFree(p, 3 * defs->getObjectDefByType(type).collisionRadius)) {
        // A blocked spot makes no person and delays the next timed spawn by raising the interval
        // by 10.
        spawnInterval_ += 10;
        return;
    }
    Ref<MovingObject> person = defs->createMovingObjectOfType(type);
    if (!person) return;
    addBoxBodyForSprite(person.get());
    addChild(person.get());
    person->setSpawnLocation(p);
    person->setPosition(p);
    // moveIntoScreen gives the direction that the incoming marker shows.
    const float direction = person->moveIntoScreen();
    if (marker_) marker_->addMarkerForPosition(p, direction);
}

MovingObject* GameObjects::getObjectAtLocation(CGPoint location) const {
    MovingObject* candidate = nullptr;
    forEachPerson(const_cast<GameObjects*>(this), [&](MovingObject* person) {
        if (!MathHelper::isDistanceBetweenPointSmallerThan(person->position(), location,
                                                           person->def().touchRadius))
            return;
        // Among several persons under the touch, getClosestNode keeps the nearer of this person
        // and the best so far.
        candidate = candidate
                        ? static_cast<MovingObject*>(MathHelper::getClosestNode(person, candidate, location))
                        : person;
    });
    return candidate;
}

bool GameObjects::isPositionCollisionFree(CGPoint point, float collisionRadius) const {
    bool free = true;
    forEachPerson(const_cast<GameObjects*>(this), [&](MovingObject* person) {
        if (person->canCollide() &&
            MathHelper::isDistanceBetweenPointSmallerThan(
                person->position(), point, 4 * (collisionRadius + person->def().collisionRadius)))
            free = false;
    });
    return free;
}

void GameObjects::endRun() {
    unschedule(SEL(GameObjects, update));
    forEachPerson(this, [](MovingObject* person) {
        person->setState(MovingObject::kInactive);
        person->stopAllActions();
        person->setProximityWarningEnabled(false);
    });
}

void GameObjects::panicOccuredWithObject(MovingObject* person) {
    // endRun comes first, so no later tick runs; the scene is told only when one exists.
    endRun();
    person->setPanicOccured();
    if (GameScene* scene = GameScene::instance()) scene->onCrash();
}

void GameObjects::crashDetectedBetweenObject(MovingObject* a, MovingObject* b) {
    endRun();
    a->setCrashWarning();
    b->setCrashWarning();
    a->setPanicOccured();
    b->setPanicOccured();
    if (GameScene* scene = GameScene::instance()) scene->onCrash();
}

void GameObjects::spriteDone(platform::Notification* notification) {
    const auto object = reinterpret_cast<uintptr_t>(notification->object());
    // Only the first body whose user data is the notification's object is destroyed, and the loop
    // stops at once because that body's next link can no longer be used.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        if (game::userData(body) == object) {
            world_->DestroyBody(body);
            return;
        }
}
