/*
 * Tests CCSpriteBatchNode keeping three things in drawing order as sprites are added, nested,
 * removed and reordered: the quads in its texture atlas, its descendants array, and each sprite's
 * atlas index. The first fixture tags each sprite with an id in the red channel of its colour.
 * atlasIds reads those ids back from the atlas quads, drawingOrder walks the node tree on its own,
 * and expectConsistent checks that the atlas, the indices and the descendants all match that walk.
 * Other tests cover atlas growth, drawing past one indexed draw, recomputing only dirty quads, and
 * the factories. The draw fixture renders the same sprites under a plain node and under a batch
 * node, then compares the pixels.
 */
#include "engine/CCSpriteBatchNode.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCScene.h"
#include "engine/CCSpriteSheet.h"
#include "engine/CCTextureAtlas.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "tests/engine/SpriteTestSupport.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/ImageFixtures.h"

namespace cc_sprite_batch_node_test {

// Sprites are told apart in the atlas by the red channel of their vertex colour.
class CCSpriteBatchNodeTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // The target is built after the base SetUp and torn down before the base TearDown, so its
        // lifetime sits inside the base fixture's.
        target.emplace(64, 64); // somewhere to draw
        texture = plainTexture(64, 64);
        batch = CCSpriteBatchNode::batchNodeWithTexture(texture.get());
    }
    void TearDown() override {
        // The batch is released first, then the target, then the base, which reverses the order of
        // SetUp.
        batch = nullptr;
        target.reset();
        SpriteTest::TearDown();
    }

    // Each sprite is an 8 x 8 piece of the shared batch texture, so any of them may join the
    // batch. The id must fit in one colour byte.
    Ref<CCSprite> sprite(uint8_t id) {
        auto s = CCSprite::spriteWithTexture(texture.get(), CGRectMake(0, 0, 8, 8));
        s->setColor(ccc3(id, 0, 0));
        return s;
    }
    static uint8_t idOf(CCSprite* s) { return s->color().r; }

    // Ids in atlas order, read from the atlas's quads.
    std::vector<int> atlasIds() const {
        std::vector<int> ids;
        CCTextureAtlas* atlas = batch->textureAtlas();
        // Only the red channel of each quad's bottom-left vertex colour is read.
        for (unsigned i = 0; i < atlas->totalQuads(); ++i)
            ids.push_back(atlas->quads()[i].bl.colors.r);
        return ids;
    }

    // The drawing order of the tree, walked independently: negative z children, the sprite, the rest.
    static void drawingOrder(CCNode* node, bool isBatch, std::vector<int>& out) {
        // Within each z group the children array's own order is taken, so equal-z siblings are
        // expected in the order the node keeps them. The batch node adds no id of its own.
        CCArray* children = node->children();
        if (children)
            for (CCNode* c : children->as<CCNode>())
                if (c->zOrder() < 0) drawingOrder(c, false, out);
        // Every node below the batch is taken to be a sprite here.
        if (!isBatch) out.push_back(idOf(static_cast<CCSprite*>(node)));
        if (children)
            for (CCNode* c : children->as<CCNode>())
                if (c->zOrder() >= 0) drawingOrder(c, false, out);
    }

    // Descendants, atlas indices and atlas quads all agree with the drawing order.
    void expectConsistent() {
        std::vector<int> expected;
        // Three views must agree with this walk: the atlas quads, the descendants array, and each
        // sprite's atlas index.
        drawingOrder(batch.get(), true, expected);
        EXPECT_EQ(atlasIds(), expected);
        CCArray* descendants = batch->descendants();
        // This is fatal, so the loop below never reads past the end of expected.
        ASSERT_EQ(descendants->count(), expected.size());
        for (unsigned i = 0; i < descendants->count(); ++i) {
            auto* s = static_cast<CCSprite*>(descendants->objectAtIndex(i));
            // A sprite's atlas index must equal its position among the descendants.
            EXPECT_EQ(s->atlasIndex(), i);
            EXPECT_EQ(idOf(s), expected[i]);
            EXPECT_TRUE(s->usesBatchNode());
            EXPECT_EQ(s->batchNode(), batch.get());
        }
    }

    // These are the marks of a sprite that has left, or never joined, a batch: no batch node, no
    // atlas, and the no-index value.
    static void expectSelfRender(CCSprite* s) {
        EXPECT_FALSE(s->usesBatchNode());
        EXPECT_EQ(s->batchNode(), nullptr);
        EXPECT_EQ(s->textureAtlas(), nullptr);
        EXPECT_EQ(s->atlasIndex(), CCSpriteNoAtlasIndex);
    }

    // The target is optional so that it can be built in SetUp and reset in TearDown at the right
    // points.
    std::optional<test::OffscreenTarget> target;
    Ref<CCTexture2D> texture;
    Ref<CCSpriteBatchNode> batch;
};

TEST_F(CCSpriteBatchNodeTest, ChildrenOfZMinusOneZeroAndOneTakeIndicesZeroOneTwoInAnyOrderOfAdding) {
    std::vector<int> zs = {-1, 0, 1};
    // The vector starts sorted, so do-while tests the first order, and next_permutation then
    // visits the other five.
    do {
        SCOPED_TRACE(testing::Message() << zs[0] << " " << zs[1] << " " << zs[2]);
        // A fresh batch is made on each pass, so earlier permutations leave nothing behind.
        batch = CCSpriteBatchNode::batchNodeWithTexture(texture.get());
        std::vector<Ref<CCSprite>> sprites;
        for (int z : zs) {
            // The id is 10 + z, so z = -1, 0 and 1 give ids 9, 10 and 11, and each sprite's
            // expected index is z + 1. For example, with the order 1, -1, 0, the z = 1 sprite ends
            // at index 2.
            sprites.push_back(sprite(uint8_t(10 + z)));
            batch->addChild(sprites.back().get(), z);
        }
        for (const auto& s : sprites)
            EXPECT_EQ(s->atlasIndex(), unsigned(s->zOrder() + 1));
        EXPECT_EQ(atlasIds(), (std::vector<int>{9, 10, 11}));
        expectConsistent();
    } while (std::next_permutation(zs.begin(), zs.end()));
}

TEST_F(CCSpriteBatchNodeTest, GrandchildrenGoBeforeOrAfterTheirParentsQuadByTheirZ) {
    for (uint8_t id = 1; id <= 3; ++id)
        batch->addChild(sprite(id).get());
    auto parent = sprite(4);
    batch->addChild(parent.get());
    // Ids 1 to 3 take indices 0 to 2, so the parent is fourth.
    ASSERT_EQ(parent->atlasIndex(), 3u);

    auto below = sprite(5);
    parent->addChild(below.get(), -1);
    // A child at z -1 takes its parent's old index, and the parent shifts to 4.
    EXPECT_EQ(below->atlasIndex(), 3u);
    EXPECT_EQ(parent->atlasIndex(), 4u);

    auto above = sprite(6);
    parent->addChild(above.get(), 1);
    EXPECT_EQ(above->atlasIndex(), 5u);

    // A sibling after a sprite whose children lie below it comes after that sprite's own quad.
    auto onlyBelow = sprite(7);
    // The child at z -2 is added before onlyBelow joins, so both quads enter together: 8, then 7.
    onlyBelow->addChild(sprite(8).get(), -2);
    batch->addChild(onlyBelow.get(), 5);
    batch->addChild(sprite(9).get(), 6);
    // Sprite 4's subtree runs 5, 4, 6. onlyBelow's subtree, 8 then 7, follows it because of its z
    // of 5, and 9 at z 6 comes last.
    EXPECT_EQ(atlasIds(), (std::vector<int>{1, 2, 3, 5, 4, 6, 8, 7, 9}));
    expectConsistent();
}

TEST_F(CCSpriteBatchNodeTest, RemovingASpriteTakesItsSubtreeOutAndShiftsLaterDescendants) {
    batch->addChild(sprite(1).get());
    auto removed = sprite(2);
    auto childA = sprite(3), childB = sprite(4);
    removed->addChild(childA.get(), -1);
    removed->addChild(childB.get(), 1);
    batch->addChild(removed.get());
    auto later = sprite(5), last = sprite(6);
    batch->addChild(later.get());
    batch->addChild(last.get());
    // The order is 1, 3, 2, 4, 5, 6, so the last sprite sits at index 5.
    ASSERT_EQ(last->atlasIndex(), 5u);

    // Removing sprite 2 also takes out its two children's quads: 6 − 3 leaves 3 quads, and the
    // later sprites move down by three.
    batch->removeChild(removed.get(), true);
    EXPECT_EQ(batch->textureAtlas()->totalQuads(), 3u);
    EXPECT_EQ(later->atlasIndex(), 1u);
    EXPECT_EQ(last->atlasIndex(), 2u);
    for (CCSprite* s : {removed.get(), childA.get(), childB.get()})
        expectSelfRender(s);
    EXPECT_EQ(removed->parent(), nullptr);
    // Only the removed sprite is cut from the batch. Its children keep it as their parent.
    EXPECT_EQ(childA->parent(), removed.get()); // the subtree stays together
    expectConsistent();

    // A sprite that is no longer a child fails an assertion when removed again.
    EXPECT_THROW(batch->removeChild(removed.get(), true), platform::AssertionFailure);
    // A null child is accepted and changes nothing, since only the index-0 removal shows in the
    // ids below.
    batch->removeChild(nullptr, true);
    batch->removeChildAtIndex(0, true);
    EXPECT_EQ(atlasIds(), (std::vector<int>{5, 6}));
    expectConsistent();
}

TEST_F(CCSpriteBatchNodeTest, RemovingASpriteTakesOutTheQuadAtItsAtlasIndex) {
    // A tile layer puts cells of its own in the atlas, so a sprite's atlas index can be ahead of its place
    // among the descendants.
    auto s = sprite(2);
    // The sprite first takes atlas index 0.
    batch->addChild(s.get());
    ccV3F_C4B_T2F_Quad cell = s->quad();
    cell.bl.colors.r = 7;
    // A foreign quad is slid in at 0. The sprite's index is moved to 1 by hand to match, while it
    // stays first among the descendants.
    batch->textureAtlas()->insertQuad(cell, 0);
    s->setAtlasIndex(1);

    batch->removeChild(s.get(), true);
    // The quad at index 1 is the one removed, leaving the foreign quad with id 7.
    EXPECT_EQ(atlasIds(), (std::vector<int>{7}));
    EXPECT_EQ(batch->descendants()->count(), 0u);
}

// Removals in a row leave their gaps to be closed at once; whatever reads the order next (an index, the
// atlas, the descendants, a colour change, an insertion) sees it whole.
TEST_F(CCSpriteBatchNodeTest, RemovalsInARowKeepEveryReaderInDrawingOrder) {
    std::vector<Ref<CCSprite>> sprites;
    for (uint8_t id = 1; id <= 12; ++id) {
        sprites.push_back(sprite(id));
        batch->addChild(sprites.back().get());
    }
    auto grandchild = sprite(50);
    // sprites[5] is id 6, and its grandchild with id 50 goes above it.
    sprites[5]->addChild(grandchild.get(), 1);
    for (int i : {0, 1, 2, 5, 9})
        batch->removeChild(sprites[size_t(i)].get(), true);
    EXPECT_FALSE(grandchild->usesBatchNode());
    // The index is cleared at once, even while the gaps are still open.
    EXPECT_EQ(sprites[0]->atlasIndex(), CCSpriteNoAtlasIndex);

    // A colour change while the gaps are open lands on the sprite's own quad.
    sprites[7]->setColor(ccc3(80, 0, 0));
    // The ids left are 4, 5, 7, 80, 9, 11 and 12, which puts id 80 at index 3.
    EXPECT_EQ(sprites[7]->atlasIndex(), 3u); // after 4, 5 and 7 (ids)
    expectConsistent();

    batch->removeChild(sprites[3].get(), true);
    batch->removeChild(sprites[11].get(), true);
    // Id 1 comes back at z -1, ahead of every z 0 sprite.
    batch->addChild(sprites[0].get(), -1);
    // Id 6 comes back at z 1, still holding grandchild 50, so the two come last as 6 then 50.
    batch->addChild(sprites[5].get(), 1);
    expectConsistent();
    EXPECT_EQ(atlasIds(), (std::vector<int>{1, 5, 7, 80, 9, 11, 6, 50}));
}

TEST_F(CCSpriteBatchNodeTest, TheAtlasGrowsByAThirdPlusOneWhenFull) {
    ASSERT_EQ(batch->textureAtlas()->capacity(), kDefaultSpriteBatchCapacity);
    for (int i = 0; i < 29; ++i)
        batch->addChild(sprite(uint8_t(i)).get());
    // With 29 sprites the capacity is still 29.
    EXPECT_EQ(batch->textureAtlas()->capacity(), 29u);
    batch->addChild(sprite(29).get());
    // The 30th sprite finds the atlas full, and the capacity becomes 40. Likewise the 41st takes
    // 40 to 54. Both fit (capacity + 1) × 4 / 3 in integer arithmetic: 30 × 4 / 3 = 40 and 41 × 4
    // / 3 = 54.
    EXPECT_EQ(batch->textureAtlas()->capacity(), 40u);
    for (int i = 30; i < 41; ++i)
        batch->addChild(sprite(uint8_t(i)).get());
    EXPECT_EQ(batch->textureAtlas()->capacity(), 54u);
    expectConsistent();
}

TEST_F(CCSpriteBatchNodeTest, GrowsPastWhatOneIndexedDrawAddressesAndDrawsEverySprite) {
    // This is the most quads that one indexed draw can address.
    constexpr unsigned kPerDraw = CCTextureAtlas::kMaxQuadsPerDraw;
    // Sprites outside the 64 x 64 target fill the first draw's quads but one; the marked ones are seen.
    struct Mark {
        // Marks must be listed in rising index order, because one pointer walks them while the
        // sprites are made.
        unsigned index;
        CGPoint at;
        ccColor3B color;
    } marks[] = {{0, {8, 8}, {255, 0, 0}},
                 {kPerDraw - 1, {24, 8}, {0, 255, 0}},
                 {kPerDraw, {40, 8}, {0, 0, 255}},
                 {kPerDraw + 2, {8, 40}, {255, 255, 0}}};
    // Three past the limit gives the second draw quads of its own. The marks are the first quad,
    // the last quad of the first draw, the first quad of the second, and the very last.
    const unsigned count = kPerDraw + 3;
    const Mark* next = marks;
    for (unsigned i = 0; i < count; ++i) {
        auto s = CCSprite::spriteWithTexture(texture.get(), CGRectMake(0, 0, 8, 8));
        // Unmarked sprites are placed at -40, -40, outside the 64 x 64 target.
        s->setPosition(ccp(-40, -40));
        if (next != std::end(marks) && next->index == i) {
            s->setPosition(next->at);
            s->setColor(next->color);
            ++next;
        }
        batch->addChild(s.get());
    }
    EXPECT_EQ(batch->textureAtlas()->totalQuads(), count);
    EXPECT_GT(batch->textureAtlas()->capacity(), kPerDraw);

    // draw is called directly here, not through a scene, so the client arrays it uses are enabled
    // around the call and disabled after it.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    batch->draw();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    for (const Mark& m : marks) {
        // Each marked sprite must leave its own colour, fully opaque, at the point it was placed.
        test::Texel t = target->pixel(int(m.at.x), int(m.at.y));
        EXPECT_EQ((std::vector<int>{t.r, t.g, t.b, t.a}),
                  (std::vector<int>{m.color.r, m.color.g, m.color.b, 255}))
            << "sprite " << m.index;
    }
    // Nothing where no marked sprite lies.
    EXPECT_EQ(target->pixel(40, 40).a, 0);
}

TEST_F(CCSpriteBatchNodeTest, RandomEditsKeepAtlasDescendantsAndIndicesInDrawingOrder) {
    // The fixed seed makes every run take the same 300 steps.
    std::mt19937 random(20240611);
    // Returns a value from 0 to n − 1.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    std::vector<Ref<CCSprite>> inBatch;
    uint8_t nextId = 1;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        // An empty batch always gets an add. Otherwise ops 0 to 2 add, 3 and 4 reorder, and 5
        // removes.
        int op = inBatch.empty() ? 0 : pick(6);
        if (op <= 2) {
            // A new sprite, sometimes with a subtree built before it joins.
            auto s = sprite(nextId++);
            std::vector<Ref<CCSprite>> added{s};
            if (pick(3) == 0) {
                auto c = sprite(nextId++);
                // The grandchild is never tracked in inBatch, so it is never picked for an edit
                // itself.
                c->addChild(sprite(nextId++).get(), pick(3) - 1);
                s->addChild(c.get(), pick(3) - 1);
                added.push_back(c);
            }
            // z runs from -2 to 2.
            int z = pick(5) - 2;
            if (inBatch.empty() || pick(2) == 0)
                batch->addChild(s.get(), z);
            else
                inBatch[size_t(pick(int(inBatch.size())))]->addChild(s.get(), z);
            inBatch.insert(inBatch.end(), added.begin(), added.end());
        } else if (op == 3 || op == 4) {
            CCSprite* s = inBatch[size_t(pick(int(inBatch.size())))].get();
            s->parent()->reorderChild(s, pick(5) - 2);
        } else {
            Ref<CCSprite> s = inBatch[size_t(pick(int(inBatch.size())))];
            s->parent()->removeChild(s.get(), true);
            expectSelfRender(s.get());
        }
        // Sprites that left the batch, such as children of a removed sprite, are dropped from
        // tracking.
        inBatch.erase(std::remove_if(inBatch.begin(), inBatch.end(),
                                     [](const Ref<CCSprite>& s) { return !s->usesBatchNode(); }),
                      inBatch.end());
        expectConsistent();
        // Stopping at the first failing step keeps the trace pointing at it.
        if (HasFailure()) return;
    }
    // Renumbering from scratch gives the indices the edits kept.
    std::vector<uint32_t> kept;
    for (CCSprite* s : batch->descendants()->as<CCSprite>())
        kept.push_back(s->atlasIndex());
    // Renumbering from index 0 must cover every descendant and give back the same indices the
    // edits had kept.
    EXPECT_EQ(batch->rebuildIndexInOrder(batch.get(), 0), batch->descendants()->count());
    for (unsigned i = 0; i < kept.size(); ++i)
        EXPECT_EQ(static_cast<CCSprite*>(batch->descendants()->objectAtIndex(i))->atlasIndex(), kept[i]);
}

TEST_F(CCSpriteBatchNodeTest, ReorderingToTheSameZChangesNothingAndToAnotherMovesTheSubtree) {
    auto a = sprite(1), b = sprite(2), c = sprite(3);
    b->addChild(sprite(4).get(), 1);
    batch->addChild(a.get(), 0);
    batch->addChild(b.get(), 0);
    batch->addChild(c.get(), 0);
    a->setTag(7);
    // Setting the same z leaves the order at 1, 2, 4, 3.
    batch->reorderChild(a.get(), 0);
    EXPECT_EQ(atlasIds(), (std::vector<int>{1, 2, 4, 3}));

    // b moves to z 1 together with its child 4, so both move after 3.
    batch->reorderChild(b.get(), 1);
    EXPECT_EQ(atlasIds(), (std::vector<int>{1, 3, 2, 4}));
    // a at z 2 goes last, and its tag survives the move.
    batch->reorderChild(a.get(), 2);
    EXPECT_EQ(atlasIds(), (std::vector<int>{3, 2, 4, 1}));
    EXPECT_EQ(a->tag(), 7);
    expectConsistent();
    // A sprite that is not a child fails an assertion.
    EXPECT_THROW(batch->reorderChild(sprite(9).get(), 1), platform::AssertionFailure);
}

TEST_F(CCSpriteBatchNodeTest, RemovingAllChildrenReturnsEveryDescendantToSelfRender) {
    auto parent = sprite(1);
    auto child = sprite(2);
    auto grandchild = sprite(3);
    child->addChild(grandchild.get());
    parent->addChild(child.get());
    batch->addChild(parent.get());
    batch->addChild(sprite(4).get());

    // All three levels of the first subtree leave the batch together with the sibling.
    batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch->textureAtlas()->totalQuads(), 0u);
    EXPECT_EQ(batch->descendants()->count(), 0u);
    for (CCSprite* s : {parent.get(), child.get(), grandchild.get()})
        expectSelfRender(s);
    // Still usable on their own, with quads in their own space.
    grandchild->setColor(ccc3(1, 2, 3));
    // Once out of the batch, the quad is in the sprite's own space, so its bottom-left corner is
    // at x 0.
    EXPECT_EQ(grandchild->quad().bl.vertices.x, 0);

    // A batch node that goes away lets its sprites go back to self-render as well.
    auto kept = sprite(5);
    batch->addChild(kept.get());
    // Releasing the batch while a sprite is still in it must turn the sprite back to self-render.
    // setOpacity then works on the sprite alone.
    batch = nullptr;
    expectSelfRender(kept.get());
    kept->setOpacity(10);
}

TEST_F(CCSpriteBatchNodeTest, ASpriteInTheBatchLettingGoOfAllItsChildrenTakesTheirSubtreesOut) {
    batch->addChild(sprite(1).get());
    auto parent = sprite(2);
    auto below = sprite(3), above = sprite(4), grandchild = sprite(5);
    above->addChild(grandchild.get(), -1);
    parent->addChild(below.get(), -1);
    parent->addChild(above.get(), 1);
    batch->addChild(parent.get());
    batch->addChild(sprite(6).get());
    // Drawing order is 1, then parent 2's below child 3, then 2, then above's subtree: grandchild
    // 5 first because of its z of -1, then 4, and finally 6.
    ASSERT_EQ(atlasIds(), (std::vector<int>{1, 3, 2, 5, 4, 6}));

    parent->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(atlasIds(), (std::vector<int>{1, 2, 6}));
    // Three child quads go, and the parent keeps index 1 after sprite 1.
    EXPECT_EQ(parent->atlasIndex(), 1u);
    for (CCSprite* s : {below.get(), above.get(), grandchild.get()})
        expectSelfRender(s);
    expectConsistent();

    // The parent takes children again at their place in drawing order.
    parent->addChild(below.get(), -1);
    // The re-added child at z -1 goes in just ahead of its parent's quad.
    EXPECT_EQ(atlasIds(), (std::vector<int>{1, 3, 2, 6}));
    expectConsistent();
}

TEST_F(CCSpriteBatchNodeTest, ChildrenMustBeSpritesOfTheBatchTexture) {
    EXPECT_THROW(batch->addChild(CCNode::node().get()), platform::AssertionFailure);
    // A freshly made texture is a different object from the batch's texture, so this sprite is
    // turned away.
    EXPECT_THROW(batch->addChild(CCSprite::spriteWithTexture(plainTexture(64, 64).get()).get()),
                 platform::AssertionFailure);
    auto withForeignChild = sprite(1);
    withForeignChild->addChild(CCNode::node().get());
    // A sprite with a non-sprite child is turned away as a whole.
    EXPECT_THROW(batch->addChild(withForeignChild.get()), platform::AssertionFailure);
    // None of the three failed adds leaves a quad or a child behind.
    EXPECT_EQ(batch->textureAtlas()->totalQuads(), 0u);
    EXPECT_EQ(batch->children()->count(), 0u);

    // Sprites made by the batch node are in batch mode but not yet its children.
    auto made = batch->createSpriteWithRect(CGRectMake(8, 8, 16, 16));
    EXPECT_TRUE(made->usesBatchNode());
    auto initialised = make<CCSprite>();
    batch->initSprite(initialised.get(), CGRectMake(0, 0, 4, 4));
    EXPECT_EQ(initialised->batchNode(), batch.get());
    EXPECT_EQ(initialised->texture(), texture.get());
    EXPECT_EQ(initialised->textureRect(), CGRectMake(0, 0, 4, 4));
    EXPECT_EQ(made->parent(), nullptr);
    EXPECT_EQ(made->atlasIndex(), CCSpriteNoAtlasIndex);
    // Its children join the atlas with it.
    auto below = sprite(2);
    made->addChild(below.get(), -1);
    // The parent is not in the atlas yet, so its child gets no index.
    EXPECT_EQ(below->atlasIndex(), CCSpriteNoAtlasIndex);
    batch->addChild(made.get());
    // Both join when the parent is added: the child at 0 and the parent at 1.
    EXPECT_EQ(below->atlasIndex(), 0u);
    EXPECT_EQ(made->atlasIndex(), 1u);
}

// Counts the quads it recomputes; every sprite's own updateTransform is the one called.
class CountingSprite : public CCSprite {
public:
    // Calls the base updateTransform after counting, so the quad is still computed.
    void updateTransform() override {
        ++updates;
        CCSprite::updateTransform();
    }
    int updates = 0;
};

TEST_F(CCSpriteBatchNodeTest, DrawRecomputesOnlyDirtyQuadsThroughEachSpritesOwnUpdate) {
    batch->addChild(sprite(1).get()); // the first descendant is a plain sprite
    auto counting = make<CountingSprite>();
    counting->initWithTexture(texture.get(), CGRectMake(0, 0, 4, 4));
    batch->addChild(counting.get());
    auto other = make<CountingSprite>();
    other->initWithTexture(texture.get(), CGRectMake(0, 0, 4, 4));
    batch->addChild(other.get());

    // On the first draw each newly added quad is computed once.
    batch->draw();
    EXPECT_EQ(counting->updates, 1);
    EXPECT_EQ(other->updates, 1);
    // A second draw with nothing changed recomputes nothing.
    batch->draw();
    EXPECT_EQ(counting->updates, 1);
    // Moving one sprite dirties only its quad, so only its count goes up.
    counting->setPosition(ccp(5, 5));
    batch->draw();
    EXPECT_EQ(counting->updates, 2);
    EXPECT_EQ(other->updates, 1);
}

TEST_F(CCSpriteBatchNodeTest, FactoriesAndFormerNames) {
    // A texture without premultiplied alpha gets plain alpha blending.
    EXPECT_EQ(batch->blendFunc(), (ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    // The second argument sets the atlas capacity, 5 here.
    auto premultiplied = CCSpriteBatchNode::batchNodeWithTexture(premultipliedTexture(8, 8).get(), 5);
    EXPECT_EQ(premultiplied->blendFunc(), (ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST}));
    EXPECT_EQ(premultiplied->textureAtlas()->capacity(), 5u);
    // A texture without premultiplied alpha turns the blending to plain alpha; it is the atlas's texture.
    auto plain = plainTexture(8, 8);
    premultiplied->setTexture(plain.get());
    EXPECT_EQ(premultiplied->textureAtlas()->texture(), plain.get());
    EXPECT_EQ(premultiplied->blendFunc(), (ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));

    sandbox_.addBundleFile("sheet.png",
                           bytesAsString(fixtures::makePNG(16, 16, fixtures::solid({1, 2, 3, 255}))));
    auto fromFile = CCSpriteBatchNode::batchNodeWithFile("sheet.png");
    ASSERT_TRUE(fromFile);
    // The file's image is loaded through the shared texture cache, so it is the same texture
    // object that the cache returns.
    EXPECT_EQ(fromFile->texture(), CCTextureCache::sharedTextureCache()->addImage("sheet.png").get());
    EXPECT_FALSE(CCSpriteBatchNode::batchNodeWithFile("missing.png"));
    // The older sheet class takes a capacity the same way, and sprites made for it report the
    // sheet as their batch node.
    auto sheet = CCSpriteSheet::spriteSheetWithFile("sheet.png", 3);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->textureAtlas()->capacity(), 3u);
    auto s = CCSprite::spriteWithSpriteSheet(sheet.get(), CGRectMake(0, 0, 4, 4));
    sheet->addChild(s.get());
    EXPECT_EQ(s->batchNode(), sheet.get());
}

// ---- Drawing

class CCSpriteBatchNodeDrawTest : public test::DirectorFixture {
protected:
    void SetUp() override {
        test::DirectorFixture::SetUp();
        // The texture cache is purged on both sides of each test, so no texture is shared between
        // tests.
        CCTextureCache::purgeSharedTextureCache();
        // A sheet with colour everywhere and a half-transparent band, so blending shows.
        auto png = fixtures::makePNG(128, 128, [](int x, int y, int, int) {
            return fixtures::Rgba8{uint8_t(x * 2), uint8_t(y * 2), uint8_t((x ^ y) * 4),
                                   uint8_t(y >= 96 ? 128 : 255)};
        });
        auto image = platform::Image::imageWithData(png);
        sheet = make<CCTexture2D>();
        ASSERT_TRUE(sheet->initWithImage(image.get()));
    }
    void TearDown() override {
        CCTextureCache::purgeSharedTextureCache();
        test::DirectorFixture::TearDown();
    }

    // The same sprites, each set up by the same code, under `root`: a batch node or a plain node.
    void populate(CCNode* root) {
        auto add = [&](CCNode* parent, CGRect rect, int z, const std::function<void(CCSprite*)>& setup) {
            auto s = CCSprite::spriteWithTexture(sheet.get(), rect);
            setup(s.get());
            parent->addChild(s.get(), z);
            return s;
        };
        add(root, CGRectMake(0, 0, 32, 32), 0, [](CCSprite* s) { s->setPosition(ccp(60, 60)); });
        add(root, CGRectMake(32, 0, 32, 32), 0, [](CCSprite* s) {
            s->setPosition(ccp(150, 80));
            s->setRotation(30);
            s->setScale(1.5f);
            s->setOpacity(200);
        });
        add(root, CGRectMake(64, 0, 24, 40), 2, [&](CCSprite* s) {
            s->setDisplayFrame(CCSpriteFrame::frameWithTexture(sheet.get(), CGRectMake(64, 0, 24, 40), true,
                                                               ccp(2, -1), CGSizeMake(30, 44))
                                   .get());
            s->setPosition(ccp(250, 200));
            s->setFlipX(true);
        });
        // This rectangle lies in the half-transparent band from row 96.
        add(root, CGRectMake(0, 96, 40, 30), -1, [&](CCSprite* s) {
            s->setDisplayFrame(CCSpriteFrame::frameWithTexture(sheet.get(), CGRectMake(0, 96, 40, 30), false,
                                                               ccp(-3, 2), CGSizeMake(48, 36))
                                   .get());
            s->setPosition(ccp(70, 220));
            s->setFlipY(true);
            s->setColor(ccc3(255, 128, 64));
            s->setScaleX(2);
        });
        auto parent = add(root, CGRectMake(0, 32, 32, 32), 1, [](CCSprite* s) {
            s->setPosition(ccp(380, 110));
            s->setRotation(15);
        });
        // Under the parent, one child sits at z -1 and one at z 1, and the z 1 child has a
        // grandchild of its own.
        add(parent.get(), CGRectMake(32, 64, 16, 16), -1, [](CCSprite* s) { s->setPosition(ccp(4, 6)); });
        auto child = add(parent.get(), CGRectMake(48, 64, 16, 16), 1, [](CCSprite* s) {
            s->setPosition(ccp(32, 32));
            s->setScale(2);
            s->setRotation(45);
            s->setAnchorPoint(ccp(0.25f, 0.75f));
        });
        add(child.get(), CGRectMake(96, 32, 24, 24), 0, [](CCSprite* s) {
            s->setPosition(ccp(16, 16));
            s->setOpacity(160);
        });
        auto hidden =
            add(root, CGRectMake(0, 0, 64, 64), 0, [](CCSprite* s) { s->setPosition(ccp(300, 60)); });
        // The invisible sprite still has a quad in a batch, which is why nine quads are counted.
        hidden->setVisible(false);
    }

    platform::PixelBuffer drawOnce(CCNode* root) {
        auto scene = CCScene::node();
        scene->addChild(root);
        // The first call starts the director, and later calls swap the scene.
        if (director->runningScene())
            director->replaceScene(scene.get());
        else
            director->runWithScene(scene.get());
        // After one refresh, the drawn frame is read back.
        refreshes(1);
        return pixels();
    }

    Ref<CCTexture2D> sheet;
};

TEST_F(CCSpriteBatchNodeDrawTest, ABatchDrawsWhatItsSpritesDrawOneByOne) {
    auto single = CCNode::node();
    populate(single.get());
    platform::PixelBuffer expected = drawOnce(single.get());

    auto batch = CCSpriteBatchNode::batchNodeWithTexture(sheet.get());
    populate(batch.get());
    platform::PixelBuffer batched = drawOnce(batch.get());
    // All nine sprites, the invisible one included, have quads.
    EXPECT_EQ(batch->textureAtlas()->totalQuads(), 9u);

    ASSERT_EQ(batched.width, expected.width);
    ASSERT_EQ(batched.height, expected.height);
    int inked = 0, different = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            auto e = expected.at(x, y), b = batched.at(x, y);
            if (e.r || e.g || e.b) ++inked;
            // The batch computes corners on the CPU, the sprites through the GL matrix: interpolated
            // texture coordinates may round one step apart.
            if (std::abs(e.r - b.r) > 1 || std::abs(e.g - b.g) > 1 || std::abs(e.b - b.b) > 1 || e.a != b.a)
                ++different;
        }
    // More than 5000 coloured pixels shows the scene really drew something.
    EXPECT_GT(inked, 5000);
    EXPECT_EQ(different, 0);

    // An invisible batch node draws nothing.
    auto hidden = CCSpriteBatchNode::batchNodeWithTexture(sheet.get());
    populate(hidden.get());
    hidden->setVisible(false);
    platform::PixelBuffer none = drawOnce(hidden.get());
    // Every seventh pixel in each direction must stay opaque black.
    for (int y = 0; y < none.height; y += 7)
        for (int x = 0; x < none.width; x += 7)
            ASSERT_EQ(none.at(x, y), (platform::PixelBuffer::RGBA{0, 0, 0, 255}));
}

} // namespace cc_sprite_batch_node_test
