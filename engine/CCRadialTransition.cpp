/*
 * Scene transitions that capture the outgoing scene into a render texture and show it through a
 * radial progress timer above the incoming scene. The timer runs from 100 down to 0 percent over
 * the duration and then finishes. The clockwise class only changes the timer type returned by
 * radialType, which onEnter reads.
 */
#include "engine/CCRadialTransition.h"

#include "engine/CCDirector.h"
#include "engine/CCProgressTimer.h"
#include "engine/CCProgressTimerActions.h"
#include "engine/CCRenderTexture.h"

using platform::Ref;

// ---- CCRadialCCWTransition

Ref<CCRadialCCWTransition> CCRadialCCWTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCRadialCCWTransition>(duration, scene);
}

void CCRadialCCWTransition::sceneOrder() {
    // With the incoming scene drawn below, the shrinking pie above it uncovers it.
    inSceneOnTop_ = false;
}

int CCRadialCCWTransition::radialType() const {
    return kCCProgressTimerTypeRadialCCW;
}

void CCRadialCCWTransition::onEnter() {
    CCTransitionScene::onEnter();
    const CGSize size = CCDirector::sharedDirector()->winSize();
    const CGPoint centre{size.width / 2, size.height / 2};

    // The snapshot is the window's size; when it cannot be made, timer stays null and the
    // transition ends at once.
    Ref<CCRenderTexture> snapshot =
        CCRenderTexture::renderTextureWithWidth(int(size.width), int(size.height));
    Ref<CCProgressTimer> timer;
    if (snapshot) {
        snapshot->sprite()->setAnchorPoint(CGPoint{0.5f, 0.5f});
        snapshot->setPosition(centre);
        snapshot->setAnchorPoint(CGPoint{0.5f, 0.5f});
        snapshot->clear(0, 0, 0, 1);
        snapshot->begin();
        outScene_->visit();
        snapshot->end();
        timer = CCProgressTimer::progressWithTexture(snapshot->sprite()->texture());
    }
    hideOutShowIn();
    if (!timer) {
        // Nothing to wipe: cut straight to the incoming scene.
        runAction(finishAction().get());
        return;
    }

    // The render texture holds the scene upside down.
    timer->sprite()->setFlipY(true);
    timer->setType(radialType());
    timer->setPercentage(100);
    timer->setPosition(centre);
    timer->setAnchorPoint(CGPoint{0.5f, 0.5f});
    // The pie empties over the whole duration, and only then does the finish action run.
    timer->runAction(CCSequence::actionOne(CCProgressFromTo::actionWithDuration(duration_, 100, 0).get(),
                                           finishAction().get())
                         .get());
    // The tag is what onExit removes the timer by.
    addChild(timer.get(), 2, kSceneRadial);
}

void CCRadialCCWTransition::onExit() {
    removeChildByTag(kSceneRadial, false);
    CCTransitionScene::onExit();
}

// ---- CCRadialCWTransition

Ref<CCRadialCWTransition> CCRadialCWTransition::transitionWithDuration(ccTime duration, CCScene* scene) {
    return transition<CCRadialCWTransition>(duration, scene);
}

int CCRadialCWTransition::radialType() const {
    return kCCProgressTimerTypeRadialCW;
}
