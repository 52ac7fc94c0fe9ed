/*
 * Scene transitions. A CCTransitionScene holds the incoming scene and the scene that was running
 * when it was made, draws both in an order set by sceneOrder, and each subclass's onEnter runs
 * actions on them that end in finishAction. finish resets both scenes and schedules setNewScene,
 * which gives the incoming scene to the director through replaceScene and lets touch input back
 * on. From onEnter until that hand-over, or until the transition is destroyed, touch dispatch is
 * held off through a count shared by all transitions. Grid-based transitions run their effect
 * through CCTransitionGridEffect, so that leaving early stops it.
 */
#include "engine/CCTransition.h"

#include <algorithm>
#include <initializer_list>

#include "engine/CCCameraAction.h"
#include "engine/CCDirector.h"
#include "engine/CCEaseAction.h"
#include "engine/CCGridAction.h"
#include "engine/CCInstantAction.h"
#include "engine/CCLayer.h"
#include "engine/CCRenderTexture.h"
#include "engine/CCTiledGridEffects.h"
#include "engine/CCTouchDispatcher.h"
#include "platform/foundation/Exception.h"

using platform::Ref;

namespace {

// Transitions that hold touch dispatch off; the last one to let go turns it back on. A count rather than a
// flag, so a transition released late cannot turn input on under another that is running.
int gTransitionsHoldingTouches = 0;

// The raw pointers come from temporary Refs in the caller's statement, which live until that
// statement ends, so every action is alive while the sequence is built.
Ref<CCFiniteTimeAction> sequence(std::initializer_list<CCFiniteTimeAction*> actions) {
    return CCSequence::actions(actions);
}

Ref<CCFiniteTimeAction> spawn(std::initializer_list<CCFiniteTimeAction*> actions) {
    return CCSpawn::actions(actions);
}

CGSize winSize() {
    return CCDirector::sharedDirector()->winSize();
}

// Position (0, 0), scale 1, rotation 0 and the camera at rest.
void resetScene(CCScene* scene) {
    scene->setPosition(CGPointZero);
    scene->setScale(1);
    scene->setRotation(0);
    scene->camera()->restore();
}

} // namespace

// ---- CCTransitionScene

Ref<CCTransitionScene> CCTransitionScene::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCTransitionScene>(duration, scene);
}

// A transition dropped before its hand-over still gives back its hold on touch dispatch, so input
// is not left off.
CCTransitionScene::~CCTransitionScene() {
    releaseTouches();
}

bool CCTransitionScene::initWithDuration(ccTime duration, CCScene* scene) {
    PLATFORM_ASSERT(scene != nullptr, "Argument scene must be non-nil");
    if (!CCScene::init()) return false;
    duration_ = duration;
    inScene_.reset(scene);
    outScene_.reset(CCDirector::sharedDirector()->runningScene());
    PLATFORM_ASSERT(outScene_ != inScene_, "Incoming scene must be different from the outgoing scene");
    if (!outScene_) {
        // Nothing runs yet: an empty scene goes out, so every transition has two scenes to move.
        outScene_ = CCScene::node();
        outSceneIsStandIn_ = true;
    }
    // Called after construction, so a subclass's sceneOrder override takes effect.
    sceneOrder();
    return true;
}

// Default: the incoming scene is drawn over the outgoing one.
void CCTransitionScene::sceneOrder() {
    inSceneOnTop_ = true;
}

void CCTransitionScene::draw() {
    // The scene visited second is drawn over the first, so inSceneOnTop_ true draws the outgoing
    // scene first.
    CCScene* first = inSceneOnTop_ ? outScene_.get() : inScene_.get();
    CCScene* second = inSceneOnTop_ ? inScene_.get() : outScene_.get();
    if (first) first->visit();
    if (second) second->visit();
}

void CCTransitionScene::onEnter() {
    CCScene::onEnter();
    // A real outgoing scene is already running; the stand-in must run for its actions to play.
    if (outSceneIsStandIn_) outScene_->onEnter();
    inScene_->onEnter();
    // holdsTouches_ makes a second onEnter count only once. Example: two transitions entered give
    // a count of 2; the first to release leaves 1, and dispatch stays off.
    if (!holdsTouches_) {
        holdsTouches_ = true;
        ++gTransitionsHoldingTouches;
        CCTouchDispatcher::sharedDispatcher()->setDispatchEvents(false);
    }
}

void CCTransitionScene::onExit() {
    CCScene::onExit();
    // The scene the director runs next is not told to enter again, so it stays on the stage: the incoming
    // one after the hand-over, or the outgoing one when the transition is popped off it. Any other scene
    // leaves with the transition (its layers stop taking touches and its actions stop).
    CCScene* next = CCDirector::sharedDirector()->nextScene();
    // Example: after the hand-over, next is the incoming scene, so the outgoing scene exits and
    // the incoming one only gets onEnterTransitionDidFinish.
    if (outScene_ != next) outScene_->onExit();
    if (inScene_ == next)
        inScene_->onEnterTransitionDidFinish();
    else
        inScene_->onExit();
    if (!handedOver_) {
        // Left half-way: neither scene stays hidden by the animation, as after a hand-over.
        outScene_->setVisible(true);
        inScene_->setVisible(true);
    }
}

void CCTransitionScene::cleanup() {
    CCScene::cleanup();
    if (!handedOver_) {
        // Replaced before the hand-over: the scenes that leave with the transition are cleaned up, but not
        // one the director goes back to (the transition popped off the outgoing scene).
        const auto& stack = CCDirector::sharedDirector()->scenesStack();
        for (CCScene* scene : {outScene_.get(), inScene_.get()})
            if (std::none_of(stack.begin(), stack.end(),
                             [&](const Ref<CCScene>& s) { return s.get() == scene; }))
                scene->cleanup();
        return;
    }
    // After a hand-over only the outgoing scene can need cleanup, and only if the director asked
    // for it when setNewScene ran.
    if (sendCleanupToScene_) outScene_->cleanup();
}

void CCTransitionScene::finish() {
    // Both scenes lose the transition's position, scale, rotation and camera changes, so they look
    // normal when shown again; the outgoing one stays hidden until setNewScene.
    inScene_->setVisible(true);
    resetScene(inScene_.get());
    outScene_->setVisible(false);
    resetScene(outScene_.get());
    // A zero-interval schedule runs setNewScene on the scheduler's next pass rather than inside
    // the action that called finish.
    schedule(SEL(CCTransitionScene, setNewScene), 0);
}

void CCTransitionScene::hideOutShowIn() {
    inScene_->setVisible(true);
    outScene_->setVisible(false);
}

void CCTransitionScene::setNewScene(ccTime) {
    // Unscheduled first, so the hand-over happens once.
    unschedule(SEL(CCTransitionScene, setNewScene));
    CCDirector* director = CCDirector::sharedDirector();
    // Read before replaceScene and kept for cleanup.
    sendCleanupToScene_ = director->sendCleanupToScene();
    // Set before replaceScene, so that onExit and cleanup take the handed-over path whenever the
    // replacement calls them.
    handedOver_ = true;
    director->replaceScene(inScene_.get());
    releaseTouches();
    // finish hid the outgoing scene; it is made visible again for whoever shows it next, such as a
    // director going back to it.
    outScene_->setVisible(true);
}

void CCTransitionScene::releaseTouches() {
    // Only a transition still holding touches lowers the count, and only the drop to zero turns
    // dispatch back on, so extra calls do nothing.
    if (!holdsTouches_) return;
    holdsTouches_ = false;
    if (--gTransitionsHoldingTouches == 0) CCTouchDispatcher::sharedDispatcher()->setDispatchEvents(true);
}

Ref<CCFiniteTimeAction> CCTransitionScene::finishAction() {
    // The action holds the transition weakly, so a running action does not keep it alive; if the
    // transition is gone when the action fires, nothing happens.
    platform::Weak<CCTransitionScene> self(this);
    return CCCallBlock::actionWithBlock([self] {
        if (Ref<CCTransitionScene> transition = self.lock()) transition->finish();
    });
}

Ref<CCFiniteTimeAction> CCTransitionScene::hideOutShowInAction() {
    platform::Weak<CCTransitionScene> self(this);
    return CCCallBlock::actionWithBlock([self] {
        if (Ref<CCTransitionScene> transition = self.lock()) transition->hideOutShowIn();
    });
}

// ---- CCOrientedTransitionScene

Ref<CCOrientedTransitionScene>
CCOrientedTransitionScene::transitionWithDuration(ccTime duration, CCScene* scene, int32_t orientation) {
    return transition<CCOrientedTransitionScene>(duration, scene, orientation);
}

bool CCOrientedTransitionScene::initWithDuration(ccTime duration, CCScene* scene, int32_t orientation) {
    if (!CCTransitionScene::initWithDuration(duration, scene)) return false;
    orientation_ = orientation;
    return true;
}

void CCOrientedTransitionScene::runFlip(bool swapWay, float inAngleX, float outAngleX, bool zoom) {
    // Each scene turns for half the duration. The outgoing scene turns first and then hides, while
    // the incoming one waits half, turns in and finishes. swapWay changes angleZ of the incoming
    // turn from 90 to 270 and deltaZ from -90 to +90; the outgoing turn starts at 0.
    const ccTime half = duration_ / 2;
    const float angleZ = swapWay ? 270 : 90;
    const float deltaZ = swapWay ? 90 : -90;
    // Hidden until the CCShow in its turn, so it is not seen during the outgoing half.
    inScene_->setVisible(false);
    if (zoom) inScene_->setScale(0.5f);

    auto inOrbit = CCOrbitCamera::actionWithDuration(half, 1, 0, angleZ, deltaZ, inAngleX, 0);
    auto outOrbit = CCOrbitCamera::actionWithDuration(half, 1, 0, 0, deltaZ, outAngleX, 0);
    Ref<CCFiniteTimeAction> inTurn, outTurn;
    // Zoom variant: the incoming scene starts at half scale and grows to 1 during its turn, while
    // the outgoing one shrinks to 0.5 during its own.
    if (zoom) {
        inTurn = spawn({inOrbit.get(), CCScaleTo::actionWithDuration(half, 1).get(), CCShow::action().get()});
        outTurn = spawn({outOrbit.get(), CCScaleTo::actionWithDuration(half, 0.5f).get()});
    } else {
        inTurn = sequence({CCShow::action().get(), inOrbit.get()});
        outTurn = outOrbit;
    }
    inScene_->runAction(
        sequence({CCDelayTime::actionWithDuration(half).get(), inTurn.get(), finishAction().get()}).get());
    // The trailing delay makes the outgoing sequence last the whole duration, like the incoming
    // one.
    outScene_->runAction(
        sequence({outTurn.get(), CCHide::action().get(), CCDelayTime::actionWithDuration(half).get()}).get());
}

// ---- Roto-zoom and jump-zoom

Ref<CCRotoZoomTransition> CCRotoZoomTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCRotoZoomTransition>(duration, scene);
}

void CCRotoZoomTransition::onEnter() {
    CCTransitionScene::onEnter();
    // The incoming scene starts at 0.001, the outgoing scene's scale once its shrink ends (1 ×
    // 0.001), and plays the roto-zoom reversed after it.
    inScene_->setScale(0.001f);
    outScene_->setScale(1);
    inScene_->setAnchorPoint(CGPoint{0.5f, 0.5f});
    outScene_->setAnchorPoint(CGPoint{0.5f, 0.5f});

    const ccTime half = duration_ / 2;
    // Out: shrink by 0.001 while spinning 720 degrees over the first half, then wait out the
    // second half.
    auto rotoZoom = sequence({spawn({CCScaleBy::actionWithDuration(half, 0.001f).get(),
                                     CCRotateBy::actionWithDuration(half, 720).get()})
                                  .get(),
                              CCDelayTime::actionWithDuration(half).get()});
    outScene_->runAction(rotoZoom.get());
    inScene_->runAction(sequence({rotoZoom->reverse().get(), finishAction().get()}).get());
}

Ref<CCJumpZoomTransition> CCJumpZoomTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCJumpZoomTransition>(duration, scene);
}

void CCJumpZoomTransition::onEnter() {
    CCTransitionScene::onEnter();
    // Example with a 480-wide window: the incoming scene waits at x = 480 at half scale. The
    // outgoing one shrinks to 0.5 in a quarter and then jumps 480 left in two hops 120 high. In
    // the second half the incoming one jumps the same 480 left to x = 0, grows to 1 and finishes.
    const CGSize size = winSize();
    inScene_->setScale(0.5f);
    inScene_->setPosition(CGPoint{size.width, 0});
    inScene_->setAnchorPoint(CGPoint{0.5f, 0.5f});
    outScene_->setAnchorPoint(CGPoint{0.5f, 0.5f});

    const ccTime quarter = duration_ / 4;
    auto jump = CCJumpBy::actionWithDuration(quarter, CGPoint{-size.width, 0}, size.width / 4, 2);
    auto jumpIn = CCAction::copyOf(jump.get()); // one action drives one target at a time
    outScene_->runAction(sequence({CCScaleTo::actionWithDuration(quarter, 0.5f).get(), jump.get()}).get());
    inScene_->runAction(sequence({CCDelayTime::actionWithDuration(duration_ / 2).get(), jumpIn.get(),
                                  CCScaleTo::actionWithDuration(quarter, 1).get(), finishAction().get()})
                            .get());
}

// ---- Move-in

Ref<CCMoveInLTransition> CCMoveInLTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCMoveInLTransition>(duration, scene);
}

void CCMoveInLTransition::onEnter() {
    CCTransitionScene::onEnter();
    // initScenes, overridden for each direction, places the incoming scene one window off screen.
    // It then moves to the origin over the outgoing scene, which does not move. Example: a width
    // of 480 starts the left variant at (-480, 0).
    initScenes();
    auto move = CCMoveTo::actionWithDuration(duration_, CGPointZero);
    inScene_->runAction(sequence({easeActionWithAction(move.get()).get(), finishAction().get()}).get());
}

Ref<CCIntervalAction> CCMoveInLTransition::easeActionWithAction(CCIntervalAction* action) {
    // Ease-out at rate 2.
    return CCEaseOut::actionWithAction(action, 2);
}

void CCMoveInLTransition::initScenes() {
    inScene_->setPosition(CGPoint{-winSize().width, 0});
}

Ref<CCMoveInRTransition> CCMoveInRTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCMoveInRTransition>(duration, scene);
}

void CCMoveInRTransition::initScenes() {
    inScene_->setPosition(CGPoint{winSize().width, 0});
}

Ref<CCMoveInTTransition> CCMoveInTTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCMoveInTTransition>(duration, scene);
}

void CCMoveInTTransition::initScenes() {
    inScene_->setPosition(CGPoint{0, winSize().height});
}

Ref<CCMoveInBTransition> CCMoveInBTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCMoveInBTransition>(duration, scene);
}

void CCMoveInBTransition::initScenes() {
    inScene_->setPosition(CGPoint{0, -winSize().height});
}

// ---- Slide-in. The half pixel short of the window keeps a seam from showing between the two scenes.

Ref<CCSlideInLTransition> CCSlideInLTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCSlideInLTransition>(duration, scene);
}

void CCSlideInLTransition::sceneOrder() {
    // The outgoing scene is drawn on top while both slide.
    inSceneOnTop_ = false;
}

void CCSlideInLTransition::onEnter() {
    CCTransitionScene::onEnter();
    initScenes();
    // Two separate move actions, since one action drives one target at a time. Both move by the
    // same offset, so the scenes stay side by side: a width of 480 starts the incoming scene at
    // -479.5 and moves both by 479.5, which leaves it at 0 and the outgoing scene at 479.5.
    auto in = action();
    auto out = action();
    inScene_->runAction(easeActionWithAction(in.get()).get());
    outScene_->runAction(sequence({easeActionWithAction(out.get()).get(), finishAction().get()}).get());
}

Ref<CCIntervalAction> CCSlideInLTransition::easeActionWithAction(CCIntervalAction* action) {
    return CCEaseOut::actionWithAction(action, 2);
}

void CCSlideInLTransition::initScenes() {
    inScene_->setPosition(CGPoint{-(winSize().width - 0.5f), 0});
}

Ref<CCIntervalAction> CCSlideInLTransition::action() {
    return CCMoveBy::actionWithDuration(duration_, CGPoint{winSize().width - 0.5f, 0});
}

Ref<CCSlideInRTransition> CCSlideInRTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCSlideInRTransition>(duration, scene);
}

void CCSlideInRTransition::sceneOrder() {
    inSceneOnTop_ = true;
}

void CCSlideInRTransition::initScenes() {
    // Starts half a pixel less than a window to the right and moves left by that same amount to
    // the origin.
    inScene_->setPosition(CGPoint{winSize().width - 0.5f, 0});
}

Ref<CCIntervalAction> CCSlideInRTransition::action() {
    return CCMoveBy::actionWithDuration(duration_, CGPoint{-(winSize().width - 0.5f), 0});
}

Ref<CCSlideInTTransition> CCSlideInTTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCSlideInTTransition>(duration, scene);
}

void CCSlideInTTransition::sceneOrder() {
    inSceneOnTop_ = false;
}

void CCSlideInTTransition::initScenes() {
    inScene_->setPosition(CGPoint{0, winSize().height - 0.5f});
}

Ref<CCIntervalAction> CCSlideInTTransition::action() {
    return CCMoveBy::actionWithDuration(duration_, CGPoint{0, -(winSize().height - 0.5f)});
}

Ref<CCSlideInBTransition> CCSlideInBTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCSlideInBTransition>(duration, scene);
}

void CCSlideInBTransition::sceneOrder() {
    inSceneOnTop_ = true;
}

void CCSlideInBTransition::initScenes() {
    inScene_->setPosition(CGPoint{0, -(winSize().height - 0.5f)});
}

Ref<CCIntervalAction> CCSlideInBTransition::action() {
    return CCMoveBy::actionWithDuration(duration_, CGPoint{0, winSize().height - 0.5f});
}

// ---- Shrink-grow

Ref<CCShrinkGrowTransition> CCShrinkGrowTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCShrinkGrowTransition>(duration, scene);
}

void CCShrinkGrowTransition::onEnter() {
    CCTransitionScene::onEnter();
    // The incoming scene grows from 0.001 to 1 about a point two-thirds across, while the outgoing
    // one shrinks to 0.01 about a point one third across; both are eased, and finish rides on the
    // shrink.
    inScene_->setScale(0.001f);
    outScene_->setScale(1);
    inScene_->setAnchorPoint(CGPoint{2 / 3.f, 0.5f});
    outScene_->setAnchorPoint(CGPoint{1 / 3.f, 0.5f});
    auto grow = CCScaleTo::actionWithDuration(duration_, 1);
    auto shrink = CCScaleTo::actionWithDuration(duration_, 0.01f);
    inScene_->runAction(easeActionWithAction(grow.get()).get());
    outScene_->runAction(sequence({easeActionWithAction(shrink.get()).get(), finishAction().get()}).get());
}

Ref<CCIntervalAction> CCShrinkGrowTransition::easeActionWithAction(CCIntervalAction* action) {
    return CCEaseOut::actionWithAction(action, 2);
}

// ---- Flips

Ref<CCFlipXTransition> CCFlipXTransition::transitionWithDuration(ccTime duration, CCScene* scene,
                                                                 int32_t orientation) {
    return transition<CCFlipXTransition>(duration, scene, orientation);
}

void CCFlipXTransition::onEnter() {
    CCTransitionScene::onEnter();
    // kOrientationRightOver picks runFlip's swapped direction. The Y and angular flips below
    // differ only in the x angles they pass (90 and 90, or -45 and 45), and the zoom flips differ
    // only in zoom.
    runFlip(orientation_ == kOrientationRightOver, 0, 0, false);
}

Ref<CCFlipYTransition> CCFlipYTransition::transitionWithDuration(ccTime duration, CCScene* scene,
                                                                 int32_t orientation) {
    return transition<CCFlipYTransition>(duration, scene, orientation);
}

void CCFlipYTransition::onEnter() {
    CCTransitionScene::onEnter();
    runFlip(orientation_ == kOrientationUpOver, 90, 90, false);
}

Ref<CCFlipAngularTransition> CCFlipAngularTransition::transitionWithDuration(ccTime duration, CCScene* scene,
                                                                             int32_t orientation) {
    return transition<CCFlipAngularTransition>(duration, scene, orientation);
}

void CCFlipAngularTransition::onEnter() {
    CCTransitionScene::onEnter();
    runFlip(orientation_ == kOrientationRightOver, -45, 45, false);
}

Ref<CCZoomFlipXTransition> CCZoomFlipXTransition::transitionWithDuration(ccTime duration, CCScene* scene,
                                                                         int32_t orientation) {
    return transition<CCZoomFlipXTransition>(duration, scene, orientation);
}

void CCZoomFlipXTransition::onEnter() {
    CCTransitionScene::onEnter();
    runFlip(orientation_ == kOrientationRightOver, 0, 0, true);
}

Ref<CCZoomFlipYTransition> CCZoomFlipYTransition::transitionWithDuration(ccTime duration, CCScene* scene,
                                                                         int32_t orientation) {
    return transition<CCZoomFlipYTransition>(duration, scene, orientation);
}

void CCZoomFlipYTransition::onEnter() {
    CCTransitionScene::onEnter();
    runFlip(orientation_ == kOrientationUpOver, 90, 90, true);
}

Ref<CCZoomFlipAngularTransition>
CCZoomFlipAngularTransition::transitionWithDuration(ccTime duration, CCScene* scene, int32_t orientation) {
    return transition<CCZoomFlipAngularTransition>(duration, scene, orientation);
}

void CCZoomFlipAngularTransition::onEnter() {
    CCTransitionScene::onEnter();
    runFlip(orientation_ == kOrientationRightOver, -45, 45, true);
}

// ---- Fade through a colour

Ref<CCFadeTransition> CCFadeTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCFadeTransition>(duration, scene);
}

Ref<CCFadeTransition> CCFadeTransition::transitionWithDuration(ccTime duration, CCScene* scene,
                                                               ccColor3B color) {
    auto transition = platform::make<CCFadeTransition>();
    return transition->initWithDuration(duration, scene, color) ? transition : nullptr;
}

bool CCFadeTransition::initWithDuration(ccTime duration, CCScene* scene) {
    return initWithDuration(duration, scene, ccc3(0, 0, 0));
}

bool CCFadeTransition::initWithDuration(ccTime duration, CCScene* scene, ccColor3B color) {
    if (!CCTransitionScene::initWithDuration(duration, scene)) return false;
    // Alpha 0: the layer starts transparent for the fade in.
    color_ = ccc4(color.r, color.g, color.b, 0);
    return true;
}

void CCFadeTransition::onEnter() {
    CCTransitionScene::onEnter();
    auto layer = CCColorLayer::layerWithColor(color_);
    // Hidden until hideOutShowInAction fires at the midpoint, when the layer has fully faded in;
    // the layer then fades out over the incoming scene.
    inScene_->setVisible(false);
    // The kSceneFade tag lets onExit remove the layer.
    addChild(layer.get(), 2, kSceneFade);
    const ccTime half = duration_ / 2;
    layer->runAction(sequence({CCFadeIn::actionWithDuration(half).get(), hideOutShowInAction().get(),
                               CCFadeOut::actionWithDuration(half).get(), finishAction().get()})
                         .get());
}

void CCFadeTransition::onExit() {
    CCTransitionScene::onExit();
    // false: the layer is detached without cleanup.
    removeChildByTag(kSceneFade, false);
}

// ---- Cross-fade

Ref<CCCrossFadeTransition> CCCrossFadeTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCCrossFadeTransition>(duration, scene);
}

// Nothing is drawn live: only the snapshot layer added as a child shows during the cross-fade.
void CCCrossFadeTransition::draw() {}

void CCCrossFadeTransition::onEnter() {
    CCTransitionScene::onEnter();
    const CGSize size = winSize();
    // A transparent holder for the two snapshots.
    auto layer = CCColorLayer::layerWithColor(ccc4(0, 0, 0, 0));

    // Each scene drawn once into a texture the size of the window, shown centred on it.
    auto snapshot = [&](CCScene* scene) {
        auto texture = CCRenderTexture::renderTextureWithWidth(int(size.width), int(size.height));
        if (!texture) return texture;
        texture->sprite()->setAnchorPoint(CGPoint{0.5f, 0.5f});
        texture->setPosition(CGPoint{size.width / 2, size.height / 2});
        texture->setAnchorPoint(CGPoint{0.5f, 0.5f});
        texture->begin();
        scene->visit();
        texture->end();
        return texture;
    };
    // The snapshots are taken once, here, so anything animating in either scene is frozen for the
    // fade.
    auto inTexture = snapshot(inScene_.get());
    auto outTexture = snapshot(outScene_.get());
    if (!inTexture || !outTexture) {
        // No texture to fade: cut straight to the incoming scene.
        hideOutShowIn();
        runAction(finishAction().get());
        return;
    }
    // The incoming snapshot is drawn additively and the outgoing one over it with ordinary alpha
    // blending. As the outgoing sprite's opacity falls from 255 to 0 it stops covering, which
    // leaves the incoming picture.
    inTexture->sprite()->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE});
    outTexture->sprite()->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    layer->addChild(inTexture.get());
    layer->addChild(outTexture.get());
    inTexture->sprite()->setOpacity(255);
    outTexture->sprite()->setOpacity(255);
    // When the outgoing snapshot reaches opacity 0, visibility swaps and the hand-over is
    // scheduled.
    outTexture->sprite()->runAction(sequence({CCFadeTo::actionWithDuration(duration_, 0).get(),
                                              hideOutShowInAction().get(), finishAction().get()})
                                        .get());
    addChild(layer.get(), 2, kSceneFade);
}

void CCCrossFadeTransition::onExit() {
    // The snapshot layer is detached, without cleanup, before the base onExit.
    removeChildByTag(kSceneFade, false);
    CCTransitionScene::onExit();
}

// ---- Grid transitions

void CCTransitionGridEffect::run(CCNode* target, CCFiniteTimeAction* action) {
    // The target is held weakly, so the effect does not keep the node alive; the action is held so
    // that abandon can stop exactly this one.
    target_ = platform::Weak<CCNode>(target);
    action_ = platform::Ref<CCAction>(action);
    target->runAction(action);
}

void CCTransitionGridEffect::abandon() {
    // Called from onExit: a transition left before its grid sequence reaches CCStopGrid stops the
    // action and turns an active grid off, so the scene is not left drawn through the grid.
    // Nothing happens if the target is gone.
    Ref<CCNode> target = target_.lock();
    if (!target) return;
    if (action_) target->stopAction(action_.get());
    action_ = nullptr;
    if (CCGridBase* grid = target->grid(); grid && grid->active()) grid->setActive(false);
}

namespace {

// 12 rows, and as many columns as keep the cells about square.
ccGridSize tilesGridSize() {
    // Example: 480 × 320 gives 12 × 1.5 = 18 columns, an 18 × 12 grid; the column count is
    // truncated.
    CGSize size = winSize();
    return ccg(static_cast<int>(12 * (size.width / size.height)), 12);
}

} // namespace

Ref<CCTurnOffTilesTransition> CCTurnOffTilesTransition::transitionWithDuration(ccTime duration,
                                                                               CCScene* scene) {
    return transition<CCTurnOffTilesTransition>(duration, scene);
}

void CCTurnOffTilesTransition::sceneOrder() {
    // Outgoing scene on top, so the tiles it turns off uncover the incoming scene beneath.
    inSceneOnTop_ = false;
}

void CCTurnOffTilesTransition::onEnter() {
    CCTransitionScene::onEnter();
    Ref<CCTurnOffTiles> turnOff = CCTurnOffTiles::actionWithSize(tilesGridSize(), duration_);
    // CCStopGrid follows finish in the same sequence, so the outgoing scene's grid is turned off
    // once the effect is done.
    effect_.run(outScene_.get(), sequence({easeActionWithAction(turnOff.get()).get(), finishAction().get(),
                                           CCStopGrid::action().get()})
                                     .get());
}

void CCTurnOffTilesTransition::onExit() {
    effect_.abandon();
    CCTransitionScene::onExit();
}

Ref<CCIntervalAction> CCTurnOffTilesTransition::easeActionWithAction(CCIntervalAction* action) {
    // No easing: the action is used as it is.
    return Ref<CCIntervalAction>(action);
}

Ref<CCSplitColsTransition> CCSplitColsTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCSplitColsTransition>(duration, scene);
}

void CCSplitColsTransition::onEnter() {
    CCTransitionScene::onEnter();
    // Hidden until the columns have fully split; hideOutShowIn swaps the scenes then, and the
    // reversed split closes over the incoming scene.
    inScene_->setVisible(false);
    Ref<CCIntervalAction> split = action();
    Ref<CCFiniteTimeAction> back = split->reverse();
    Ref<CCFiniteTimeAction> both = sequence({split.get(), hideOutShowInAction().get(), back.get()});
    // The ease-in-out at rate 3 wraps the whole split, swap and close sequence.
    Ref<CCIntervalAction> eased = easeActionWithAction(static_cast<CCIntervalAction*>(both.get()));
    // The split cuts the picture of both scenes, so it runs on the transition itself.
    effect_.run(this, sequence({eased.get(), finishAction().get(), CCStopGrid::action().get()}).get());
}

void CCSplitColsTransition::onExit() {
    effect_.abandon();
    CCTransitionScene::onExit();
}

Ref<CCIntervalAction> CCSplitColsTransition::easeActionWithAction(CCIntervalAction* action) {
    return CCEaseInOut::actionWithAction(action, 3.0f);
}

Ref<CCIntervalAction> CCSplitColsTransition::action() {
    // Three columns, with half the duration to split and half to close.
    return CCSplitCols::actionWithCols(3, duration_ / 2);
}

Ref<CCSplitRowsTransition> CCSplitRowsTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCSplitRowsTransition>(duration, scene);
}

Ref<CCIntervalAction> CCSplitRowsTransition::action() {
    // Three rows, with half the duration each way.
    return CCSplitRows::actionWithRows(3, duration_ / 2);
}

Ref<CCFadeTRTransition> CCFadeTRTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCFadeTRTransition>(duration, scene);
}

void CCFadeTRTransition::sceneOrder() {
    // Outgoing scene on top, so its tiles fading out reveal the incoming scene.
    inSceneOnTop_ = false;
}

void CCFadeTRTransition::onEnter() {
    CCTransitionScene::onEnter();
    Ref<CCIntervalAction> fade = actionWithSize(tilesGridSize());
    effect_.run(outScene_.get(), sequence({easeActionWithAction(fade.get()).get(), finishAction().get(),
                                           CCStopGrid::action().get()})
                                     .get());
}

void CCFadeTRTransition::onExit() {
    effect_.abandon();
    CCTransitionScene::onExit();
}

Ref<CCIntervalAction> CCFadeTRTransition::easeActionWithAction(CCIntervalAction* action) {
    return Ref<CCIntervalAction>(action);
}

Ref<CCIntervalAction> CCFadeTRTransition::actionWithSize(ccGridSize gridSize) {
    // The BL, Up and Down variants below each return a different tile fade built from this same
    // size and duration.
    return CCFadeOutTRTiles::actionWithSize(gridSize, duration_);
}

Ref<CCFadeBLTransition> CCFadeBLTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCFadeBLTransition>(duration, scene);
}

Ref<CCIntervalAction> CCFadeBLTransition::actionWithSize(ccGridSize gridSize) {
    return CCFadeOutBLTiles::actionWithSize(gridSize, duration_);
}

Ref<CCFadeUpTransition> CCFadeUpTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCFadeUpTransition>(duration, scene);
}

Ref<CCIntervalAction> CCFadeUpTransition::actionWithSize(ccGridSize gridSize) {
    return CCFadeOutUpTiles::actionWithSize(gridSize, duration_);
}

Ref<CCFadeDownTransition> CCFadeDownTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCFadeDownTransition>(duration, scene);
}

Ref<CCIntervalAction> CCFadeDownTransition::actionWithSize(ccGridSize gridSize) {
    return CCFadeOutDownTiles::actionWithSize(gridSize, duration_);
}
