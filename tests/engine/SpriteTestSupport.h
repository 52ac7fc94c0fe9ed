// Shared by the sprite, batch node, frame cache and animate tests: textures of a chosen pixel size, fresh
// shared caches around each test, and quad comparisons.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCSprite.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/Support/CGPointExtension.h"
#include "platform/ui/Image.h"
#include "tests/engine/TextureTestSupport.h"

using platform::make;
using platform::Ref;

// A texture of `width` x `height` pixels (powers of two) of opaque white, without premultiplied alpha.
inline Ref<CCTexture2D> plainTexture(unsigned width, unsigned height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 255);
    auto texture = make<CCTexture2D>();
    if (!texture->initWithData(pixels.data(), CCPixelFormatRGBA8888, width, height,
                               CGSizeMake(float(width), float(height))))
        return nullptr;
    return texture;
}

// A texture made from an image with alpha: its colours are premultiplied.
inline Ref<CCTexture2D> premultipliedTexture(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 255);
    auto image =
        platform::Image::imageWithPixels(std::move(pixels), width, height, platform::ImagePixelFormat::RGBA8);
    auto texture = make<CCTexture2D>();
    if (!image || !texture->initWithImage(image.get())) return nullptr;
    return texture;
}

// GL current, a fresh bundle, and the shared caches made afresh for each test.
class SpriteTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        purgeCaches();
    }
    void TearDown() override {
        purgeCaches();
        TextureTest::TearDown();
    }
    static void purgeCaches() {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
    }
};

struct UV {
    float u, v;
};
// Texture coordinates in the order bottom-left, bottom-right, top-left, top-right.
struct QuadUV {
    UV bl, br, tl, tr;
};

inline void expectTexCoords(const ccV3F_C4B_T2F_Quad& q, const QuadUV& e) {
    const float eps = 1e-6f;
    EXPECT_NEAR(q.bl.texCoords.u, e.bl.u, eps);
    EXPECT_NEAR(q.bl.texCoords.v, e.bl.v, eps);
    EXPECT_NEAR(q.br.texCoords.u, e.br.u, eps);
    EXPECT_NEAR(q.br.texCoords.v, e.br.v, eps);
    EXPECT_NEAR(q.tl.texCoords.u, e.tl.u, eps);
    EXPECT_NEAR(q.tl.texCoords.v, e.tl.v, eps);
    EXPECT_NEAR(q.tr.texCoords.u, e.tr.u, eps);
    EXPECT_NEAR(q.tr.texCoords.v, e.tr.v, eps);
}

// Corner positions (x, y) in the order bottom-left, bottom-right, top-left, top-right.
struct QuadXY {
    CGPoint bl, br, tl, tr;
};

inline void expectCorners(const ccV3F_C4B_T2F_Quad& q, const QuadXY& e, float eps = 1e-4f) {
    EXPECT_NEAR(q.bl.vertices.x, e.bl.x, eps);
    EXPECT_NEAR(q.bl.vertices.y, e.bl.y, eps);
    EXPECT_NEAR(q.br.vertices.x, e.br.x, eps);
    EXPECT_NEAR(q.br.vertices.y, e.br.y, eps);
    EXPECT_NEAR(q.tl.vertices.x, e.tl.x, eps);
    EXPECT_NEAR(q.tl.vertices.y, e.tl.y, eps);
    EXPECT_NEAR(q.tr.vertices.x, e.tr.x, eps);
    EXPECT_NEAR(q.tr.vertices.y, e.tr.y, eps);
}

inline bool sameQuad(const ccV3F_C4B_T2F_Quad& a, const ccV3F_C4B_T2F_Quad& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
