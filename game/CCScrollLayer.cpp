/*
 * Lays out pages one scrollWidth apart and moves the whole layer sideways to show one of them. A
 * touch records its start x, and while it moves the layer is dragged with the finger. On release
 * the layer goes to the next, previous or same page, with a bounce ease. currentScreen_ changes at
 * once, before the move ends.
 */
#include "game/CCScrollLayer.h"

#include "engine/CCDirector.h"
#include "engine/CCEaseAction.h"
#include "engine/CCIntervalAction.h"
#include "engine/CCTouchDispatcher.h"
#include "game/MathHelper.h"

using platform::Ref;

Ref<CCScrollLayer> CCScrollLayer::layerWithLayers(const std::vector<CCLayer*>& layers, int widthOffset) {
    auto layer = platform::make<CCScrollLayer>();
    if (!layer->initWithLayers(layers, widthOffset)) return nullptr;
    return layer;
}

bool CCScrollLayer::initWithLayers(const std::vector<CCLayer*>& layers, int widthOffset) {
    if (!CCLayer::init()) return false;
    // The layer is registered as a swallowing targeted delegate at priority 0, and onExit removes
    // it.
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, 0, true);
    currentScreen_ = 1;
    scrollWidth_ = int(CCDirector::sharedDirector()->winSize().width - float(widthOffset));
    int i = 0;
    for (CCLayer* page : layers) {
        page->setAnchorPoint(CGPoint{0, 0});
        page->setPosition(CGPoint{float(i * scrollWidth_), 0});
        addChild(page);
        ++i;
    }
    totalScreens_ = int(layers.size());
    return true;
}

void CCScrollLayer::moveTo(float x) {
    runAction(CCEaseBounce::actionWithAction(CCMoveTo::actionWithDuration(0.3f, CGPoint{x, 0}).get()).get());
}

void CCScrollLayer::moveToPage(int page) {
    // Page 2 with a scrollWidth of 250 puts the layer at x = -250; the next and previous moves use
    // the same formula with currentScreen_ ± 1.
    moveTo(float(scrollWidth_ * (1 - page)));
    currentScreen_ = page;
}

void CCScrollLayer::moveToNextPage() {
    moveTo(float(-(scrollWidth_ * currentScreen_)));
    ++currentScreen_;
}

void CCScrollLayer::moveToPreviousPage() {
    moveTo(float(scrollWidth_ * (2 - currentScreen_)));
    --currentScreen_;
}

bool CCScrollLayer::ccTouchBegan(platform::Touch* touch, platform::Event*) {
    startSwipe_ = int(MathHelper::getTouchLocation(touch).x);
    return true;
}

void CCScrollLayer::ccTouchMoved(platform::Touch* touch, platform::Event*) {
    float x = MathHelper::getTouchLocation(touch).x;
    // The layer follows the finger, measured from the resting x of the current page.
    setPosition(CGPoint{float(scrollWidth_ * (1 - currentScreen_)) + (x - float(startSwipe_)), 0});
}

void CCScrollLayer::ccTouchEnded(platform::Touch* touch, platform::Event*) {
    int distance = int(MathHelper::getTouchLocation(touch).x - float(startSwipe_));
    // A negative distance is a leftward swipe, which brings the next page.
    if (distance < -100 && currentScreen_ + 1 <= totalScreens_)
        moveToNextPage();
    else if (distance > 100 && currentScreen_ > 1)
        moveToPreviousPage();
    else
        moveToPage(currentScreen_);
}

void CCScrollLayer::onExit() {
    CCTouchDispatcher::sharedDispatcher()->removeDelegate(this);
    CCLayer::onExit();
}
