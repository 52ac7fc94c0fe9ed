/*
 * Builds the page-turn scene transition. The factory stores the direction before the common
 * initialiser runs. sceneOrder puts the incoming scene on top only for backward turns. onEnter
 * picks a grid from the window's shape, then runs the turn, finishAction and a grid stop on the
 * scene that moves; onExit abandons that effect before the common exit.
 */
#include "engine/CCPageTurnTransition.h"

#include "engine/CCDirector.h"
#include "engine/CCGridAction.h"
#include "engine/CCInstantAction.h"
#include "engine/CCPageTurn3D.h"

using platform::Ref;

Ref<CCPageTurnTransition> CCPageTurnTransition::transitionWithDuration(ccTime duration, CCScene* scene,
                                                                       bool backwards) {
    auto transition = platform::make<CCPageTurnTransition>();
    return transition->initWithDuration(duration, scene, backwards) ? transition : nullptr;
}

bool CCPageTurnTransition::initWithDuration(ccTime duration, CCScene* scene, bool backwards) {
    // Set before the base initialiser because that initialiser calls sceneOrder, which reads
    // back_.
    back_ = backwards;
    return CCTransitionScene::initWithDuration(duration, scene);
}

void CCPageTurnTransition::sceneOrder() {
    inSceneOnTop_ = back_;
}

Ref<CCIntervalAction> CCPageTurnTransition::actionWithSize(ccGridSize gridSize) {
    Ref<CCPageTurn3D> turn = CCPageTurn3D::actionWithSize(gridSize, duration_);
    if (!back_) return turn;
    // Backwards, the same turn plays in reverse time, so the page closes down onto the outgoing
    // scene.
    return CCReverseTime::actionWithAction(turn.get());
}

void CCPageTurnTransition::onEnter() {
    CCTransitionScene::onEnter();
    CGSize size = CCDirector::sharedDirector()->winSize();
    // A window wider than tall gets 16 x 12 cells; a square or tall one gets 12 x 16.
    ccGridSize gridSize = size.width > size.height ? ccg(16, 12) : ccg(12, 16);
    Ref<CCIntervalAction> turn = actionWithSize(gridSize);
    if (back_) {
        // Hidden until CCShow, the first step of the sequence, reveals it as the turn begins.
        inScene_->setVisible(false);
        effect_.run(inScene_.get(), CCSequence::actions({CCShow::action().get(), turn.get(),
                                                         finishAction().get(), CCStopGrid::action().get()})
                                        .get());
    } else {
        effect_.run(
            outScene_.get(),
            CCSequence::actions({turn.get(), finishAction().get(), CCStopGrid::action().get()}).get());
    }
}

void CCPageTurnTransition::onExit() {
    effect_.abandon();
    CCTransitionScene::onExit();
}
