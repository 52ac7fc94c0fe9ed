// A node whose children move at their own rates when the node (or an ancestor) moves: each child is added
// with a ratio and an offset, and before drawing the node places each child at
// offset + (ratio - 1) * absolute position, which cancels the node's own movement and replaces it by the
// child's share of it. Ratios below 1 lag behind (far layers), above 1 run ahead.
//
// Children are placed when the absolute position differs from the last placement, and always at the first
// visit; a child moved by hand keeps its place until the node moves again.
//
// Units: pixels. Ownership: the node owns its children (through the child list) and one record per child.
// Main thread only.
#pragma once

#include "engine/CCNode.h"
#include "engine/Support/ccCArray.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"

// The record of one child: its ratio and offset, and the child itself (not held).
class CGPointObject : public platform::Object {
public:
    static platform::Ref<CGPointObject> pointWithCGPoint(CGPoint ratio, CGPoint offset);
    bool initWithCGPoint(CGPoint ratio, CGPoint offset);

    CGPoint ratio() const { return ratio_; }
    void setRatio(CGPoint ratio) { ratio_ = ratio; }
    CGPoint offset() const { return offset_; }
    void setOffset(CGPoint offset) { offset_ = offset; }
    // Null once the child is gone.
    CCNode* child() const { return child_.get(); }
    void setChild(CCNode* child) { child_ = child; }

private:
    CGPoint ratio_{};
    CGPoint offset_{};
    platform::Weak<CCNode> child_;
};

class CCParallaxNode : public CCNode {
public:
    static platform::Ref<CCParallaxNode> node();
    ~CCParallaxNode() override;
    bool init() override;

    // Adds the child (not null, asserted) with its own tag, placed for the node's current position. Answers
    // what CCNode::addChild answers.
    CCNode* addChild(CCNode* child, int z, CGPoint ratio, CGPoint offset);
    // Not allowed (asserted): a child needs a ratio and an offset.
    CCNode* addChild(CCNode* child, int z, int tag) override;
    using CCNode::addChild;
    // Drops the child's record (the others keep their order), then the node's removal.
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit() override;

    // The node's position plus those of all its ancestors.
    CGPoint absolutePosition() const;
    // One record per child, in the order they were added. Borrowed.
    ccArray* parallaxArray() const { return parallaxArray_; }

private:
    ccArray* parallaxArray_ = nullptr;
    CGPoint lastPosition_{-100, -100};
    // The children are placed at the first visit whatever the position.
    bool placed_ = false;
};
