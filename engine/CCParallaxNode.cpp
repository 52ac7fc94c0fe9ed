/*
 * Implements the parallax node and its per-child records. addChild makes a CGPointObject holding
 * the child's ratio and offset, appends it to parallaxArray_ and places the child for the node's
 * own position. Removal drops the matching record before the node's own removal. visit recomputes
 * every child's position from the absolute position when that has changed, or on the first visit,
 * then draws as usual.
 */
#include "engine/CCParallaxNode.h"

#include "platform/foundation/Exception.h"

using platform::Ref;

// ---- CGPointObject

Ref<CGPointObject> CGPointObject::pointWithCGPoint(CGPoint ratio, CGPoint offset) {
    auto record = platform::make<CGPointObject>();
    return record->initWithCGPoint(ratio, offset) ? record : nullptr;
}

bool CGPointObject::initWithCGPoint(CGPoint ratio, CGPoint offset) {
    ratio_ = ratio;
    offset_ = offset;
    return true;
}

// ---- CCParallaxNode

Ref<CCParallaxNode> CCParallaxNode::node() {
    return create<CCParallaxNode>();
}

CCParallaxNode::~CCParallaxNode() {
    ccArrayFree(parallaxArray_);
}

bool CCParallaxNode::init() {
    if (!CCNode::init()) return false;
    // init may run again on a node that already has an array; clearing it keeps one array for the
    // node's life.
    if (parallaxArray_)
        ccArrayRemoveAllObjects(parallaxArray_);
    else
        parallaxArray_ = ccArrayNew(5);
    // Together with placed_ = false, this forces placement at the next visit.
    lastPosition_ = CGPoint{-100, -100};
    placed_ = false;
    return true;
}

CCNode* CCParallaxNode::addChild(CCNode*, int, int) {
    PLATFORM_ASSERT(false, "ParallaxNode: use addChild:z:parallaxRatio:positionOffset instead");
    return nullptr;
}

CCNode* CCParallaxNode::addChild(CCNode* child, int z, CGPoint ratio, CGPoint offset) {
    PLATFORM_ASSERT(child != nullptr, "Argument must be non-nil");
    // Checked before the record is made, so a refused child leaves no record behind.
    PLATFORM_ASSERT(child->parent() == nullptr, "child already added. It can't be added again");
    Ref<CGPointObject> record = CGPointObject::pointWithCGPoint(ratio, offset);
    record->setChild(child);
    ccArrayAppendObjectWithResize(parallaxArray_, record.get());
    // This first placement uses only the node's own position; visit then applies the offset +
    // (ratio - 1) * p formula. With position (100, 0), ratio (0.5, 1) and offset 0, the child
    // starts at 50. A visit without ancestors moves it to (0.5 - 1) * 100 = -50 relative to the
    // node, the same 50 on screen.
    child->setPosition(CGPoint{position_.x * ratio.x + offset.x, position_.y * ratio.y + offset.y});
    // The child keeps its own tag because the overload taking a tag is refused.
    return CCNode::addChild(child, z, child->tag());
}

void CCParallaxNode::removeChild(CCNode* child, bool cleanup) {
    // Only the first record naming the child is dropped; a null child skips the search.
    for (uint32_t i = 0; child && i < parallaxArray_->count; ++i) {
        if (static_cast<CGPointObject*>(parallaxArray_->items[i])->child() == child) {
            ccArrayRemoveObjectAtIndex(parallaxArray_, i);
            break;
        }
    }
    CCNode::removeChild(child, cleanup);
}

void CCParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    ccArrayRemoveAllObjects(parallaxArray_);
    CCNode::removeAllChildrenWithCleanup(cleanup);
}

CGPoint CCParallaxNode::absolutePosition() const {
    CGPoint p = position_;
    // Sums positions only; the ancestors' scale and rotation play no part.
    for (const CCNode* node = parent_; node; node = node->parent()) {
        p.x += node->position().x;
        p.y += node->position().y;
    }
    return p;
}

void CCParallaxNode::visit() {
    const CGPoint p = absolutePosition();
    // Exact float comparison, so any movement at all triggers placement.
    if (!placed_ || p.x != lastPosition_.x || p.y != lastPosition_.y) {
        for (uint32_t i = 0; i < parallaxArray_->count; ++i) {
            auto* record = static_cast<CGPointObject*>(parallaxArray_->items[i]);
            CCNode* child = record->child();
            // Records whose child has gone (a weak reference) are skipped.
            if (!child) continue;
            const CGPoint ratio = record->ratio(), offset = record->offset();
            child->setPosition(CGPoint{offset.x + (ratio.x - 1) * p.x, offset.y + (ratio.y - 1) * p.y});
        }
        lastPosition_ = p;
        placed_ = true;
    }
    CCNode::visit();
}
