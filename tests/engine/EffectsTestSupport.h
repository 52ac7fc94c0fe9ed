// Shared by the ribbon, progress timer and radial transition tests: a director with a fresh bundle, scenes
// and textures of one colour, a frame's pixel by GL coordinates, and the frame saved as a PNG for a look
// when PARKDASH_FRAME_DIR names a folder.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCScene.h"
#include "engine/CCTexture2D.h"
#include "platform/foundation/Files.h"
#include "platform/gl/GLDrawable.h"
#include "platform/ui/ImageCodec.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempSandbox.h"

class EffectsTest : public test::DirectorFixture {
protected:
    static constexpr double kFrame = 1.0 / 60;

    // One frame, `dt` seconds after the last.
    void frame(double dt = kFrame) {
        clock.advance(dt);
        director->drawScene();
    }

    // A running scene; the caller adds its nodes.
    platform::Ref<CCScene> runScene() {
        auto scene = CCScene::node();
        director->runWithScene(scene.get());
        return scene;
    }

    // A PNG of one colour in the bundle under `name`.
    void addImage(const std::string& name, int width, int height, fixtures::Rgba8 color) {
        auto png = fixtures::makePNG(width, height, fixtures::solid(color));
        sandbox.addBundleFile(name, std::string(png.begin(), png.end()));
    }

    // A texture of `width` x `height` pixels of one colour (content = the whole stored size).
    static platform::Ref<CCTexture2D> solidTexture(int width, int height, fixtures::Rgba8 color) {
        std::vector<uint8_t> rgba(size_t(width) * height * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = color.r;
            rgba[i + 1] = color.g;
            rgba[i + 2] = color.b;
            rgba[i + 3] = color.a;
        }
        auto texture = platform::make<CCTexture2D>();
        EXPECT_TRUE(texture->initWithData(rgba.data(), CCPixelFormatRGBA8888, unsigned(width),
                                          unsigned(height), CGSize{float(width), float(height)}));
        return texture;
    }

    // The last frame's pixel at (x, y) counted from the bottom left, as positions are.
    platform::PixelBuffer::RGBA at(int x, int y) const {
        platform::PixelBuffer frame = pixels();
        return frame.at(x, frame.height - 1 - y);
    }

    // Writes the last frame to $PARKDASH_FRAME_DIR/<name>.png when that variable is set.
    void saveFrame(const std::string& name) const {
        const char* dir = std::getenv("PARKDASH_FRAME_DIR");
        if (!dir) return;
        platform::PixelBuffer frame = pixels();
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(platform::codec::encodePNG(frame.rgba.data(), frame.width, frame.height,
                                               size_t(frame.width) * 4, platform::ImagePixelFormat::RGBA8,
                                               png, error))
            << error;
        EXPECT_TRUE(
            platform::writeFileAtomically(std::string(dir) + "/" + name + ".png", png.data(), png.size()));
    }

    fixtures::TempSandbox sandbox;
};

inline bool isRed(platform::PixelBuffer::RGBA p) {
    return p.r > 200 && p.g < 40 && p.b < 40;
}
inline bool isBlue(platform::PixelBuffer::RGBA p) {
    return p.b > 200 && p.r < 40 && p.g < 40;
}
inline bool isClear(platform::PixelBuffer::RGBA p) {
    return p.r < 20 && p.g < 20 && p.b < 20;
}
