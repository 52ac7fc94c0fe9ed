// One walking figure of the play scene: a person (types 0-5) or a level-4 duck (6, 7). It walks into the
// park, follows the path the player draws, counts down its panic, shows proximity and crash warnings, and
// on reaching a toilet of its kind scores one load, stays inside, comes out grey and waits to be led out.
//
// Positions are pixels of the GL surface; directions degrees counter-clockwise from +x in (0, 360]; node
// rotations degrees clockwise. Every action run on a person runs at the play scene's speed boost as it was
// when the action started. The person holds its path (the path is a child of the path layer) and its glow
// sprite. Main thread only.
#pragma once

#include "engine/CCAction.h"
#include "game/Path.h"
#include "game/defobject.h"

class CCSpriteBatchNode;

class MovingObject : public defobject {
public:
    enum State {
        kEntering = 0,
        kFree = 1,
        kOnPath = 2,
        kInactive = 3,
        kInToilet = 4,
        kUnloaded = 5,
        kGone = 6
    };
    static constexpr int kProximityWarningTag = 10;

    static platform::Ref<MovingObject> movingObjectWithDef(const ObjectDef& def);
    bool initMovingObjectWithDef(const ObjectDef& def);
    ~MovingObject() override;

    // Wraps the action in a CCSpeed at the current speed boost (1 without a play scene).
    CCAction* runAction(CCAction* action);

    void update(ccTime dt) override;

    // ---- Path following (the path layer).
    void startPathFollow(Path* path);
    void onPathPointAdded();
    // Drops the path (off the scene, released); state 1.
    void stopPathFollow();
    // Takes the path off the scene but keeps it; state 1.
    void flushPathFollow();
    Path* path() const { return path_.get(); }

    // ---- Movement.
    void moveTo(CGPoint point);
    void moveTo(CGPoint point, platform::Object* target, const platform::Selector<>& selector);
    void moveInDirectionOfLocation(CGPoint location);
    // Walks to the point 2000 away in that direction (degrees).
    void moveToScreenBorder(float angle);
    // Walks towards the window centre; answers that direction.
    float moveIntoScreen();
    void continueMovingInSameDirection();
    void moveToNextPathPoint();

    // ---- The objects layer and the collision test.
    // True when the panic has run out.
    bool updateAndCheckPanic();
    void setProximityWarningEnabled(bool enabled);
    void setCrashWarning();
    void setPanicOccured();
    void setState(int state);
    void setStateInactive();
    // An obstacle polygon with centre `centre` touches the person.
    void turnAroundAtSpriteBorder(CGPoint centre, CCSprite* sprite);

    void onTouch() override;

    // ---- Steps of the arrival and exit sequences.
    void onArrivedAtPathPoint();
    void onArrivedAtTarget();
    void onArrivedStart();
    void onArrivedDone();
    void onArrivedDone2();
    void onArrivedAtBorder();
    void onArrivedAtBorderDone();
    void onProximityWarningTimeOut(ccTime dt);
    bool isOnscreen() const;
    void runLoadedAnimation();
    void runUnloadedAnimationWithRepeat(bool repeat);

    bool canFollowPath() const { return state_ == kFree || state_ == kOnPath || state_ == kUnloaded; }
    bool canCollide() const { return state_ != kEntering && state_ != kInactive; }
    bool canShowProximityWarning() const { return state_ != kInactive; }
    bool isFollowingPath() const { return state_ == kOnPath; }

    int state() const { return state_; }
    int panic() const { return panic_; }
    bool unloaded() const { return unloaded_; }
    CCSprite* proximityWarning() const { return proximityWarning_; }
    CCSprite* animationSprite() const { return animationSprite_; }
    CCSprite* panicSprite() const { return panicSprite_.get(); }
    int userTag() const { return userTag_; }
    void setUserTag(int tag) { userTag_ = tag; }
    CGPoint spawnLocation() const { return spawnLocation_; }
    void setSpawnLocation(CGPoint location) { spawnLocation_ = location; }
    CGPoint prevPosition() const { return prevPosition_; }

    // The angle a person leaving toilet `number` of `level` turns to, at height `y` (pixels); false when
    // none applies.
    static bool exitAngle(int level, int number, float y, float* angle);

private:
    void runWalkAnimation(bool unloaded, bool repeat);
    void runGlow(float delay);
    void checkBorder();

    platform::Ref<Path> path_;
    CCSprite* proximityWarning_ = nullptr;
    CCSprite* animationSprite_ = nullptr;
    platform::Ref<CCSprite> panicSprite_;
    CGPoint spawnLocation_{};
    CGPoint prevPosition_{};
    int state_ = kEntering;
    int userTag_ = 0;
    bool unloaded_ = false;
    int panic_ = -1;
    uint32_t arrivedEffectId_ = 0;
    bool hitting_ = false;
};
