/*
 * Draws the frames-per-second character strip and saves it as a PNG. drawFPSImages starts an image
 * context 256 × 24 wide (16 cells of 16), draws one glyph per cell with drawGlyph, then takes the
 * image and closes the context. writeFPSImages calls it, makes the folder if needed and writes the
 * PNG atomically. drawGlyph draws into GraphicsContext::current(), so it only works between
 * beginImageContext and endImageContext.
 */
#include "tools/assetgen/images/FPSImages.h"

#include <cmath>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Text.h"

namespace assetgen {

namespace {

// Digits of this size fill most of a cell's height and leave room for the outline.
constexpr float kFontSize = 20;

void drawGlyph(platform::GraphicsContext& context, const platform::Font* font, char c, double x, double y) {
    const std::string text(1, c);
    platform::TextLayout layout =
        platform::TextLayout::singleLine(text, font, platform::kTextUnlimited, platform::LineBreakModeClip);
    const platform::Size size = layout.size();
    // Centring is floored so each glyph starts on a whole pixel. For example, a glyph 11 wide
    // gives (16 − 11) / 2 = 2.5, floored to 2, so it starts at x + 2.
    const double left = x + std::floor((kFPSCellWidth - size.width) / 2);
    const double top = y + std::floor((kFPSCellHeight - size.height) / 2);
    // The outline keeps the digits readable over light scenes.
    context.setFillColor(0, 0, 0, 1);
    // The layout is drawn eight times in black, one pixel off in every direction except the
    // centre, before the white copy goes on top, so a one-pixel ring is left around each glyph.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) layout.draw(platform::Rect{{float(left + dx), float(top + dy)}, size});
    context.setFillColor(1, 1, 1, 1);
    layout.draw(platform::Rect{{float(left), float(top)}, size});
}

} // namespace

platform::Ref<platform::Image> drawFPSImages() {
    auto font = platform::Font::systemFontWithName("DejaVu Sans Mono", kFontSize);
    if (!font) {
        platform::log("assetgen: no monospace font for %s", kFPSImagesName);
        // Returns before any image context is begun, so there is nothing to end here.
        return nullptr;
    }
    const int width = kFPSCellWidth * kFPSCellCount;
    // Must stay paired with endImageContext below, and the image must be taken before that call.
    // drawGlyph uses the current context this line sets up.
    platform::beginImageContext(platform::Size{float(width), float(kFPSCellHeight)});
    for (int i = 0; i < kFPSCellCount; ++i)
        drawGlyph(*platform::GraphicsContext::current(), font.get(), char(kFPSFirstChar + i),
                  i * kFPSCellWidth, 0);
    auto image = platform::imageFromCurrentImageContext();
    platform::endImageContext();
    return image;
}

bool writeFPSImages(const std::string& folder) {
    auto image = drawFPSImages();
    if (!image) return false;
    // An existing folder is kept as it is; only a missing one is created.
    if (!platform::isDirectory(folder) && !platform::createDirectory(folder)) {
        platform::log("assetgen: cannot make the folder %s", folder.c_str());
        return false;
    }
    const std::string path = platform::stringByAppendingPathComponent(folder, kFPSImagesName);
    if (!platform::writeFileAtomically(path, image->pngRepresentation())) {
        platform::log("assetgen: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace assetgen
