/*
 * Tests CCTextureAtlas, a fixed-capacity array of quads over one texture that keeps a prebuilt
 * 16-bit index buffer. The tests cover the index pattern, the capacity limits, how update, insert,
 * move, remove and resize change the run of quads in use, drawing the leading or middle quads
 * (including runs longer than 16-bit indices can address), loading a texture through the shared
 * cache, and the description text. The fixture supplies a white 4x4 texture so that quad colours
 * are drawn unchanged. quad() tags each quad by its x, and order() reads those tags back.
 */
#include "engine/CCTextureAtlas.h"

#include <regex>

#include <gtest/gtest.h>

#include "engine/CCTextureCache.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/TextureTestSupport.h"
#include "tests/support/ImageFixtures.h"

namespace cc_texture_atlas_test {

using platform::make;
using platform::Ref;

class TextureAtlasTest : public TextureTest {
protected:
    // A white texture means that modulating by it leaves each quad's vertex colour as the drawn
    // colour.
    void SetUp() override {
        TextureTest::SetUp();
        std::vector<uint8_t> white(4 * 4 * 4, 255);
        texture_ = make<CCTexture2D>();
        ASSERT_TRUE(texture_->initWithData(white.data(), CCPixelFormatRGBA8888, 4, 4, CGSizeMake(4, 4)));
    }
    // Drops textures the shared cache took, as in FromAFileThroughTheCache, before the base
    // fixture is torn down.
    void TearDown() override {
        CCTextureCache::purgeSharedTextureCache();
        TextureTest::TearDown();
    }
    Ref<CCTextureAtlas> atlas(unsigned capacity) {
        return CCTextureAtlas::textureAtlasWithTexture(texture_.get(), capacity);
    }

    Ref<CCTexture2D> texture_;
};

// A quad told apart by its top-left x; covering (x, y)...(x + w, y + h) in `color`.
ccV3F_C4B_T2F_Quad quad(float x, float y = 0, float w = 1, float h = 1,
                        ccColor4B color = {255, 255, 255, 255}) {
    // tl and tr sit at y + h, and texture v runs from 0 at the top to 1 at the bottom, so the
    // image appears upright.
    ccV3F_C4B_T2F_Quad q{};
    q.tl = {{x, y + h, 0}, color, {0, 0}};
    q.bl = {{x, y, 0}, color, {0, 1}};
    q.tr = {{x + w, y + h, 0}, color, {1, 0}};
    q.br = {{x + w, y, 0}, color, {1, 1}};
    return q;
}

// Reads the top-left x of each quad in use, so a test can compare the quad order as a list of
// tags.
std::vector<float> order(const CCTextureAtlas& atlas) {
    std::vector<float> xs;
    for (unsigned i = 0; i < atlas.totalQuads(); ++i)
        xs.push_back(atlas.quads()[i].tl.vertices.x);
    return xs;
}

// ADD_FAILURE records the failure but lets the test continue. Both the message and the unit must
// match, so an assertion from another unit does not pass.
template <class F> void expectAssertion(F&& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no assertion: " << message;
    } catch (const platform::AssertionFailure& failure) {
        EXPECT_EQ(failure.message(), message);
        EXPECT_EQ(failure.unit(), "engine/CCTextureAtlas");
    }
}

// Quad i uses vertices 4i...4i+3 as the triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2, 4i+1), so quad
// 1 gives 4, 5, 6, 7, 6, 5.
TEST_F(TextureAtlasTest, IndicesFollowTheQuadPattern) {
    Ref<CCTextureAtlas> a = atlas(2);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->capacity(), 2u);
    EXPECT_EQ(a->totalQuads(), 0u);
    EXPECT_EQ(a->texture(), texture_.get());
    std::vector<GLushort> indices(a->indices(), a->indices() + 12);
    EXPECT_EQ(indices, (std::vector<GLushort>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5}));

    // Past what 16-bit indices address, every draw shares the indices of the first 16,384 quads.
    Ref<CCTextureAtlas> large = atlas(CCTextureAtlas::kMaxQuadsPerDraw + 1);
    ASSERT_NE(large, nullptr);
    // The last entry of the first chunk belongs to quad 16,383 and is 4 * 16383 + 1 = 65533; a
    // further quad would need index 65536, which a GLushort cannot hold.
    EXPECT_EQ(large->indices()[CCTextureAtlas::kMaxQuadsPerDraw * 6 - 1], 65533);
    expectAssertion([&] { atlas(CCTextureAtlas::kMaxCapacity + 1); },
                    "CCTextureAtlas: capacity above 1048576 quads");
}

// Updating index 5 in an empty atlas makes totalQuads 6, that is index + 1. A lower index leaves
// the count unchanged. An index equal to the capacity is refused.
TEST_F(TextureAtlasTest, UpdateGrowsTheRunInUse) {
    Ref<CCTextureAtlas> a = atlas(10);
    a->updateQuad(quad(5), 5);
    EXPECT_EQ(a->totalQuads(), 6u);
    a->updateQuad(quad(2), 2);
    EXPECT_EQ(a->totalQuads(), 6u);
    EXPECT_EQ(a->quads()[5].tl.vertices.x, 5);
    expectAssertion([&] { a->updateQuad(quad(0), 10); }, "updateQuadWithTexture: Invalid index");
}

// Inserting is allowed from index 0 up to totalQuads; an index equal to totalQuads appends. Index
// 4 fails with 3 quads in use and capacity 4.
TEST_F(TextureAtlasTest, InsertAppendsOrShifts) {
    Ref<CCTextureAtlas> a = atlas(4);
    a->insertQuad(quad(1), 0);
    a->insertQuad(quad(2), 1); // at totalQuads: appends
    a->insertQuad(quad(0), 0); // shifts every quad up
    EXPECT_EQ(order(*a), (std::vector<float>{0, 1, 2}));
    expectAssertion([&] { a->insertQuad(quad(9), 4); }, "insertQuadWithTexture: Invalid index");
    a->insertQuad(quad(3), 3);
    // Once every slot is used, any insert fails with a different message, even one at a valid
    // index.
    expectAssertion([&] { a->insertQuad(quad(9), 0); }, "invalid totalQuads");
    EXPECT_EQ(order(*a), (std::vector<float>{0, 1, 2, 3}));

    // Beyond the quads in use, though within the capacity.
    Ref<CCTextureAtlas> sparse = atlas(4);
    sparse->insertQuad(quad(0), 0);
    expectAssertion([&] { sparse->insertQuad(quad(9), 2); }, "insertQuadWithTexture: Invalid index");
    EXPECT_EQ(sparse->totalQuads(), 1u);
}

// Each case moves the quad at `from` to `to` and shifts the quads in between. For {2, 0}, [0, 1,
// 2] becomes [2, 0, 1]; moving a quad onto its own index changes nothing.
TEST_F(TextureAtlasTest, MoveTable) {
    struct Case {
        unsigned from, to;
        std::vector<float> expected;
    } cases[] = {{2, 0, {2, 0, 1}}, {0, 2, {1, 2, 0}}, {1, 1, {0, 1, 2}}, {1, 2, {0, 2, 1}}};
    for (const Case& c : cases) {
        Ref<CCTextureAtlas> a = atlas(4);
        for (unsigned i = 0; i < 3; ++i)
            a->updateQuad(quad(float(i)), i);
        a->insertQuadFromIndex(c.from, c.to);
        EXPECT_EQ(order(*a), c.expected) << c.from << " -> " << c.to;
    }
    Ref<CCTextureAtlas> a = atlas(4);
    a->updateQuad(quad(0), 0);
    // With one quad in use, both from and to must be 0, so a 1 on either side is refused.
    expectAssertion([&] { a->insertQuadFromIndex(0, 1); }, "insertQuadFromIndex:atIndex: Invalid index");
    expectAssertion([&] { a->insertQuadFromIndex(1, 0); }, "insertQuadFromIndex:atIndex: Invalid index");
}

// Removing shifts the later quads down by one. After two removals only indices 0 and 1 remain, so
// index 2 is refused. removeAllQuads resets the count but keeps the capacity.
TEST_F(TextureAtlasTest, Remove) {
    Ref<CCTextureAtlas> a = atlas(4);
    for (unsigned i = 0; i < 4; ++i)
        a->updateQuad(quad(float(i)), i);
    a->removeQuadAtIndex(1);
    EXPECT_EQ(order(*a), (std::vector<float>{0, 2, 3}));
    a->removeQuadAtIndex(2);
    EXPECT_EQ(order(*a), (std::vector<float>{0, 2}));
    expectAssertion([&] { a->removeQuadAtIndex(2); }, "removeQuadAtIndex: Invalid index");
    a->removeAllQuads();
    EXPECT_EQ(a->totalQuads(), 0u);
    EXPECT_EQ(a->capacity(), 4u);
}

TEST_F(TextureAtlasTest, Resize) {
    Ref<CCTextureAtlas> a = atlas(4);
    for (unsigned i = 0; i < 4; ++i)
        a->updateQuad(quad(float(i)), i);
    // Resizing to the same capacity keeps the quad buffer at the same address.
    const ccV3F_C4B_T2F_Quad* before = a->quads();
    EXPECT_TRUE(a->resizeCapacity(4));
    EXPECT_EQ(a->quads(), before);

    // Shrinking to 2 cuts the run in use to the first two quads.
    EXPECT_TRUE(a->resizeCapacity(2));
    EXPECT_EQ(a->capacity(), 2u);
    EXPECT_EQ(a->totalQuads(), 2u);
    EXPECT_EQ(order(*a), (std::vector<float>{0, 1}));

    EXPECT_TRUE(a->resizeCapacity(3));
    EXPECT_EQ(a->totalQuads(), 2u);
    // Growing to 3 keeps totalQuads at 2 and extends the index pattern for quad 2 as 8, 9, 10, 11,
    // 10, 9.
    EXPECT_EQ(std::vector<GLushort>(a->indices() + 12, a->indices() + 18),
              (std::vector<GLushort>{8, 9, 10, 11, 10, 9}));
    a->updateQuad(quad(7), 2);
    EXPECT_EQ(order(*a), (std::vector<float>{0, 1, 7}));
    expectAssertion([&] { a->resizeCapacity(CCTextureAtlas::kMaxCapacity + 1); },
                    "CCTextureAtlas: capacity above 1048576 quads");
}

TEST_F(TextureAtlasTest, DrawsTheLeadingQuadsInOneCall) {
    Ref<CCTextureAtlas> a = atlas(3);
    a->updateQuad(quad(4, 4, 8, 8, {255, 0, 0, 255}), 0);
    a->updateQuad(quad(40, 30, 10, 10, {0, 255, 0, 255}), 1);
    a->updateQuad(quad(20, 50, 6, 6, {0, 0, 255, 255}), 2);

    // Each render uses a fresh 64x64 target. The sample points lie inside quad 0 (4...12), quad 1
    // (40...50, 30...40) and quad 2 (20...26, 50...56), plus (30, 20), which lies outside every
    // quad.
    auto render = [&](unsigned n) {
        test::OffscreenTarget target(64, 64);
        EXPECT_TRUE(target.complete());
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        a->drawNumberOfQuads(n);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        // The draw must leave no array or element buffer bound afterwards.
        GLint arrayBuffer = -1, elementBuffer = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
        EXPECT_EQ(arrayBuffer, 0);
        EXPECT_EQ(elementBuffer, 0);
        return std::vector<test::Texel>{target.pixel(8, 8), target.pixel(45, 35), target.pixel(23, 53),
                                        target.pixel(30, 20)};
    };

    std::vector<test::Texel> two = render(2);
    EXPECT_EQ(two[0].r, 255);
    EXPECT_EQ(two[0].g, 0);
    EXPECT_EQ(two[1].g, 255);
    EXPECT_EQ(two[1].r, 0);
    EXPECT_EQ(two[2].a, 0); // the third quad is not drawn
    EXPECT_EQ(two[3].a, 0);

    std::vector<test::Texel> all = render(a->totalQuads());
    EXPECT_EQ(all[2].b, 255);
    std::vector<test::Texel> none = render(0);
    EXPECT_EQ(none[0].a, 0);
    // Four quads is more than the capacity of 3, so the draw is refused before any GL call is
    // checked.
    expectAssertion([&] { a->drawNumberOfQuads(4); }, "drawNumberOfQuads: more quads than the capacity");
}

TEST_F(TextureAtlasTest, DrawsRunsLongerThanSixteenBitIndicesAddress) {
    constexpr unsigned kPerDraw = CCTextureAtlas::kMaxQuadsPerDraw;
    // Grown from a small capacity, so the longer buffers and the one chunk of indices come from a resize.
    Ref<CCTextureAtlas> a = atlas(4);
    // The capacity becomes 2 * kPerDraw + 8, and updating the last marked index, 2 * kPerDraw + 7,
    // brings totalQuads up to that same number.
    ASSERT_TRUE(a->resizeCapacity(2 * kPerDraw + 8));
    // Every quad but the marked ones is empty (zero-sized at the origin).
    struct Mark {
        unsigned index;
        int x, y;
        ccColor4B color;
    } marks[] = {{0, 2, 2, {255, 0, 0, 255}},
                 {kPerDraw - 1, 12, 2, {0, 255, 0, 255}},
                 {kPerDraw, 22, 2, {0, 0, 255, 255}},
                 {kPerDraw + 1, 2, 12, {255, 255, 0, 255}},
                 {2 * kPerDraw, 12, 12, {0, 255, 255, 255}},
                 {2 * kPerDraw + 7, 22, 12, {255, 0, 255, 255}}};
    for (const Mark& m : marks)
        a->updateQuad(quad(float(m.x), float(m.y), 6, 6, m.color), m.index);
    ASSERT_EQ(a->totalQuads(), 2 * kPerDraw + 8);

    // Which marks a draw of `n` quads from `start` shows.
    auto drawn = [&](unsigned n, unsigned start) {
        test::OffscreenTarget target(32, 32);
        EXPECT_TRUE(target.complete());
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        a->drawNumberOfQuads(n, start);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        std::vector<unsigned> shown;
        for (const Mark& m : marks) {
            test::Texel t = target.pixel(m.x + 3, m.y + 3);
            if (t.a == 0) continue;
            EXPECT_EQ((std::vector<int>{t.r, t.g, t.b}), (std::vector<int>{m.color.r, m.color.g, m.color.b}))
                << "quad " << m.index;
            shown.push_back(m.index);
        }
        return shown;
    };

    // A draw of kPerDraw + 7 quads starting at kPerDraw + 1 ends at kPerDraw + 1 + kPerDraw + 7 -
    // 1 = 2 * kPerDraw + 7, the last quad, so it crosses the second chunk boundary.
    EXPECT_EQ(drawn(a->totalQuads(), 0), (std::vector<unsigned>{0, kPerDraw - 1, kPerDraw, kPerDraw + 1,
                                                                2 * kPerDraw, 2 * kPerDraw + 7}));
    // Across a chunk boundary: the last quad of one chunk and the first two of the next.
    EXPECT_EQ(drawn(3, kPerDraw - 1), (std::vector<unsigned>{kPerDraw - 1, kPerDraw, kPerDraw + 1}));
    // A run starting past the first chunk, over the next boundary to the very last quad.
    EXPECT_EQ(drawn(kPerDraw + 7, kPerDraw + 1),
              (std::vector<unsigned>{kPerDraw + 1, 2 * kPerDraw, 2 * kPerDraw + 7}));
    // Zero quads draws nothing, even from a start inside the range.
    EXPECT_EQ(drawn(0, kPerDraw), std::vector<unsigned>{});
    // A start of 2 * kPerDraw + 7 plus 2 quads reaches 2 * kPerDraw + 9, which is one past the
    // capacity of 2 * kPerDraw + 8.
    expectAssertion([&] { a->drawNumberOfQuads(2, 2 * kPerDraw + 7); },
                    "drawNumberOfQuads: more quads than the capacity");
    // UINT32_MAX + 1 wraps to 0 in 32-bit unsigned arithmetic, so this case expects the bound
    // check to refuse the draw despite the wrapped sum.
    expectAssertion([&] { a->drawNumberOfQuads(1, UINT32_MAX); },
                    "drawNumberOfQuads: more quads than the capacity");
}

// The atlas shares the texture that the cache holds under the file name. A file missing from the
// bundle gives a null atlas.
TEST_F(TextureAtlasTest, FromAFileThroughTheCache) {
    sandbox_.addBundleFile("tiles.png",
                           bytesAsString(fixtures::makePNG(8, 8, fixtures::solid({1, 2, 3, 255}))));
    Ref<CCTextureAtlas> a = CCTextureAtlas::textureAtlasWithFile("tiles.png", 5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->texture(), CCTextureCache::sharedTextureCache()->textureForKey("tiles.png").get());
    EXPECT_EQ(CCTextureAtlas::textureAtlasWithFile("none.png", 5), nullptr);
}

// Updating index 1 makes totalQuads 2. The pattern matches the two spaces before the count
// literally.
TEST_F(TextureAtlasTest, Description) {
    Ref<CCTextureAtlas> a = atlas(3);
    a->updateQuad(quad(0), 1);
    EXPECT_TRUE(
        std::regex_match(a->description(), std::regex("<CCTextureAtlas = [0-9A-F]{8,} \\| totalQuads =  2>")))
        << a->description();
}

} // namespace cc_texture_atlas_test
