/*
 * Google Test cases for CCSprite, CCSpriteFrame and sprites in batch mode, run on the SpriteTest
 * fixture and its texture and comparison helpers. The first group drives sprites that draw
 * themselves: it sets texture rectangles, flips, frames, colours and animations, then reads the
 * results back from quad(), contentSize(), descriptions and the factory functions. The second
 * group uses CCSpriteBatchModeTest, which owns a drawing target, a 64 × 64 texture and a batch
 * node on that texture, and reads each sprite's quad from the batch's texture atlas at the
 * sprite's atlasIndex. In batch mode the geometry is checked only after batch->draw(), which is
 * when dirty sprites write their quads.
 */
#include "engine/CCSprite.h"

#include <optional>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "engine/CCSpriteBatchNode.h"
#include "engine/CCTextureAtlas.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/SpriteTestSupport.h"
#include "tests/support/ImageFixtures.h"

namespace cc_sprite_test {

using CCSpriteTest = SpriteTest;

// Expectations are written as doubled texel positions over twice the texture size, so px(1, 256)
// is half a texel in from the left edge of a 128-texel texture and px(127, 256) is half a texel
// short of texel 64.
constexpr float px(float n, float size) {
    return n / size;
}

// Picks out a vertex's colour so that a whole ccColor4B can be compared in one EXPECT_EQ.
ccColor4B colorOf(const ccV3F_C4B_T2F& v) {
    return v.colors;
}

TEST_F(CCSpriteTest, TextureCoordinatesAreInsetByHalfATexelAndFollowRotationAndFlips) {
    // Each case gives the texture size, the rectangle and its flags, and the texture coordinates
    // expected at the corners in bl, br, tl, tr order.
    struct Case {
        const char* name;
        unsigned width, height;
        CGRect rect;
        bool rotated, flipX, flipY;
        QuadUV expected;
    };
    // Not rotated: left/right across, top/bottom down. Rotated: the region spans the rectangle's height
    // across and its width down, and the corners turn with it.
    const float l = px(1, 256), r = px(127, 256);
    // Worked example: on the 256 texture, the rectangle (10, 20, 30, 40) turned has u running from
    // texel 10 to 10 + 40 = 50 and v from 20 to 20 + 30 = 50, so with the half-texel inset ru =
    // 21/512, rU = 99/512, rv = 41/512 and rV = 99/512.
    const float ru = px(21, 512), rU = px(99, 512), rv = px(41, 512), rV = px(99, 512);
    // v grows down the texture, so the unrotated bottom corners carry the larger v. The flipY case
    // on a 128 × 64 texture gives u from (2·32+1)/256 to (2·64−1)/256 and v from (2·16+1)/128 to
    // (2·32−1)/128.
    const Case cases[] = {
        {"64x64 at the origin",
         128,
         128,
         CGRectMake(0, 0, 64, 64),
         false,
         false,
         false,
         {{l, r}, {r, r}, {l, l}, {r, l}}},
        {"flipX exchanges left and right",
         128,
         128,
         CGRectMake(0, 0, 64, 64),
         false,
         true,
         false,
         {{r, r}, {l, r}, {r, l}, {l, l}}},
        {"flipY exchanges top and bottom",
         128,
         64,
         CGRectMake(32, 16, 32, 16),
         false,
         false,
         true,
         {{px(65, 256), px(33, 128)},
          {px(127, 256), px(33, 128)},
          {px(65, 256), px(63, 128)},
          {px(127, 256), px(63, 128)}}},
        {"rotated",
         256,
         256,
         CGRectMake(10, 20, 30, 40),
         true,
         false,
         false,
         {{ru, rv}, {ru, rV}, {rU, rv}, {rU, rV}}},
        {"rotated, flipX exchanges top and bottom",
         256,
         256,
         CGRectMake(10, 20, 30, 40),
         true,
         true,
         false,
         {{ru, rV}, {ru, rv}, {rU, rV}, {rU, rv}}},
        {"rotated, flipY exchanges left and right",
         256,
         256,
         CGRectMake(10, 20, 30, 40),
         true,
         false,
         true,
         {{rU, rv}, {rU, rV}, {ru, rv}, {ru, rV}}},
    };
    // Each case builds a fresh sprite, so flips from one case never carry over into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = CCSprite::spriteWithTexture(plainTexture(c.width, c.height).get());
        ASSERT_TRUE(sprite);
        sprite->setTextureRect(c.rect, c.rotated);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        expectTexCoords(sprite->quad(), c.expected);
        // contentSize stays the rectangle's size even when the rectangle is rotated: the rotated
        // cases expect 30 × 40, not 40 × 30.
        EXPECT_EQ(sprite->contentSize(), c.rect.size);
    }
}

TEST_F(CCSpriteTest, TrimmedFrameSitsInsideItsUntrimmedAreaWithAndWithoutFlips) {
    auto texture = plainTexture(128, 128);
    // 50 x 40 shown of a 64 x 64 image whose trimmed centre is 3 right and 2 down of the untrimmed one.
    auto frame = CCSpriteFrame::frameWithTexture(texture.get(), CGRectMake(8, 8, 50, 40), false, ccp(3, -2),
                                                 CGSizeMake(64, 64));
    struct Case {
        bool flipX, flipY;
        CGPoint offset;
    };
    // The offset is half the trimmed-away margin plus the frame's offset, with y measured up: x =
    // (64 − 50)/2 + 3 = 10 and y = (64 − 40)/2 − 2 = 10. flipX negates the x offset, giving 7 − 3
    // = 4, and flipY negates the y offset, giving 12 + 2 = 14.
    const Case cases[] = {
        {false, false, {10, 10}}, {true, false, {4, 10}}, {false, true, {10, 14}}, {true, true, {4, 14}}};
    for (const Case& c : cases) {
        // Each combination is tried with the flips set both before and after the frame. So
        // setDisplayFrame must keep flips that are already set, and the flip setters must adjust
        // an offset that is already applied.
        for (bool flipFirst : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "flipX " << c.flipX << " flipY " << c.flipY << " flip first " << flipFirst);
            auto sprite = CCSprite::spriteWithTexture(texture.get());
            if (flipFirst) {
                sprite->setFlipX(c.flipX);
                sprite->setFlipY(c.flipY);
            }
            sprite->setDisplayFrame(frame.get());
            if (!flipFirst) {
                sprite->setFlipX(c.flipX);
                sprite->setFlipY(c.flipY);
            }
            EXPECT_EQ(sprite->offsetPosition(), c.offset);
            // contentSize is the untrimmed size, while the quad covers only the 50 × 40 shown
            // part, placed at the offset.
            EXPECT_EQ(sprite->contentSize(), CGSizeMake(64, 64));
            const CGPoint o = c.offset;
            expectCorners(sprite->quad(),
                          {{o.x, o.y}, {o.x + 50, o.y}, {o.x, o.y + 40}, {o.x + 50, o.y + 40}});
        }
    }
}

TEST_F(CCSpriteTest, PremultipliedTextureScalesTheVertexColourWhileColorAnswersTheColourAsSet) {
    auto sprite = CCSprite::spriteWithTexture(premultipliedTexture(16, 16).get());
    ASSERT_TRUE(sprite);
    // A texture with premultiplied alpha turns opacity-modifies-RGB on and selects the
    // CC_BLEND_SRC / CC_BLEND_DST pair.
    EXPECT_TRUE(sprite->doesOpacityModifyRGB());
    EXPECT_EQ(sprite->blendFunc(), (ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST}));

    sprite->setOpacity(128);
    // Opacity 128 scales white to 255 · 128 / 255 = 128 in every channel of the vertex colour.
    EXPECT_EQ(colorOf(sprite->quad().bl), (ccColor4B{128, 128, 128, 128}));
    EXPECT_EQ(sprite->color(), ccWHITE);

    sprite->setColor(ccc3(200, 100, 50));
    // Each channel is scaled by 128/255 and truncated: 200 → 100, 100 → 50, 50 → 25. All four
    // corners carry the same colour.
    for (const auto& v : {sprite->quad().bl, sprite->quad().br, sprite->quad().tl, sprite->quad().tr})
        EXPECT_EQ(colorOf(v), (ccColor4B{100, 50, 25, 128}));
    // color() answers the unscaled colour the caller set, not the scaled vertex colour.
    EXPECT_EQ(sprite->color(), ccc3(200, 100, 50));

    // Turning the scaling off keeps the colour the caller set.
    sprite->setOpacityModifyRGB(false);
    EXPECT_EQ(sprite->color(), ccc3(200, 100, 50));
    EXPECT_EQ(colorOf(sprite->quad().tr), (ccColor4B{200, 100, 50, 128}));

    // A texture without premultiplied alpha: plain alpha blending, no scaling.
    sprite->setOpacityModifyRGB(true);
    // Setting a texture decides the flag again from that texture, which overrides the
    // setOpacityModifyRGB(true) just before it.
    sprite->setTexture(plainTexture(16, 16).get());
    EXPECT_FALSE(sprite->doesOpacityModifyRGB());
    EXPECT_EQ(sprite->blendFunc(), (ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
}

TEST_F(CCSpriteTest, FramesAreRecognisedAndTheDisplayedFrameRestoresTheSpriteExactly) {
    auto texture = plainTexture(256, 256);
    auto trimmedRotated = CCSpriteFrame::frameWithTexture(texture.get(), CGRectMake(10, 20, 30, 40), true,
                                                          ccp(1, 2), CGSizeMake(36, 48));
    auto other = CCSpriteFrame::frameWithTexture(texture.get(), CGRectMake(100, 0, 16, 16), ccp(0, 0));

    auto sprite = CCSprite::spriteWithSpriteFrame(trimmedRotated.get());
    ASSERT_TRUE(sprite);
    // isFrameDisplayed compares what a frame shows, so a frame of another rectangle on the same
    // texture does not count as displayed.
    EXPECT_TRUE(sprite->isFrameDisplayed(trimmedRotated.get()));
    EXPECT_FALSE(sprite->isFrameDisplayed(other.get()));
    EXPECT_TRUE(sprite->textureRectRotated());
    const ccV3F_C4B_T2F_Quad before = sprite->quad();

    // displayedFrame builds a frame from the sprite's current state. Setting it back after showing
    // another frame must reproduce the quad exactly, with rotation and trim, along with the
    // untrimmed 36 × 48 size.
    auto shown = sprite->displayedFrame();
    EXPECT_TRUE(sprite->isFrameDisplayed(shown.get()));
    sprite->setDisplayFrame(other.get());
    EXPECT_FALSE(sprite->textureRectRotated());
    sprite->setDisplayFrame(shown.get());
    EXPECT_TRUE(sameQuad(sprite->quad(), before));
    EXPECT_EQ(sprite->contentSize(), CGSizeMake(36, 48));

    // A frame of another texture brings its texture along.
    auto elsewhere = plainTexture(32, 32);
    // The frame is a temporary; the sprite takes over that frame's texture.
    sprite->setDisplayFrame(
        CCSpriteFrame::frameWithTexture(elsewhere.get(), CGRectMake(0, 0, 8, 8), CGPointZero).get());
    EXPECT_EQ(sprite->texture(), elsewhere.get());
}

TEST_F(CCSpriteTest, AnimationsAreKeptByNameAndShowTheirFramesByIndex) {
    auto texture = plainTexture(64, 64);
    auto animation = CCAnimation::animationWithName("walk", 0.1f);
    // Three 16 × 16 frames sit side by side, so frame i starts at x = 16 · i.
    for (int i = 0; i < 3; ++i)
        animation->addFrameWithTexture(texture.get(), CGRectMake(16.f * i, 0, 16, 16));
    auto sprite = CCSprite::spriteWithTexture(texture.get());
    sprite->addAnimation(animation.get());
    EXPECT_EQ(sprite->animationByName("walk"), animation.get());
    EXPECT_EQ(sprite->animationByName("run"), nullptr);

    // Index 2 shows the third frame, at x = 32. Index 3 is past the end and "run" names no
    // animation, and both fail an assertion, seen here as platform::AssertionFailure.
    sprite->setDisplayFrame("walk", 2);
    EXPECT_EQ(sprite->textureRect(), CGRectMake(32, 0, 16, 16));
    EXPECT_THROW(sprite->setDisplayFrame("walk", 3), platform::AssertionFailure);
    EXPECT_THROW(sprite->setDisplayFrame("run", 0), platform::AssertionFailure);
}

TEST_F(CCSpriteTest, CreationFromFilesImagesAndNothing) {
    // The bundle file is a 24 × 16 solid red PNG held in the sandbox.
    sandbox_.addBundleFile("ball.png",
                           bytesAsString(fixtures::makePNG(24, 16, fixtures::solid({255, 0, 0, 255}))));
    auto sprite = CCSprite::spriteWithFile("ball.png");
    ASSERT_TRUE(sprite);
    // A file given with no rectangle shows the whole image, with the anchor at its centre.
    EXPECT_EQ(sprite->textureRect(), CGRectMake(0, 0, 24, 16));
    EXPECT_EQ(sprite->anchorPoint(), ccp(0.5f, 0.5f));
    // Loading the same file again, even with a sub-rectangle, reuses the cached texture.
    EXPECT_EQ(CCSprite::spriteWithFile("ball.png", CGRectMake(2, 2, 4, 4))->texture(), sprite->texture());

    // A missing file, an empty file name and a null frame each give no sprite. A null texture and
    // an unknown frame name are assertions instead.
    EXPECT_FALSE(CCSprite::spriteWithFile("missing.png"));
    EXPECT_FALSE(CCSprite::spriteWithFile("missing.png", CGRectMake(0, 0, 4, 4)));
    EXPECT_FALSE(CCSprite::spriteWithFile("", CGRectMake(0, 0, 4, 4)));
    EXPECT_FALSE(CCSprite::spriteWithSpriteFrame(nullptr));
    EXPECT_THROW(CCSprite::spriteWithTexture(nullptr), platform::AssertionFailure);
    EXPECT_THROW(CCSprite::spriteWithSpriteFrameName("nothing.png"), platform::AssertionFailure);

    // An image in memory is cached under its address: two sprites of it share one texture.
    auto image = platform::Image::imageWithPixels(std::vector<uint8_t>(8 * 8 * 4, 255), 8, 8,
                                                  platform::ImagePixelFormat::RGBA8);
    auto first = CCSprite::spriteWithCGImage(image.get());
    ASSERT_TRUE(first);
    EXPECT_EQ(CCSprite::spriteWithCGImage(image.get())->texture(), first->texture());
    // A different key caches a second texture for the same image.
    EXPECT_NE(CCSprite::spriteWithCGImage(image.get(), "other key")->texture(), first->texture());

    // A plain sprite: no texture, nothing shown, white and opaque.
    auto empty = CCSprite::node();
    EXPECT_EQ(empty->texture(), nullptr);
    EXPECT_EQ(colorOf(empty->quad().tl), (ccColor4B{255, 255, 255, 255}));
    // node() has no atlas index, since no batch has placed it.
    EXPECT_EQ(empty->atlasIndex(), CCSpriteNoAtlasIndex);
}

TEST_F(CCSpriteTest, SpritesOfCachedFramesAndCopiesOfFrames) {
    auto texture = plainTexture(64, 64);
    auto frame = CCSpriteFrame::frameWithTexture(texture.get(), CGRectMake(4, 8, 20, 12), true, ccp(1, -1),
                                                 CGSizeMake(24, 16));
    // The frame goes into the shared cache under "hero.png", where spriteWithSpriteFrameName looks
    // it up.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame.get(), "hero.png");
    auto sprite = CCSprite::spriteWithSpriteFrameName("hero.png");
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame.get()));
    // The sprite's content size is the frame's untrimmed 24 × 16, not the 20 × 12 rectangle.
    EXPECT_EQ(sprite->contentSize(), CGSizeMake(24, 16));

    // A copy is a new frame on the same texture that shows the same.
    Ref<CCSpriteFrame> copy = frame->copy();
    EXPECT_NE(copy.get(), frame.get());
    EXPECT_EQ(copy->texture(), texture.get());
    // The copy shows the same picture, so isFrameDisplayed accepts it even though it is a
    // different object.
    EXPECT_TRUE(sprite->isFrameDisplayed(copy.get()));
    EXPECT_EQ(copy->rotated(), true);
    EXPECT_EQ(copy->originalSize(), CGSizeMake(24, 16));
}

TEST_F(CCSpriteTest, DescriptionsNameTheClassAndWhatTellsObjectsApart) {
    auto texture = plainTexture(64, 64);
    auto batch = CCSpriteBatchNode::batchNodeWithTexture(texture.get());
    batch->setTag(12);
    auto sprite = CCSprite::spriteWithTexture(texture.get(), CGRectMake(1, 2.5f, 30, 40));
    sprite->setTag(7);
    auto frame = CCSpriteFrame::frameWithTexture(texture.get(), CGRectMake(0, 0, 8, 4.25f), CGPointZero);
    // The object's address prints as eight or more upper-case hex digits; this regex matches it in
    // place of a fixed value.
    const std::string hex = "[0-9A-F]{8,}";
    struct Case {
        std::string description, pattern;
    };
    // Floats print with two decimals, and a sprite outside any batch prints atlasIndex = -1.
    const Case cases[] = {
        {sprite->description(),
         "<CCSprite = " + hex + " \\| Rect = \\(1.00,2.50,30.00,40.00\\) \\| tag = 7 \\| atlasIndex = -1>"},
        {batch->description(), "<CCSpriteBatchNode = " + hex + " \\| Tag = 12>"},
        {frame->description(), "<CCSpriteFrame = " + hex + " \\| TextureName=" +
                                   std::to_string(texture->name()) + ", Rect = \\(0.00,0.00,8.00,4.25\\)>"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(std::regex_match(c.description, std::regex(c.pattern))) << c.description;

    // Adding the sprite to the batch gives it atlas slot 0, which the description then shows.
    batch->addChild(sprite.get());
    EXPECT_NE(sprite->description().find("| atlasIndex = 0>"), std::string::npos) << sprite->description();
}

// ---- Batch mode

class CCSpriteBatchModeTest : public SpriteTest {
protected:
    // Builds in order: the base fixture, a 64 × 64 drawing target, then the texture and a batch
    // node on it, which every sprite() shares.
    void SetUp() override {
        SpriteTest::SetUp();
        target.emplace(64, 64); // somewhere to draw
        texture = plainTexture(64, 64);
        batch = CCSpriteBatchNode::batchNodeWithTexture(texture.get());
    }
    // Tears down in reverse order: the batch and its atlas first, then the target, then the base
    // fixture.
    void TearDown() override {
        batch = nullptr;
        target.reset();
        SpriteTest::TearDown();
    }
    // Makes sprites on the fixture's own texture, so the batch accepts them; the default rectangle
    // is 20 × 10.
    Ref<CCSprite> sprite(CGRect rect = CGRectMake(0, 0, 20, 10)) {
        return CCSprite::spriteWithTexture(texture.get(), rect);
    }
    // Reads the quad in the atlas slot named by the sprite's atlasIndex, so the result means
    // something only once the sprite is in the batch.
    ccV3F_C4B_T2F_Quad atlasQuad(CCSprite* s) const {
        return batch->textureAtlas()->quads()[s->atlasIndex()];
    }

    std::optional<test::OffscreenTarget> target;
    Ref<CCTexture2D> texture;
    Ref<CCSpriteBatchNode> batch;
};

// Maps the four corners of a rectangle of the given size, placed at offset, through t, in bl, br,
// tl, tr order, so they can be compared with a quad's vertices.
QuadXY cornersThrough(const CGAffineTransform& t, CGPoint offset, CGSize size) {
    auto at = [&](float x, float y) { return CGPointApplyAffineTransform(ccp(x, y), t); };
    return {at(offset.x, offset.y), at(offset.x + size.width, offset.y), at(offset.x, offset.y + size.height),
            at(offset.x + size.width, offset.y + size.height)};
}

TEST_F(CCSpriteBatchModeTest, UpdateTransformPlacesTheQuadWhereTheNodeTransformWould) {
    auto parent = sprite();
    auto child = sprite(CGRectMake(20, 0, 8, 12));
    auto grandchild = sprite(CGRectMake(30, 30, 6, 4));
    // Three levels, each with its own z order, each reaching the batch through the sprite above
    // it.
    child->addChild(grandchild.get(), 1);
    parent->addChild(child.get(), -1);
    batch->addChild(parent.get());

    // Worked example for the final check: the 20 × 10 parent is anchored at (10, 5). Its local bl
    // (0, 0) becomes (−10, −5), then (−20, −10) after scaling by 2, then (−10, 20) after turning
    // 90 degrees clockwise, then (90, 70) after moving by (100, 50).
    parent->setPosition(ccp(100, 50));
    parent->setRotation(90);
    parent->setScale(2);
    child->setPosition(ccp(-5, 7));
    child->setRotation(-30);
    child->setScaleX(0.5f);
    child->setAnchorPoint(ccp(0, 1));
    grandchild->setPosition(ccp(3, 3));
    grandchild->setScaleY(3);
    // draw() makes every dirty sprite write its quad before the atlas is read.
    batch->draw();

    for (CCSprite* s : {parent.get(), child.get(), grandchild.get()}) {
        SCOPED_TRACE(s->atlasIndex());
        CGAffineTransform toBatch = CGAffineTransformIdentity;
        // Concatenating each node's transform after the ones below it maps the sprite's local
        // space up to the batch; the quad must agree with this product.
        for (CCNode* n = s; n != batch.get(); n = n->parent())
            toBatch = CGAffineTransformConcat(toBatch, n->nodeToParentTransform());
        expectCorners(atlasQuad(s), cornersThrough(toBatch, s->offsetPosition(), s->textureRect().size));
        EXPECT_FALSE(s->dirty());
    }
    // The rotation by 90 degrees turns clockwise: the right edge of the parent points down.
    expectCorners(atlasQuad(parent.get()), {{90, 70}, {90, 30}, {110, 70}, {110, 30}});
}

TEST_F(CCSpriteBatchModeTest, ChildHonouringOnlyTheTranslationFollowsTheParentsPositionOnly) {
    auto parent = sprite();
    auto child = sprite(CGRectMake(20, 0, 8, 12));
    // CCParentTransformTranslate makes the child take only its parent's position, not its rotation
    // or its scale.
    child->setHonorParentTransform(CCParentTransformTranslate);
    child->setPosition(ccp(10, 4));
    parent->addChild(child.get());
    batch->addChild(parent.get());
    parent->setPosition(ccp(100, 100));
    batch->draw();
    const ccV3F_C4B_T2F_Quad plain = atlasQuad(child.get());

    parent->setRotation(45);
    parent->setScale(3);
    batch->draw();
    // A rotation of 45 and a scale of 3 on the parent leave the child's quad unchanged.
    EXPECT_TRUE(sameQuad(atlasQuad(child.get()), plain));

    parent->setPosition(ccp(130, 90));
    batch->draw();
    const ccV3F_C4B_T2F_Quad moved = atlasQuad(child.get());
    // Moving the parent by (30, −10) moves the child's quad by exactly that amount.
    EXPECT_FLOAT_EQ(moved.bl.vertices.x - plain.bl.vertices.x, 30);
    EXPECT_FLOAT_EQ(moved.bl.vertices.y - plain.bl.vertices.y, -10);
}

TEST_F(CCSpriteBatchModeTest, InvisibleSpriteKeepsItsSlotWithEveryCornerAtTheOrigin) {
    auto a = sprite(), b = sprite();
    batch->addChild(a.get());
    batch->addChild(b.get());
    b->setPosition(ccp(40, 40));
    a->setVisible(false);
    batch->draw();
    // The hidden sprite still holds its slot, so the atlas keeps two quads.
    EXPECT_EQ(batch->textureAtlas()->totalQuads(), 2u);
    expectCorners(atlasQuad(a.get()), {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0);
    // b is 20 × 10, anchored at its centre and placed at (40, 40), so its left edge lies at 40 −
    // 10 = 30.
    EXPECT_EQ(atlasQuad(b.get()).bl.vertices.x, 30);
}

TEST_F(CCSpriteBatchModeTest, HidingAParentMovedEarlierInTheFrameStillHidesItsChildren) {
    auto parent = sprite();
    auto child = sprite();
    auto grandchild = sprite();
    child->addChild(grandchild.get());
    parent->addChild(child.get());
    batch->addChild(parent.get());
    batch->draw();

    parent->setPosition(ccp(200, 100)); // marks the subtree dirty first
    parent->setVisible(false);
    // Hiding the parent hides its descendants too, although the child is still dirty from the
    // move.
    EXPECT_FALSE(child->visible());
    EXPECT_FALSE(grandchild->visible());
    EXPECT_TRUE(child->dirty());
    // The pending move must not place the hidden quads: all three collapse to the origin.
    batch->draw();
    for (CCSprite* s : {parent.get(), child.get(), grandchild.get()})
        expectCorners(atlasQuad(s), {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0);

    parent->setRotation(10);
    parent->setVisible(true);
    // Showing the parent again places the subtree at the parent's new position, x = 200, so the
    // grandchild's right edge lies past x = 150.
    batch->draw();
    EXPECT_TRUE(grandchild->visible());
    EXPECT_GT(atlasQuad(grandchild.get()).tr.vertices.x, 150);
}

TEST_F(CCSpriteBatchModeTest, ColourChangesReachTheAtlasAtOnceAndGeometryOnlyAtTheNextDraw) {
    auto s = sprite();
    batch->addChild(s.get());
    batch->draw();
    s->setColor(ccc3(10, 20, 30));
    // setColor writes straight into the sprite's atlas slot, without any draw.
    EXPECT_EQ(colorOf(atlasQuad(s.get()).br), (ccColor4B{10, 20, 30, 255}));

    s->setPosition(ccp(50, 0));
    EXPECT_TRUE(s->dirty());
    // A new position only marks the sprite dirty. Its quad keeps the old left edge, 0 − 10 = −10,
    // until draw() moves it to 50 − 10 = 40.
    EXPECT_EQ(atlasQuad(s.get()).bl.vertices.x, -10);
    batch->draw();
    EXPECT_EQ(atlasQuad(s.get()).bl.vertices.x, 40);
    EXPECT_FALSE(s->dirty());
}

TEST_F(CCSpriteBatchModeTest, BatchSpritesRefuseWhatTheBatchCannotDraw) {
    auto s = sprite();
    batch->addChild(s.get());
    // A batched sprite asserts on a non-relative anchor point, on drawing itself, and on any child
    // the batch cannot draw: a plain node, or a sprite on another texture.
    EXPECT_THROW(s->setIsRelativeAnchorPoint(false), platform::AssertionFailure);
    EXPECT_THROW(s->draw(), platform::AssertionFailure);
    EXPECT_THROW(s->addChild(CCNode::node().get()), platform::AssertionFailure);
    EXPECT_THROW(s->addChild(CCSprite::spriteWithTexture(plainTexture(64, 64).get()).get()),
                 platform::AssertionFailure);
    // The refused additions leave children() null.
    EXPECT_EQ(s->children(), nullptr); // a refused child is not added

    // A self-rendered sprite may hold any node.
    auto free = sprite();
    free->addChild(CCNode::node().get());
    EXPECT_EQ(free->children()->count(), 1u);
    // updateTransform asserts on a sprite that is not in a batch.
    EXPECT_THROW(sprite()->updateTransform(), platform::AssertionFailure);
}

} // namespace cc_sprite_test
