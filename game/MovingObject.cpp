/*
 * Drives one walking person or duck through its life on the play field: entering, walking free or
 * along a drawn path, using a toilet, walking away unloaded and leaving at a window edge. Every
 * action on the object goes through the runAction override, which scales it by the play scene's
 * speed boost. moveTo records the start position, which checkBorder later compares against. Path
 * points are taken one at a time: arriving at one starts the move to the next, and an end point
 * starts the timed chain onArrivedAtTarget, onArrivedStart, onArrivedDone, onArrivedDone2. Persons
 * of types 3 to 5 also carry a panic countdown shown by a glow.
 */
#include "game/MovingObject.h"

#include <cmath>

#include "engine/CCAnimate.h"
#include "engine/CCAnimation.h"
#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCInstantAction.h"
#include "engine/CCIntervalAction.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameForeground.h"
#include "game/GameHUD.h"
#include "game/GameScene.h"
#include "game/GameSounds.h"
#include "game/TargetObjects.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"

using platform::Ref;

namespace {

// A target this far off keeps a move going until another move replaces it or a border check
// reacts.
constexpr float kFarAway = 2000;

float speedBoost() {
    GameScene* scene = GameScene::instance();
    // Without a play scene nothing is fast-forwarded; 0 would freeze every action.
    return scene ? scene->speedBoost() : 1.0f;
}

// Degrees counter-clockwise from +x, in (0, 360].
float directionFrom(CGPoint from, CGPoint to) {
    // Example: towards (1, 0) atan2 gives 0, which becomes 360; towards (−1, 0) it gives 180.
    float angle = float(std::atan2(double(to.y - from.y), double(to.x - from.x)) * 180.0 / M_PI);
    if (angle <= 0) angle += 360;
    return angle;
}

CGPoint pointInDirection(CGPoint from, float degrees, float distance) {
    const double rad = degrees * M_PI / 180.0;
    return CGPointMake(from.x + float(std::cos(rad) * distance), from.y + float(std::sin(rad) * distance));
}

// The frames 0 ... count - 1 of a name format with one %d that the frame cache holds.
Ref<CCArray> frames(const char* format, int count) {
    // Names the cache lacks are skipped, so the list can be shorter than count, or empty.
    Ref<CCArray> list = CCArray::array();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int i = 0; i < count; ++i)
        if (CCSpriteFrame* frame = cache->spriteFrameByName(platform::format(format, i)))
            list->addObject(frame);
    return list;
}

Ref<CCArray> glowFrames() {
    Ref<CCArray> list = CCArray::array();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int i = 0; i < 18; ++i)
        if (CCSpriteFrame* frame =
                cache->spriteFrameByName(platform::format("2020_glow%d.png", i < 9 ? i : 17 - i)))
            list->addObject(frame);
    return list;
}

// An animation of no frames would loop without time passing: it is not run.
Ref<CCAction> animationAction(const std::string& name, float delay, CCArray* list, bool forever) {
    if (list->count() == 0) return nullptr;
    Ref<CCAnimation> animation = CCAnimation::animationWithName(name, delay, list);
    // The animation is built without restoring the original frame, so a one-shot walk ends on its
    // last frame.
    Ref<CCAnimate> animate = CCAnimate::actionWithAnimation(animation.get(), false);
    if (!forever) return animate;
    return CCRepeatForever::actionWithAction(animate.get());
}

TargetObjects* toilets() {
    GameScene* scene = GameScene::instance();
    // Null without a play scene; callers log an unknown target or skip the toilet test.
    return scene ? scene->targetObjects() : nullptr;
}

} // namespace

Ref<MovingObject> MovingObject::movingObjectWithDef(const ObjectDef& def) {
    auto object = platform::make<MovingObject>();
    return object->initMovingObjectWithDef(def) ? object : nullptr;
}

bool MovingObject::initMovingObjectWithDef(const ObjectDef& def) {
    // hitting_ is cleared before the base init, which can fail. panic_ of −1 means no countdown.
    hitting_ = false;
    if (!CCSprite::init()) return false;
    def_ = def;
    state_ = kEntering;
    unloaded_ = false;
    panic_ = -1;
    userTag_ = 0;

    // Types above 5 skip this; others get their walking batch as a first child and the node's own
    // texture turned invisible through opacity 0.
    runLoadedAnimation();
    // Only types 3 to 5 get a countdown; every other type keeps −1, so updateAndCheckPanic always
    // returns false for them.
    if (def_.type >= 3 && def_.type <= 5) panic_ = def_.panic;

    if (!def_.imageFileName.empty()) {
        if (Ref<CCSprite> image = CCSprite::spriteWithSpriteFrameName(def_.imageFileName))
            addChild(image.get(), 0);
    }
    if (!def_.proximityWarningFileName.empty()) {
        // The warning sits at z −1 under the image, is enlarged and translucent, and stays hidden
        // until setProximityWarningEnabled or setCrashWarning shows it.
        if (Ref<CCSprite> warning = CCSprite::spriteWithSpriteFrameName(def_.proximityWarningFileName)) {
            warning->setVisible(false);
            warning->setOpacity(144);
            warning->setScale(1.8f);
            warning->setPosition(CGPointMake(contentSize().width / 2, contentSize().height / 2));
            addChild(warning.get(), -1, kProximityWarningTag);
            proximityWarning_ = warning.get();
        }
    }
    if (panic_ > 0) {
        // The glow only exists for a positive countdown and sits at z −2, below everything else.
        if (Ref<CCSpriteBatchNode> glow = CCSpriteBatchNode::batchNodeWithFile("glow.png")) {
            panicSprite_ = CCSprite::spriteWithBatchNode(glow.get(), CGRectZero);
            panicSprite_->setPosition(CGPointMake(contentSize().width / 2, contentSize().height / 2));
            glow->addChild(panicSprite_.get());
            addChild(glow.get(), -2);
            runGlow(0.035f);
        }
    }
    // update then runs on every frame for path reporting and border checks.
    scheduleUpdate();
    return true;
}

MovingObject::~MovingObject() = default;

CCAction* MovingObject::runAction(CCAction* action) {
    if (!action) return nullptr;
    // Each action is wrapped in a speed action at the boost in effect when it starts; the glow
    // runs on panicSprite_ directly and is not scaled by this. Example: at boost 2, a one-second
    // move takes half a second.
    return CCNode::runAction(CCSpeed::actionWithAction(action, speedBoost()).get());
}

void MovingObject::runGlow(float delay) {
    if (!panicSprite_) return;
    Ref<CCArray> list = glowFrames();
    if (Ref<CCAction> glow = animationAction("panic", delay, list.get(), true))
        panicSprite_->runAction(glow.get());
}

void MovingObject::runWalkAnimation(bool unloaded, bool repeat) {
    Ref<CCSpriteBatchNode> batch =
        CCSpriteBatchNode::batchNodeWithFile(CCFileUtils::deviceSpecificFileName("sprites.png"));
    if (!batch) return;
    Ref<CCSprite> sprite = CCSprite::spriteWithBatchNode(batch.get(), CGRectZero);
    sprite->setPosition(CGPointMake(contentSize().width / 2, contentSize().height / 2));
    batch->addChild(sprite.get());
    addChild(batch.get(), 0);
    animationSprite_ = sprite.get();

    // type % 3 picks the art, so types 3, 4 and 5 walk as guy, girl and wheelchair.
    const int kind = def_.type % 3;
    static const char* const kLoaded[] = {"2020_guy%d.png", "2020_girl%d.png", "2020_wc%d.png"};
    static const char* const kUnloaded[] = {"2020_guy%d_gray.png", "2020_girl%d_gray.png",
                                            "2020_wc%d_gray.png"};
    // Wheelchair persons use 6 frames at 0.22 s; the others use 16 loaded or 14 unloaded frames at
    // 0.034 s. For example, one loaded girl cycle lasts 16 × 0.034 = 0.544 s.
    const int count = kind == 2 ? 6 : unloaded ? 14 : 16;
    const float delay = kind == 2 ? 0.22f : 0.034f;
    Ref<CCArray> list = frames(unloaded ? kUnloaded[kind] : kLoaded[kind], count);
    if (Ref<CCAction> walk = animationAction("walk", delay, list.get(), repeat))
        sprite->runAction(walk.get());
}

void MovingObject::runLoadedAnimation() {
    if (def_.type > 5) return; // ducks do not walk
    runWalkAnimation(false, true);
    setOpacity(0);
}

void MovingObject::runUnloadedAnimationWithRepeat(bool repeat) {
    if (def_.type > 5) return;
    // The warning is held and detached without cleanup, so it survives the child purge with its
    // scheduling intact and is put back at the same z and tag. The image and glow are not put
    // back.
    Ref<CCNode> warning(getChildByTag(kProximityWarningTag));
    if (warning) removeChild(warning.get(), false);
    removeAllChildrenWithCleanup(true);
    // The old batch is gone with the other children, so the pointer is cleared before the new walk
    // sets it.
    animationSprite_ = nullptr;
    runWalkAnimation(true, repeat);
    if (warning) addChild(warning.get(), -1, kProximityWarningTag);
    setOpacity(0);
}

void MovingObject::update(ccTime) {
    // On a path the path gets the current position each frame; entering and free persons are
    // checked against the edges. Toilet, unloaded, inactive and gone objects do nothing here.
    switch (state_) {
    case kOnPath:
        if (path_) path_->setObjectPosition(position());
        break;
    case kEntering:
    case kFree:
        checkBorder();
        break;
    default:
        break;
    }
}

void MovingObject::checkBorder() {
    // The band is half the collision radius wide. A reaction needs the object strictly past the
    // band and moving outward compared with prevPosition_; x edges are tested before y, so at a
    // corner only the x edge is handled in that frame.
    const float r = def_.collisionRadius / 2;
    const CGSize win = CCDirector::sharedDirector()->winSize();
    const CGPoint p = position(), q = prevPosition_;
    if (p.x <= r || p.x >= win.width - r) {
        if ((p.x < r && p.x < q.x) || (p.x > win.width - r && p.x > q.x)) {
            if (unloaded_)
                onArrivedAtBorder();
            else
                moveInDirectionOfLocation(CGPointMake(q.x, 2 * p.y - q.y));
        }
        // An entering object becomes free as soon as it is found strictly past the band.
        if ((p.x < r || p.x > win.width - r) && state_ == kEntering) state_ = kFree;
    } else if (p.y <= r || p.y >= win.height - r) {
        if ((p.y < r && p.y < q.y) || (p.y > win.height - r && p.y > q.y)) {
            if (unloaded_)
                onArrivedAtBorder();
            else
                moveInDirectionOfLocation(CGPointMake(2 * p.x - q.x, q.y));
        }
        if ((p.y < r || p.y > win.height - r) && state_ == kEntering) state_ = kFree;
    }
}

// ---- Movement

void MovingObject::moveTo(CGPoint point) {
    moveTo(point, nullptr, platform::Selector<>());
}

void MovingObject::moveTo(CGPoint point, platform::Object* target, const platform::Selector<>& selector) {
    const CGPoint p = position();
    const float distance = std::hypot(point.x - p.x, point.y - p.y);
    // A speed that is not positive gives a zero duration, so the object jumps to the point.
    const float duration = def_.speed > 0 ? distance / def_.speed : 0;
    // On a path, stopping every action first keeps the previous move and its arrival callback from
    // also firing.
    if (isFollowingPath()) stopAllActions();
    Ref<CCMoveTo> move = CCMoveTo::actionWithDuration(duration, point);
    if (target)
        runAction(
            CCSequence::actionOne(move.get(), CCCallFunc::actionWithTarget(target, selector).get()).get());
    else
        runAction(move.get());
    // The node's rotation turns clockwise while directions count counter-clockwise, hence the
    // negation. Example: image orientation 0, heading up (90), gives a rotation of −90.
    runAction(CCRotateTo::actionWithDuration(def_.rotationSpeed,
                                             -(float(def_.imageOrientation) + directionFrom(p, point)))
                  .get());
    // prevPosition_ is the start of this move; checkBorder compares against it to see which way
    // the object is heading.
    prevPosition_ = p;
}

void MovingObject::moveInDirectionOfLocation(CGPoint location) {
    // The target lies far past location along the same line, so the object keeps walking that way.
    moveTo(pointInDirection(position(), directionFrom(position(), location), kFarAway));
}

void MovingObject::moveToScreenBorder(float angle) {
    moveTo(pointInDirection(position(), angle, kFarAway));
}

float MovingObject::moveIntoScreen() {
    const CGSize win = CCDirector::sharedDirector()->winSize();
    const float angle = directionFrom(position(), CGPointMake(win.width / 2, win.height / 2));
    moveToScreenBorder(angle);
    // The returned angle is the heading towards the window centre that was just set.
    return angle;
}

void MovingObject::continueMovingInSameDirection() {
    const CGPoint p = position();
    moveTo(CGPointMake(kFarAway * (p.x - prevPosition_.x), kFarAway * (p.y - prevPosition_.y)));
}

void MovingObject::moveToNextPathPoint() {
    // Each arrival calls onArrivedAtPathPoint, which continues the chain; an empty path leaves the
    // object as it is.
    if (!path_ || path_->getNumPoints() == 0) return;
    moveTo(path_->getFirstPathPoint().location, this, SEL(MovingObject, onArrivedAtPathPoint));
}

// ---- Path following

void MovingObject::startPathFollow(Path* path) {
    // An object that has unloaded and is standing still gets its walk back: looping unloaded
    // frames, or loaded frames if it has not unloaded.
    if (state_ == kUnloaded) {
        if (unloaded_)
            runUnloadedAnimationWithRepeat(true);
        else
            runLoadedAnimation();
    }
    // Any earlier path is removed first, which also sets the state to free before it is set to
    // on-path.
    stopPathFollow();
    path_ = Ref<Path>(path);
    state_ = kOnPath;
}

void MovingObject::onPathPointAdded() {
    // Only the first point starts moving; later points are picked up when the point before them is
    // reached. A path emptied while the user is still drawing restarts here when its next point
    // makes the count 1.
    if (path_ && path_->getNumPoints() == 1) moveToNextPathPoint();
}

void MovingObject::onArrivedAtPathPoint() {
    if (!path_) return;
    Ref<Path> path(path_); // onArrivedAtTarget may not drop it, but stopPathFollow below does
    // An end point counts as arrival only for a loaded person not already in a toilet; otherwise
    // the point is simply dropped.
    if (path->getNumPoints() > 0) {
        if (path->getFirstPathPoint().end && !unloaded_ && state_ != kInToilet) {
            onArrivedAtTarget();
            path->removeAllPoints();
            return;
        }
        path->removeFirstPoint();
    }
    if (path->getNumPoints() > 0) {
        moveToNextPathPoint();
    } else if (!path->isUserStillDrawingThisPath()) {
        stopPathFollow();
        continueMovingInSameDirection();
    }
}

void MovingObject::stopPathFollow() {
    if (path_) {
        // path_ is emptied before removePath runs; the local reference keeps the path alive for
        // the call.
        Ref<Path> path = std::move(path_);
        path->removePath();
    }
    state_ = kFree;
}

void MovingObject::flushPathFollow() {
    // Unlike stopPathFollow, path_ stays set here.
    if (path_) path_->removePath();
    state_ = kFree;
}

void MovingObject::turnAroundAtSpriteBorder(CGPoint centre, CCSprite*) {
    if (state_ != kFree && state_ != kOnPath) return;
    // A path that holds no point has no last point to test: the person turns.
    if (path_ && path_->getNumPoints() > 0) {
        TargetObjects* targets = toilets();
        if (targets && targets->isPointAtTarget(path_->getLastPointLocation(), 0)) return;
    }
    const CGPoint p = position();
    if (ChooseLevelMenuu::getLevel() >= 3) {
        // From level 3 the person heads away from the obstacle's centre. Example: p = (100, 100),
        // centre = (90, 100) gives (150, 100), straight along +x.
        moveInDirectionOfLocation(CGPointMake(p.x + 5 * (p.x - centre.x), p.y + 5 * (p.y - centre.y)));
    } else {
        const CGSize win = CCDirector::sharedDirector()->winSize();
        moveInDirectionOfLocation(CGPointMake(win.width / 2, win.height / 2));
    }
    flushPathFollow();
}

// ---- Panic, warnings, states

bool MovingObject::updateAndCheckPanic() {
    // Returns true on every call once the countdown has reached 0. Example: at 1, the call
    // decrements to 0 and returns false; the next call returns true.
    if (panic_ == 0) return true;
    if (panic_ < 0) return false;
    --panic_;
    // At boost 2 a second step is taken only while the count stays positive, so it never drops
    // below 0.
    if (speedBoost() == 2.0f && panic_ > 0) --panic_;
    // Two values are checked so a two-step decrement still lands on one of them; at one step per
    // call both match, on consecutive calls.
    if (panic_ == 24 || panic_ == 25) {
        GameSounds::playHurryEffectForObjectType(def_.type);
        if (panicSprite_) {
            panicSprite_->stopAllActions();
            runGlow(0.015f);
        }
    }
    return false;
}

void MovingObject::setProximityWarningEnabled(bool enabled) {
    if (state_ == kInactive || !proximityWarning_) return;
    const auto timeOut = SEL(MovingObject, onProximityWarningTimeOut);
    // The sound plays only when the warning is currently hidden and the object is onscreen.
    if (!proximityWarning_->visible() && isOnscreen()) GameSounds::proximitySoundForObjectType(def_.type);
    if (enabled) {
        unschedule(timeOut);
        // Each enabling call restarts a 0.2 s timer, so the warning hides 0.2 s after the last
        // call that enabled it.
        schedule(timeOut, 0.2f);
    }
    proximityWarning_->setVisible(enabled);
}

void MovingObject::setCrashWarning() {
    if (!proximityWarning_) return;
    const auto timeOut = SEL(MovingObject, onProximityWarningTimeOut);
    // Unlike the proximity warning, this ignores the state, plays no sound and keeps the warning
    // shown for 4 s.
    unschedule(timeOut);
    schedule(timeOut, 4.0f);
    proximityWarning_->setVisible(true);
}

void MovingObject::onProximityWarningTimeOut(ccTime) {
    // The timeout unschedules itself, so it fires only once per scheduling.
    unschedule(SEL(MovingObject, onProximityWarningTimeOut));
    if (proximityWarning_) proximityWarning_->setVisible(false);
}

bool MovingObject::isOnscreen() const {
    // winSize is already in pixels, as the position is.
    const CGSize win = CCDirector::sharedDirector()->winSize();
    const CGPoint p = position();
    // The test is strict, so an object exactly on an edge counts as offscreen.
    return p.x > 0 && p.x < win.width && p.y > 0 && p.y < win.height;
}

void MovingObject::setPanicOccured() {
    if (panicSprite_) {
        panicSprite_->stopAllActions();
        panicSprite_->setVisible(false);
    }
    // Only a loaded person leaves a mark at its position, and only when a play scene exists.
    if (!unloaded_)
        if (GameScene* scene = GameScene::instance()) scene->showPooOrPeeAt(position());
}

void MovingObject::setState(int state) {
    state_ = state;
    // Becoming inactive stops the walk and glow animations; setStateInactive changes the state
    // without stopping them.
    if (state == kInactive) {
        if (animationSprite_) animationSprite_->stopAllActions();
        if (panicSprite_) panicSprite_->stopAllActions();
    }
}

void MovingObject::setStateInactive() {
    state_ = kInactive;
}

void MovingObject::onTouch() {
    hitting_ = false;
    // Types 6 and 7 quack; any other type makes a touch sound only when canFollowPath holds.
    if (def_.type == 6 || def_.type == 7)
        GameSounds::playEffect("sfx_quack.mp3");
    else if (canFollowPath())
        GameSounds::playEffect("sfx_touchperson.wav");
}

// ---- The toilet

void MovingObject::onArrivedAtTarget() {
    setState(kInToilet);
    // The occupied dial belongs to the play scene's foreground, which shows it when there is one.
    if (GameScene* scene = GameScene::instance())
        if (GameForeground* foreground = scene->foreground())
            foreground->startDialAnimationNearPosition(position(), def_.unloadSpeed + 1.5f);
    // At boost 1, with unloadSpeed 2: the sound starts at 0.61 s and onArrivedDone runs at 2.61 s,
    // while the dial runs for 3.5 s.
    runAction(
        CCSequence::actions({CCDelayTime::actionWithDuration(0.61f).get(),
                             CCCallFunc::actionWithTarget(this, SEL(MovingObject, onArrivedStart)).get(),
                             CCDelayTime::actionWithDuration(def_.unloadSpeed).get(),
                             CCCallFunc::actionWithTarget(this, SEL(MovingObject, onArrivedDone)).get()})
            .get());
    if (animationSprite_) animationSprite_->stopAllActions();
    // The countdown is switched off, so a person who reaches a toilet never panics afterwards.
    panic_ = -1;
    if (panicSprite_) {
        panicSprite_->setVisible(false);
        panicSprite_->stopAllActions();
    }
    GameHUD::increaseScore();
}

void MovingObject::onArrivedStart() {
    arrivedEffectId_ = GameSounds::playFartPeeEffectForObjectType(def_.type);
}

bool MovingObject::exitAngle(int level, int number, float y, float* angle) {
    static const float kAngles[5][4] = {
        {0, 0, 0, 0}, {160, 220, 0, 0}, {120, 210, 30, 320}, {200, -20, 20, 0}, {90, 260, 0, 0}};
    static const int kCounts[5] = {0, 3, 4, 3, 2};
    // Level 1 decides by height: a toilet in the lower half of the window gives 30 degrees,
    // otherwise 220.
    if (level == 1) {
        *angle = y < CCDirector::sharedDirector()->winSize().height / 2 ? 30 : 220;
        return true;
    }
    // Other levels look up the toilet's number, from 1 up to the level's count; level 3, number 2,
    // gives 210. Out-of-range input returns false, and the person exits without turning.
    if (level < 2 || level > 5 || number < 1 || number > kCounts[level - 1]) return false;
    *angle = kAngles[level - 1][number - 1];
    return true;
}

void MovingObject::onArrivedDone() {
    GameSounds::stopEffect(arrivedEffectId_);
    TargetObjects* targets = toilets();
    // The toilet is found at the person's own position.
    TargetObject* toilet = targets ? targets->targetCloseToPoint(position(), position(), 0) : nullptr;
    if (!toilet) platform::log("unknown target");
    float angle = 0;
    const bool turns =
        toilet && exitAngle(ChooseLevelMenuu::getLevel(), toilet->tagtag(), position().y, &angle);
    // The unloaded walk replaces the children before the turn. The state is set before
    // onArrivedDone2, which either runs right away or after the rotation.
    runUnloadedAnimationWithRepeat(false);
    if (turns)
        runAction(
            CCSequence::actionOne(CCRotateTo::actionWithDuration(def_.rotationSpeed, angle).get(),
                                  CCCallFunc::actionWithTarget(this, SEL(MovingObject, onArrivedDone2)).get())
                .get());
    unloaded_ = true;
    state_ = kUnloaded;
    if (!turns) onArrivedDone2();
}

void MovingObject::onArrivedDone2() {
    GameSounds::playEffect("enteringportopotty.mp3");
    TargetObjects* targets = toilets();
    if (!targets || !targets->targetCloseToPoint(position(), position(), 0)) platform::log("unknown target");
    runUnloadedAnimationWithRepeat(false);
    // The node's rotation is clockwise from up, so the step is (sin, cos). Example: rotation 90
    // moves step pixels to the right; rotation 0 moves straight up.
    const double a = rotation() * M_PI / 180.0;
    const float step = 25 * CCDirector::sharedDirector()->contentScaleFactor();
    // After the half-second step out, every action stops, and the person stands until a new path
    // restarts it through startPathFollow.
    runAction(CCSequence::actionOne(CCMoveBy::actionWithDuration(0.5f, CGPointMake(float(std::sin(a)) * step,
                                                                                   float(std::cos(a)) * step))
                                        .get(),
                                    CCCallFunc::actionWithTarget(this, SEL(CCNode, stopAllActions)).get())
                  .get());
}

// ---- Leaving

void MovingObject::onArrivedAtBorder() {
    // Once inactive, update no longer checks the borders. The 2 s wait is also scaled by the speed
    // boost.
    state_ = kInactive;
    runAction(CCSequence::actionOne(
                  CCDelayTime::actionWithDuration(2.0f).get(),
                  CCCallFunc::actionWithTarget(this, SEL(MovingObject, onArrivedAtBorderDone)).get())
                  .get());
}

void MovingObject::onArrivedAtBorderDone() {
    // The local reference keeps the object alive while removal drops the parent's hold, so the
    // rest of this call does not run on a freed object.
    Ref<MovingObject> self(this);
    // Observers are told before removal, while the object is still in the scene.
    platform::NotificationCenter::defaultCenter().postNotificationName("spriteDone", this);
    state_ = kGone;
    removeFromParentAndCleanup(true);
}
