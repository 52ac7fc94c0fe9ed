/*
 * Builds scenes; init gives each a centred, non-relative anchor and the window's size at that
 * moment.
 */
#include "engine/CCScene.h"

#include "engine/CCWinSize.h"

platform::Ref<CCScene> CCScene::node() {
    return create<CCScene>();
}

bool CCScene::init() {
    if (!CCNode::init()) return false;
    setIsRelativeAnchorPoint(false);
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    setContentSize(ccWinSize());
    return true;
}
