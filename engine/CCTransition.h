// Scene transitions: scenes that the director runs in place of the current one for a while, animating from
// the outgoing scene (the one running when the transition was made) to the incoming one, and then hand the
// stage over to the incoming scene through the director's replaceScene.
//
// The two scenes are not children of the transition: it draws them itself, in the order inSceneOnTop
// gives, and tells them when they enter and exit (the director leaves those calls to it). Concrete
// transitions only choose the actions run on the two scenes; their last action calls finish, which resets
// both scenes and hands over on the next scheduler tick.
//
// Touches: dispatch is off from the transition's onEnter until its hand-over. A transition destroyed before
// its hand-over (aborted by another replaceScene, or dropped with the director) turns it back on, so
// input is never left off; one made and never run does not touch it.
//
// The actions a transition starts reach it through zeroing references, so nothing the action manager holds
// keeps a dropped transition alive.
//
// Units: durations in seconds, positions in pixels, angles in degrees. Main thread only.
#pragma once

#include "engine/CCIntervalAction.h"
#include "engine/CCScene.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"

// The tag of the colour layer that the fade and cross-fade transitions add to themselves.
inline constexpr int kSceneFade = static_cast<int>(0xFADEFADEu);

// The easing a transition wraps around its main action.
class CCTransitionEaseScene {
public:
    virtual ~CCTransitionEaseScene() = default;
    virtual platform::Ref<CCIntervalAction> easeActionWithAction(CCIntervalAction* action) = 0;
};

class CCTransitionScene : public CCScene {
public:
    static platform::Ref<CCTransitionScene> transitionWithDuration(ccTime duration, CCScene* scene);

    ~CCTransitionScene() override;

    // Keeps `scene` as the incoming scene and the director's running scene as the outgoing one (an empty
    // scene when none runs). Asserts a scene that is not null and not the running scene.
    virtual bool initWithDuration(ccTime duration, CCScene* scene);

    bool isTransitionScene() const override { return true; }
    bool isSceneOfTransition(const CCScene* scene) const override {
        return scene && (scene == inScene_.get() || scene == outScene_.get());
    }

    // Sets inSceneOnTop; the incoming scene is on top unless a transition says otherwise.
    virtual void sceneOrder();
    // Visits both scenes in the order inSceneOnTop gives.
    void draw() override;
    // Then the incoming scene's onEnter; touch dispatch goes off. Subclasses start their actions after it.
    void onEnter() override;
    // Then the outgoing scene's onExit and the incoming scene's onEnterTransitionDidFinish. Left before the
    // hand-over, each of the two scenes gets onExit unless it is the director's next scene, and both are
    // visible again.
    void onExit() override;
    // Then the outgoing scene's cleanup when the director asked for it at the hand-over; before the
    // hand-over each scene that is not on the director's stack is cleaned up.
    void cleanup() override;

    // The end of the animation: both scenes reset (position, scale, rotation, camera), the incoming one
    // shown and the outgoing one hidden; the hand-over follows at the next scheduler tick.
    void finish();
    // Incoming scene visible, outgoing hidden.
    void hideOutShowIn();
    // The hand-over: the director replaces the transition by the incoming scene; touch dispatch goes back
    // on and the outgoing scene is visible again.
    void setNewScene(ccTime dt);

    CCScene* inScene() const { return inScene_.get(); }
    CCScene* outScene() const { return outScene_.get(); }
    ccTime duration() const { return duration_; }
    bool inSceneOnTop() const { return inSceneOnTop_; }
    bool sendCleanupToScene() const { return sendCleanupToScene_; }

protected:
    template <class T> static platform::Ref<T> transition(ccTime duration, CCScene* scene) {
        auto transition = platform::make<T>();
        return transition->initWithDuration(duration, scene) ? transition : nullptr;
    }
    // Instant actions that call finish and hideOutShowIn on this transition while it lives.
    platform::Ref<CCFiniteTimeAction> finishAction();
    platform::Ref<CCFiniteTimeAction> hideOutShowInAction();

    bool inSceneOnTop_ = true;
    platform::Ref<CCScene> outScene_;
    platform::Ref<CCScene> inScene_;
    bool sendCleanupToScene_ = false;
    ccTime duration_ = 0;

private:
    // Whether this transition holds touch dispatch off.
    bool holdsTouches_ = false;
    // An empty scene made to go out when nothing was running.
    bool outSceneIsStandIn_ = false;
    // Whether setNewScene has asked the director for the incoming scene.
    bool handedOver_ = false;
    void releaseTouches();
};

// Transitions that flip one way or the other.
enum tOrientation : int32_t {
    kOrientationLeftOver = 0,
    kOrientationRightOver = 1,
    kOrientationUpOver = 0,
    kOrientationDownOver = 1,
};

class CCOrientedTransitionScene : public CCTransitionScene {
public:
    static platform::Ref<CCOrientedTransitionScene> transitionWithDuration(ccTime duration, CCScene* scene,
                                                                           int32_t orientation);
    using CCTransitionScene::initWithDuration;
    virtual bool initWithDuration(ccTime duration, CCScene* scene, int32_t orientation);
    int32_t orientation() const { return orientation_; }

protected:
    template <class T>
    static platform::Ref<T> transition(ccTime duration, CCScene* scene, int32_t orientation) {
        auto transition = platform::make<T>();
        return transition->initWithDuration(duration, scene, orientation) ? transition : nullptr;
    }

    // The flips' actions: the outgoing scene turns away on its camera in the first half, the incoming one
    // turns in during the second, each about the x angle given; `zoom` adds the shrink and the growth.
    void runFlip(bool swapWay, float inAngleX, float outAngleX, bool zoom);

    int32_t orientation_ = kOrientationLeftOver;
};

// Both scenes spin and shrink; the incoming one then comes back the same way.
class CCRotoZoomTransition : public CCTransitionScene {
public:
    static platform::Ref<CCRotoZoomTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    void onEnter() override;
};

// The outgoing scene shrinks and jumps away; the incoming one jumps in and grows.
class CCJumpZoomTransition : public CCTransitionScene {
public:
    static platform::Ref<CCJumpZoomTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    void onEnter() override;
};

// The incoming scene moves in from the left over the outgoing one.
class CCMoveInLTransition : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static platform::Ref<CCMoveInLTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    void onEnter() override;
    // Ease out, rate 2.
    platform::Ref<CCIntervalAction> easeActionWithAction(CCIntervalAction* action) override;
    // Places the incoming scene where it starts.
    virtual void initScenes();
};

class CCMoveInRTransition : public CCMoveInLTransition {
public:
    static platform::Ref<CCMoveInRTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    void initScenes() override;
};

class CCMoveInTTransition : public CCMoveInLTransition {
public:
    static platform::Ref<CCMoveInTTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    void initScenes() override;
};

class CCMoveInBTransition : public CCMoveInLTransition {
public:
    static platform::Ref<CCMoveInBTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    void initScenes() override;
};

// The incoming scene slides in from the left, pushing the outgoing one out.
class CCSlideInLTransition : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static platform::Ref<CCSlideInLTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    // The outgoing scene on top.
    void sceneOrder() override;
    void onEnter() override;
    platform::Ref<CCIntervalAction> easeActionWithAction(CCIntervalAction* action) override;
    virtual void initScenes();
    // The move both scenes make.
    virtual platform::Ref<CCIntervalAction> action();
};

class CCSlideInRTransition : public CCSlideInLTransition {
public:
    static platform::Ref<CCSlideInRTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    void sceneOrder() override;
    void initScenes() override;
    platform::Ref<CCIntervalAction> action() override;
};

class CCSlideInTTransition : public CCSlideInLTransition {
public:
    static platform::Ref<CCSlideInTTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    void sceneOrder() override;
    void initScenes() override;
    platform::Ref<CCIntervalAction> action() override;
};

class CCSlideInBTransition : public CCSlideInLTransition {
public:
    static platform::Ref<CCSlideInBTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    void sceneOrder() override;
    void initScenes() override;
    platform::Ref<CCIntervalAction> action() override;
};

// The outgoing scene shrinks towards the left while the incoming one grows from the right.
class CCShrinkGrowTransition : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static platform::Ref<CCShrinkGrowTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    void onEnter() override;
    platform::Ref<CCIntervalAction> easeActionWithAction(CCIntervalAction* action) override;
};

// Flips: the outgoing scene turns away on its camera in the first half, the incoming one turns in during
// the second. The orientation picks the way round.
class CCFlipXTransition : public CCOrientedTransitionScene {
public:
    static platform::Ref<CCFlipXTransition> transitionWithDuration(ccTime duration, CCScene* scene,
                                                                   int32_t orientation);
    void onEnter() override;
};

class CCFlipYTransition : public CCOrientedTransitionScene {
public:
    static platform::Ref<CCFlipYTransition> transitionWithDuration(ccTime duration, CCScene* scene,
                                                                   int32_t orientation);
    void onEnter() override;
};

class CCFlipAngularTransition : public CCOrientedTransitionScene {
public:
    static platform::Ref<CCFlipAngularTransition> transitionWithDuration(ccTime duration, CCScene* scene,
                                                                         int32_t orientation);
    void onEnter() override;
};

// The flips, with the outgoing scene shrinking to half its size and the incoming one growing from it.
class CCZoomFlipXTransition : public CCOrientedTransitionScene {
public:
    static platform::Ref<CCZoomFlipXTransition> transitionWithDuration(ccTime duration, CCScene* scene,
                                                                       int32_t orientation);
    void onEnter() override;
};

class CCZoomFlipYTransition : public CCOrientedTransitionScene {
public:
    static platform::Ref<CCZoomFlipYTransition> transitionWithDuration(ccTime duration, CCScene* scene,
                                                                       int32_t orientation);
    void onEnter() override;
};

class CCZoomFlipAngularTransition : public CCOrientedTransitionScene {
public:
    static platform::Ref<CCZoomFlipAngularTransition> transitionWithDuration(ccTime duration, CCScene* scene,
                                                                             int32_t orientation);
    void onEnter() override;
};

// Through a colour: the screen fades to the colour in the first half and from it to the incoming scene in
// the second.
class CCFadeTransition : public CCTransitionScene {
public:
    // Through black.
    static platform::Ref<CCFadeTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    static platform::Ref<CCFadeTransition> transitionWithDuration(ccTime duration, CCScene* scene,
                                                                  ccColor3B color);
    // Through black.
    bool initWithDuration(ccTime duration, CCScene* scene) override;
    bool initWithDuration(ccTime duration, CCScene* scene, ccColor3B color);

    // Alpha stays 0: the layer fades in from transparent.
    ccColor4B color() const { return color_; }

    void onEnter() override;
    // Then the colour layer goes, without cleanup.
    void onExit() override;

private:
    ccColor4B color_{};
};

// The outgoing scene fades out over the incoming one, both drawn once into render textures at the start.
class CCCrossFadeTransition : public CCTransitionScene {
public:
    static platform::Ref<CCCrossFadeTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    // Only the layer of render textures shows.
    void draw() override;
    void onEnter() override;
    // The layer goes first (without cleanup), then the common onExit.
    void onExit() override;
};

// ---- Grid transitions

// The grid effect a transition runs on one of its scenes or on itself. A transition left before its
// hand-over (another replaceScene) abandons it: the effect stops and its grid goes off, so a scene that
// comes back is not drawn through a stale grid.
class CCTransitionGridEffect {
public:
    // Runs `action` on `target` and remembers both.
    void run(CCNode* target, CCFiniteTimeAction* action);
    // Stops the effect if it still runs and switches the target's active grid off. Nothing after the
    // effect's end, which switched its grid off itself.
    void abandon();

private:
    platform::Weak<CCNode> target_;
    platform::Ref<CCAction> action_;
};

// The outgoing scene's tiles switch off one by one in a random order, the same every time, showing the
// incoming scene beneath.
class CCTurnOffTilesTransition : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static platform::Ref<CCTurnOffTilesTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    // The outgoing scene on top.
    void sceneOrder() override;
    void onEnter() override;
    // Abandons an unfinished effect, then the common onExit.
    void onExit() override;
    // The action itself.
    platform::Ref<CCIntervalAction> easeActionWithAction(CCIntervalAction* action) override;

private:
    CCTransitionGridEffect effect_;
};

// The outgoing scene splits into three columns that slide out up and down; the incoming one slides in the
// same way.
class CCSplitColsTransition : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static platform::Ref<CCSplitColsTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    void onEnter() override;
    // Abandons an unfinished effect, then the common onExit.
    void onExit() override;
    // Ease in and out, rate 3.
    platform::Ref<CCIntervalAction> easeActionWithAction(CCIntervalAction* action) override;
    // The split of the first half: three columns over half the duration.
    virtual platform::Ref<CCIntervalAction> action();

private:
    CCTransitionGridEffect effect_;
};

// As the split into columns, with three rows sliding out sideways.
class CCSplitRowsTransition : public CCSplitColsTransition {
public:
    static platform::Ref<CCSplitRowsTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    platform::Ref<CCIntervalAction> action() override;
};

// The outgoing scene's tiles shrink away from the bottom-left corner towards the top right, showing the
// incoming scene beneath. The grid has 12 rows and as many columns as keep the cells square.
class CCFadeTRTransition : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static platform::Ref<CCFadeTRTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    // The outgoing scene on top.
    void sceneOrder() override;
    void onEnter() override;
    // Abandons an unfinished effect, then the common onExit.
    void onExit() override;
    // The action itself.
    platform::Ref<CCIntervalAction> easeActionWithAction(CCIntervalAction* action) override;
    // The tiles' fade over the transition's duration.
    virtual platform::Ref<CCIntervalAction> actionWithSize(ccGridSize gridSize);

private:
    CCTransitionGridEffect effect_;
};

// Tiles shrink away from the top-right corner towards the bottom left.
class CCFadeBLTransition : public CCFadeTRTransition {
public:
    static platform::Ref<CCFadeBLTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    platform::Ref<CCIntervalAction> actionWithSize(ccGridSize gridSize) override;
};

// Rows flatten from the bottom upwards.
class CCFadeUpTransition : public CCFadeTRTransition {
public:
    static platform::Ref<CCFadeUpTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    platform::Ref<CCIntervalAction> actionWithSize(ccGridSize gridSize) override;
};

// Rows flatten from the top downwards.
class CCFadeDownTransition : public CCFadeTRTransition {
public:
    static platform::Ref<CCFadeDownTransition> transitionWithDuration(ccTime duration, CCScene* scene);
    platform::Ref<CCIntervalAction> actionWithSize(ccGridSize gridSize) override;
};
