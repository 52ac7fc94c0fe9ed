// Shared by the grid, grid-action and effect tests: the director fixture with a running scene, pictures
// whose colours tell their parts apart, pixel reads in GL coordinates, and frames saved as PNG files when
// the environment variable PARKDASH_FRAME_DIR names a folder (to look at an effect; tests never need it).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCGrid.h"
#include "engine/CCLayer.h"
#include "engine/CCScene.h"
#include "engine/CCSprite.h"
#include "engine/CCTextureCache.h"
#include "engine/Support/CGPointExtension.h"
#include "platform/ui/Image.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/ImageFixtures.h"

namespace gridtest {

using platform::Ref;
using RGBA = platform::PixelBuffer::RGBA;

inline constexpr ccColor4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255};

inline bool near(RGBA a, RGBA b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
inline bool near(RGBA a, ccColor4B b, int tolerance = 2) {
    return near(a, RGBA{b.r, b.g, b.b, b.a}, tolerance);
}

inline std::string describe(RGBA c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
    return text;
}

// `frame` as <PARKDASH_FRAME_DIR>/<name>.png, when that variable is set.
inline void savePNG(const platform::PixelBuffer& frame, const std::string& name) {
    const char* dir = std::getenv("PARKDASH_FRAME_DIR");
    if (!dir || !*dir || frame.empty()) return;
    auto png = fixtures::makePNG(frame.width, frame.height, [&](int x, int y, int, int) {
        RGBA c = frame.at(x, y);
        return fixtures::Rgba8{c.r, c.g, c.b, 255};
    });
    std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The pixel at (x, y) counted from the bottom left, as GL counts.
inline RGBA glPixel(const platform::PixelBuffer& frame, int x, int y) {
    return frame.at(x, frame.height - 1 - y);
}

class GridTest : public test::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        scene = CCScene::node();
        director->runWithScene(scene.get());
        refreshes(1);
    }
    void TearDown() override {
        scene = nullptr;
        // The effects draw from the C generator; give it its start-up seed back.
        srand(1);
        DirectorFixture::TearDown();
    }

    // A node as large as the window: red top-left, green top-right, blue bottom-left, yellow bottom-right.
    static Ref<CCNode> quarters() {
        auto node = CCNode::node();
        const struct {
            ccColor4B color;
            float x, y;
        } parts[] = {{kRed, 0, 160}, {kGreen, 240, 160}, {kBlue, 0, 0}, {kYellow, 240, 0}};
        for (const auto& part : parts) {
            auto layer = CCColorLayer::layerWithColor(part.color, 240, 160);
            layer->setPosition(ccp(part.x, part.y));
            node->addChild(layer.get());
        }
        return node;
    }

    // A sprite filling the window: `left` on its left half, `right` on its right half.
    static Ref<CCSprite> halves(ccColor4B left, ccColor4B right) {
        const int w = 480, h = 320;
        std::vector<uint8_t> pixels(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                ccColor4B c = x < w / 2 ? left : right;
                uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        auto image =
            platform::Image::imageWithPixels(std::move(pixels), w, h, platform::ImagePixelFormat::RGBA8);
        auto texture = platform::make<CCTexture2D>();
        if (!image || !texture->initWithImage(image.get())) return nullptr;
        auto sprite = CCSprite::spriteWithTexture(texture.get());
        sprite->setPosition(ccp(w / 2.0f, h / 2.0f));
        return sprite;
    }

    // The pixel at (x, y) from the bottom left of the last frame.
    RGBA pixelAt(int x, int y) const { return glPixel(pixels(), x, y); }

    // The last frame as <PARKDASH_FRAME_DIR>/<name>.png, when that variable is set.
    void saveFrame(const std::string& name) const { savePNG(pixels(), name); }

    Ref<CCScene> scene;
};

} // namespace gridtest
