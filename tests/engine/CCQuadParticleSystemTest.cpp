/*
 * Tests CCQuadParticleSystem, which draws each particle as a textured quad of two triangles. The
 * tests cover the index layout, texture coordinates inset by half a texel, corner positions from
 * size and rotation, and which sprite frames are accepted. They also cover the largest pool whose
 * indices still fit, and the pixels drawn for one still particle or for none. quads creates a
 * system of the given size and flags a failed creation; texCoords flattens a quad's corners in bl,
 * br, tl, tr order so that whole quads compare at once.
 */
#include "engine/CCQuadParticleSystem.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "tests/engine/ParticleTestSupport.h"
#include "tests/support/Assertions.h"

namespace cc_quad_particle_system_test {

using platform::Ref;

class QuadParticleSystemTest : public ParticleRendererTest {
protected:
    static Ref<CCQuadParticleSystem> quads(int count) {
        auto system = CCQuadParticleSystem::particleWithTotalParticles(count);
        EXPECT_TRUE(system);
        return system;
    }
    static std::vector<float> texCoords(const ccV2F_C4F_T2F_Quad& q) {
        return {q.bl.texCoords.u, q.bl.texCoords.v, q.br.texCoords.u, q.br.texCoords.v,
                q.tl.texCoords.u, q.tl.texCoords.v, q.tr.texCoords.u, q.tr.texCoords.v};
    }
};

TEST_F(QuadParticleSystemTest, TwoTrianglesPerParticle) {
    auto system = quads(2);
    // Two particles need 6 indices each, so 12 are read.
    std::vector<uint16_t> indices(system->indices(), system->indices() + 12);
    // Quad i uses vertices 4i to 4i + 3 as triangles (0, 1, 2) and (3, 2, 1); the second quad's
    // entries are the first's plus 4.
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5}));
    EXPECT_NE(system->quadsID(), 0u);
}

TEST_F(QuadParticleSystemTest, TextureCoordinatesAreInsetByHalfATexel) {
    auto system = quads(3);
    // None before a texture: they would divide by a zero size.
    EXPECT_EQ(texCoords(system->quads()[0]), std::vector<float>(8, 0));
    auto wide = texture("wide", 64, 32);
    system->setTexture(wide.get());
    // A half texel on a 64 x 32 texture is 1/128 in u and 1/64 in v. u therefore runs from 1/128
    // to 127/128, and v from 63/64 at the bottom corners to 1/64 at the top.
    const std::vector<float> whole{1 / 128.f, 63 / 64.f, 127 / 128.f, 63 / 64.f,
                                   1 / 128.f, 1 / 64.f,  127 / 128.f, 1 / 64.f};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(texCoords(system->quads()[i]), whole) << i;

    // The same texture again only recomputes the coordinates: the blend rule is not applied anew.
    system->setBlendFunc(ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST});
    // The rectangle covers x 32 to 64 and y 16 to 32. Insetting gives u from 32.5/64 = 65/128 to
    // 127/128 and v from 33/64 at the top to 63/64 at the bottom.
    system->setTexture(wide.get(), CGRectMake(32, 16, 32, 16));
    EXPECT_EQ(system->texture(), wide.get());
    EXPECT_EQ(system->blendFunc(), (ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST}));
    EXPECT_EQ(texCoords(system->quads()[2]),
              (std::vector<float>{65 / 128.f, 63 / 64.f, 127 / 128.f, 63 / 64.f, 65 / 128.f, 33 / 64.f,
                                  127 / 128.f, 33 / 64.f}));
    // Another texture is taken with the blend rule.
    auto other = texture("other", 8, 8);
    system->setTexture(other.get());
    EXPECT_EQ(system->texture(), other.get());
    // A different texture resets the blend rule to source alpha over one minus source alpha,
    // replacing the rule set above.
    EXPECT_EQ(system->blendFunc(), (ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
}

TEST_F(QuadParticleSystemTest, CornersFollowSizeAndRotation) {
    auto system = quads(1);
    sCCParticle p;
    p.size = 10;
    p.color = ccColor4F{0.25f, 0.5f, 0.75f, 1};
    struct Case {
        float rotation;
        std::vector<float> corners; // bl, br, tl, tr
    } cases[] = {
        {0, {45, 55, 55, 55, 45, 65, 55, 65}},
        {90, {45, 65, 45, 55, 55, 65, 55, 55}}, // a quarter turn clockwise
    };
    for (const Case& c : cases) {
        p.rotation = c.rotation;
        system->updateQuadWithParticle(&p, CGPointMake(50, 60));
        const ccV2F_C4F_T2F_Quad& q = system->quads()[0];
        std::vector<float> corners{q.bl.vertices.x, q.bl.vertices.y, q.br.vertices.x, q.br.vertices.y,
                                   q.tl.vertices.x, q.tl.vertices.y, q.tr.vertices.x, q.tr.vertices.y};
        ASSERT_EQ(corners.size(), c.corners.size());
        for (size_t i = 0; i < corners.size(); ++i)
            EXPECT_NEAR(corners[i], c.corners[i], 1e-4f) << c.rotation << " corner value " << i;
        // All four corners take the particle's colour unchanged.
        for (const ccV2F_C4F_T2F* corner : {&q.bl, &q.br, &q.tl, &q.tr})
            EXPECT_EQ(corner->colors, p.color);
    }
}

TEST_F(QuadParticleSystemTest, DisplayFramesWithoutOffsetOnly) {
    auto system = quads(1);
    auto sheet = texture("sheet", 32, 32);
    // A frame with an offset of (1, 0) is refused with an assertion.
    auto offset = CCSpriteFrame::frameWithTexture(sheet.get(), CGRectMake(0, 0, 16, 16), CGPointMake(1, 0));
    EXPECT_EQ(test::assertionMessage([&] { system->setDisplayFrame(offset.get()); }),
              "QuadParticle only supports SpriteFrames with no offsets");
    auto plain = CCSpriteFrame::frameWithTexture(sheet.get(), CGRectMake(0, 0, 16, 16), CGPointZero);
    system->setDisplayFrame(plain.get());
    EXPECT_EQ(system->texture(), sheet.get());
    // On the 32-wide sheet the inset right edge is 31.5/32 = 63/64, whereas the 16 x 16 frame
    // rectangle would give 31/64.
    EXPECT_EQ(system->quads()[0].tr.texCoords.u, 63 / 64.f) << "the whole texture, not the frame's rectangle";
}

TEST_F(QuadParticleSystemTest, TheIndexRangeBoundsThePool) {
    platform::LogCapture log;
    // A pool one larger than the maximum fails creation, and the count is logged.
    EXPECT_FALSE(CCQuadParticleSystem::particleWithTotalParticles(kCCParticleSystemMaxParticles + 1));
    EXPECT_TRUE(log.contains("Particle system: invalid particle count 16385"));
    auto largest = quads(kCCParticleSystemMaxParticles);
    // The last index of the last quad is 4(n − 1) + 1 = 4n − 3. The highest vertex, 4n − 1, is
    // 65535 for n = 16384 and still fits in uint16_t.
    EXPECT_EQ(largest->indices()[6 * kCCParticleSystemMaxParticles - 1],
              4 * kCCParticleSystemMaxParticles - 3);
}

TEST_F(QuadParticleSystemTest, DrawsEachParticleAsAQuad) {
    auto system = quads(1);
    stillRedParticle(system.get(), CGPointMake(100, 100), 20);
    platform::PixelBuffer frame = drawn(system.get());
    // The still particle was emitted, so exactly one is live when drawing.
    EXPECT_EQ(system->particleCount(), 1);
    const platform::PixelBuffer::RGBA red{255, 0, 0, 255}, background = at(frame, 300, 250);
    EXPECT_EQ(at(frame, 100, 100), red);
    EXPECT_EQ(at(frame, 108, 108), red);
    EXPECT_EQ(at(frame, 112, 100), background);
    EXPECT_NE(background, red);
}

TEST_F(QuadParticleSystemTest, AnEmptySystemDrawsNothing) {
    auto system = quads(4);
    stillRedParticle(system.get(), CGPointMake(100, 100), 20);
    // With no emission, nothing enters the pool, so the particle's spot matches the background
    // sample.
    system->setEmissionRate(0);
    platform::PixelBuffer frame = drawn(system.get());
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_EQ(at(frame, 100, 100), at(frame, 300, 250));
}

} // namespace cc_quad_particle_system_test
