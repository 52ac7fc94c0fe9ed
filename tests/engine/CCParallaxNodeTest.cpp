/*
 * Tests a node that places each child at its own ratio of the node's absolute position plus a
 * fixed offset, keeping one record per child in a separate array. The cases check the placement
 * formula through visit, including movement of ancestors. They check that a child moved by hand
 * keeps its spot until the absolute position changes. They also check that the records stay in
 * step with the children through growth, removal and rejected additions.
 */
#include "engine/CCParallaxNode.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Assertions.h"
#include "tests/support/engine/DirectorFixture.h"

namespace cc_parallax_node_test {

using platform::Ref;

class CCParallaxNodeTest : public test::DirectorFixture {
protected:
    // Reads the child held by each record, in record order, so a test can compare the records with
    // the expected children; every record item is cast to CGPointObject.
    static std::vector<CCNode*> recordedChildren(const CCParallaxNode* parallax) {
        std::vector<CCNode*> children;
        const ccArray* records = parallax->parallaxArray();
        for (uint32_t i = 0; i < records->count; ++i)
            children.push_back(static_cast<CGPointObject*>(records->items[i])->child());
        return children;
    }
};

TEST_F(CCParallaxNodeTest, ChildrenFollowTheNodeAtTheirOwnRatio) {
    struct Case {
        CGPoint ratio, offset, moveTo, expected;
    };
    // Each case follows child = offset + absolute position × ratio − absolute position: with ratio
    // (2, 0), offset (0, 10) and the node at (30, 30) that is (0 + 60 − 30, 10 + 0 − 30) = (30,
    // −20).
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0}, {100, 0}, {-50, 0}}, // lags: on screen it moved 50
        {{1, 1}, {7, -3}, {100, 40}, {7, -3}},      // moves with the node, keeping its offset
        {{2, 0}, {0, 10}, {30, 30}, {30, 10 - 30}}, // runs ahead in x, stays put in y
    };
    for (const Case& c : cases) {
        auto parallax = CCParallaxNode::node();
        auto child = CCNode::node();
        parallax->addChild(child.get(), 1, c.ratio, c.offset);
        EXPECT_EQ(child->position(), c.offset) << "placed for the node at the origin";
        parallax->visit();
        parallax->setPosition(c.moveTo);
        parallax->visit();
        EXPECT_EQ(child->position(), c.expected);
    }
}

TEST_F(CCParallaxNodeTest, AncestorsMoveTheChildrenTooAndAHandPlacedChildStaysUntilTheNextMove) {
    auto parent = CCNode::node();
    auto parallax = CCParallaxNode::node();
    auto child = CCNode::node();
    parent->addChild(parallax.get());
    parallax->addChild(child.get(), 0, CGPoint{0.5f, 1}, CGPointZero);
    parent->setPosition(CGPoint{40, 20});
    parallax->setPosition(CGPoint{60, 0});
    // The ancestors' positions add up: 40 + 60 on x and 20 + 0 on y.
    EXPECT_EQ(parallax->absolutePosition(), (CGPoint{100, 20}));
    parallax->visit();
    // The ratio applies to the absolute position: (0.5 × 100, 1 × 20) − (100, 20) = (−50, 0).
    EXPECT_EQ(child->position(), (CGPoint{-50, 0}));

    child->setPosition(CGPoint{5, 5});
    parallax->visit();
    // A visit with no change in the absolute position leaves the hand-placed child where it was
    // put.
    EXPECT_EQ(child->position(), (CGPoint{5, 5}));
    parent->setPosition(CGPoint{140, 20});
    parallax->visit();
    // Moving the parent by 100 puts the absolute position at (200, 20), so the next visit replaces
    // the hand-placed point: (100, 20) − (200, 20) = (−100, 0).
    EXPECT_EQ(child->position(), (CGPoint{-100, 0}));
}

TEST_F(CCParallaxNodeTest, TheFirstVisitPlacesTheChildrenWhereverTheNodeStarts) {
    auto parallax = CCParallaxNode::node();
    parallax->setPosition(CGPoint{-100, -100});
    auto child = CCNode::node();
    parallax->addChild(child.get(), 0, CGPoint{0.5f, 0.5f}, CGPoint{10, 10});
    child->setPosition(CGPointZero);
    parallax->visit();
    // The node was placed before the child was added and never moved afterwards, yet the first
    // visit still places the child: 10 + (−50) − (−100) = 60 on each axis.
    EXPECT_EQ(child->position(), (CGPoint{60, 60}));
}

TEST_F(CCParallaxNodeTest, RecordsGrowPastFiveAndKeepTheirOrderOnRemoval) {
    auto parallax = CCParallaxNode::node();
    EXPECT_EQ(parallax->parallaxArray()->capacity, 5u);
    std::vector<Ref<CCNode>> children;
    for (int i = 0; i < 6; ++i) {
        children.push_back(CCNode::node());
        children.back()->setTag(100 + i);
        parallax->addChild(children.back().get(), i, CGPoint{1, 1}, CGPointZero);
    }
    // The record array starts with room for five, and the sixth record doubles it to 10.
    EXPECT_EQ(parallax->parallaxArray()->capacity, 10u);
    EXPECT_EQ(parallax->getChildByTag(103), children[3].get()) << "a child keeps its own tag";

    parallax->removeChild(children[1].get(), true);
    parallax->removeChildByTag(104, true);
    // Removal by pointer and by tag both drop the matching record and leave the rest in their
    // original order.
    EXPECT_EQ(recordedChildren(parallax.get()), (std::vector<CCNode*>{children[0].get(), children[2].get(),
                                                                      children[3].get(), children[5].get()}));
    EXPECT_EQ(parallax->children()->count(), 4u);

    // A node that has no record still goes through the node's removal.
    auto stranger = CCNode::node();
    parallax->removeChild(stranger.get(), true);
    // Removing a node that is not a child leaves all four records.
    EXPECT_EQ(parallax->parallaxArray()->count, 4u);

    parallax->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(parallax->parallaxArray()->count, 0u);
    EXPECT_EQ(parallax->children()->count(), 0u);
}

TEST_F(CCParallaxNodeTest, ChildrenComeOnlyWithARatioAndAnOffset) {
    auto parallax = CCParallaxNode::node();
    auto child = CCNode::node();
    EXPECT_EQ(test::assertionMessage([&] {
                  parallax->addChild(nullptr, 0, CGPoint{1, 1}, CGPointZero);
              }),
              "Argument must be non-nil");
    for (auto add : {+[](CCParallaxNode*p, CCNode*c) { p->addChild(c, 0, 5); },
                     +[](CCParallaxNode*p, CCNode*c) { p->addChild(c, 0); },
                     +[](CCParallaxNode*p, CCNode*c) { p->addChild(c); }})
        EXPECT_EQ(test::assertionMessage([&] { add(parallax.get(), child.get()); }),
                  "ParallaxNode: use addChild:z:parallaxRatio:positionOffset instead");
    // None of the rejected additions created the children array or a record.
    EXPECT_EQ(parallax->children(), nullptr);
    EXPECT_EQ(parallax->parallaxArray()->count, 0u);

    // A child that already has a parent leaves no record behind.
    auto other = CCNode::node();
    other->addChild(child.get());
    // Only a non-empty assertion message is required here, not its wording.
    EXPECT_NE(test::assertionMessage([&] {
                  parallax->addChild(child.get(), 0, CGPoint{1, 1}, CGPointZero);
              }),
              "");
    EXPECT_EQ(parallax->parallaxArray()->count, 0u);
}

} // namespace cc_parallax_node_test
