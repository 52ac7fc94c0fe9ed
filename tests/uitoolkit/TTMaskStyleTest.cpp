/*
 * Checks that the mask style draws the rest of its chain only where the mask is opaque. The mask
 * is placed at the frame's origin and is not flipped vertically, and a null mask lets the whole
 * fill through.
 */
#include "uitoolkit/style/TTMaskStyle.h"

#include <gtest/gtest.h>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"
#include "uitoolkit/style/TTSolidFillStyle.h"

namespace tt_mask_style_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

// 20 x 20, opaque in its top-left quarter only.
Ref<Image> quarterMask() {
    // The index y * 20 + x matches the width and the row length of 20 passed to imageWithPixels
    // below.
    std::vector<uint8_t> alpha(400, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            alpha[size_t(y * 20 + x)] = 255;
    return Image::imageWithPixels(alpha.data(), 20, 20, 20, ImagePixelFormat::Alpha8);
}

TEST(TTMaskStyleTest, TheRestOfTheChainShowsOnlyWhereTheMaskIsOpaqueAndUpright) {
    Ref<Image> mask = quarterMask();
    Ref<TTStyle> chain = TTMaskStyle::styleWithMask(
        mask.get(), TTSolidFillStyle::styleWithColor(Color::redColor().get(), nullptr).get());
    // A frame as large as the mask, moved by (10, 5): the mask moves with it.
    Ref<Image> image = fixtures::drawStyle(chain.get(), makeRect(10, 5, 20, 20), Size{40, 30});
    // (15, 10) is mask pixel (5, 5), inside the opaque top-left quarter, so red shows.
    EXPECT_TRUE(near(pixelAt(image.get(), 15, 10), Rgba8{255, 0, 0, 255})) << "the mask's top left";
    // (25, 10) is mask pixel (15, 5), in the transparent right half.
    EXPECT_TRUE(near(pixelAt(image.get(), 25, 10), Rgba8{0, 0, 0, 0}));
    // (15, 20) is mask pixel (5, 15), in the bottom half; it stays clear only if the mask is not
    // drawn upside down.
    EXPECT_TRUE(near(pixelAt(image.get(), 15, 20), Rgba8{0, 0, 0, 0}));

    Ref<TTStyle> unmasked = TTMaskStyle::styleWithMask(
        nullptr, TTSolidFillStyle::styleWithColor(Color::redColor().get(), nullptr).get());
    image = fixtures::drawStyle(unmasked.get(), makeRect(10, 5, 20, 20), Size{40, 30});
    // (25, 20) would be masked out, yet with no mask it is red.
    EXPECT_TRUE(near(pixelAt(image.get(), 25, 20), Rgba8{255, 0, 0, 255}));
}

} // namespace tt_mask_style_test
