/*
 * Builds the player's view of a frame by laying the platform renderer's image of the screen's
 * windows over the GL frame with source-over blending, and saves it as a PNG the way
 * GameDriver::savePNG does. When there is no overlay, or its size differs from the frame, the GL
 * frame is returned unchanged.
 */
#include "tests/support/game/ScreenCapture.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/ui/Image.h"
#include "platform/ui/Renderer.h"
#include "tests/support/ImageFixtures.h"

namespace test {

platform::PixelBuffer screenPixels(const GameDriver& game) {
    platform::PixelBuffer frame = game.pixels();
    platform::Ref<platform::Image> overlay = platform::Renderer::renderScreen(game.scale());
    if (!overlay || overlay->width() != frame.width || overlay->height() != frame.height) return frame;
    const std::vector<uint8_t> over = overlay->pixels(platform::ImagePixelFormat::RGBA8);
    for (size_t i = 0; i + 3 < frame.rgba.size() && i + 3 < over.size(); i += 4) {
        const unsigned a = over[i + 3];
        for (size_t c = 0; c < 3; ++c)
            frame.rgba[i + c] = uint8_t((over[i + c] * a + frame.rgba[i + c] * (255 - a) + 127) / 255);
        frame.rgba[i + 3] = 255;
    }
    return frame;
}

std::string saveScreenPNG(const GameDriver& game, const std::string& name) {
    const char* set = std::getenv("PARKDASH_FRAME_DIR");
    const std::string dir = set && *set ? set : std::string(PARKDASH_BUILD_DIR) + "/frames";
    platform::createDirectory(dir);
    platform::PixelBuffer frame = screenPixels(game);
    auto png = fixtures::makePNG(frame.width, frame.height, [&](int x, int y, int, int) {
        platform::PixelBuffer::RGBA c = frame.at(x, y);
        return fixtures::Rgba8{c.r, c.g, c.b, 255};
    });
    const std::string path = dir + "/" + name + ".png";
    EXPECT_TRUE(platform::writeFileAtomically(path, png.data(), png.size())) << path;
    return path;
}

} // namespace test
