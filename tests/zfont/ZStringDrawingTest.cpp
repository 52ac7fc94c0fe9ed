/*
 * Checks the drawing helpers against DejaVu Sans. A single-line size must take the font's leading
 * as its height and the platform's width for the same text. A null font must give a zero size. A
 * red-then-blue attributed line drawn with tail, head and middle truncation must keep each shown
 * character's own colour, judged by the first opaque pixel from each side of the ink box.
 */
#include "external/zfont/ZStringDrawing.h"

#include <gtest/gtest.h>

#include <array>

#include "FontFiles.h"
#include "external/zfont/ZMutableAttributedString.h"
#include "tests/support/InkFixtures.h"

namespace z_string_drawing_test {

using fixtures::Canvas;
using fixtures::InkBox;
using platform::Color;
using platform::Range;
using platform::Ref;

// Loads a fresh face from the file on each call.
Ref<ZFont> dejaVu(float size) {
    return ZFont::fontWithCGFont(platform::FontFace::faceWithFile(fontfiles::kDejaVuSans).get(), size);
}

// Twenty I's: the first ten red, the last ten blue.
Ref<ZMutableAttributedString> redThenBlue() {
    auto s = platform::make<ZMutableAttributedString>();
    s->initWithString(std::string(20, 'I'));
    s->addAttribute(ZForegroundColorAttributeName, platform::Value(Color::redColor()), Range{0, 10});
    s->addAttribute(ZForegroundColorAttributeName, platform::Value(Color::blueColor()), Range{10, 10});
    return s;
}

// Walks along the ink box's middle row from column `from`, moving by `step`. It returns the colour
// of the first pixel with alpha above 250. If no such pixel is found, it returns the last pixel
// read, or black if no column was inside the box.
std::array<uint8_t, 3> colourOfColumn(const Canvas& canvas, const InkBox& box, int from, int step) {
    uint8_t p[4] = {};
    for (int x = from; x >= box.left && x < box.right; x += step) {
        canvas.pixel(x, int(box.centerY()), p);
        if (p[3] > 250) break;
    }
    return {p[0], p[1], p[2]};
}

TEST(ZStringDrawingTest, SingleLinesMeasureByTheFontsLeading) {
    auto font = dejaVu(16);
    platform::Size size = sizeWithZFont("Hello", font.get());
    // The height matches the 19-point leading that DejaVu has at 16 points.
    EXPECT_EQ(size.height, 19.0f);
    EXPECT_EQ(size.width, platform::sizeWithFont("Hello", font->textFont()).width);
    // A null font measures as zero rather than failing.
    EXPECT_EQ(sizeWithZFont("Hello", nullptr), platform::SizeZero);
}

TEST(ZStringDrawingTest, TruncatedAttributedLinesKeepEachCharactersColour) {
    struct Case {
        platform::LineBreakMode mode;
        std::array<uint8_t, 3> first, last; // colours of the leftmost and rightmost shown characters
    };
    const std::array<uint8_t, 3> red{255, 0, 0}, blue{0, 0, 255};
    const Case cases[] = {
        {platform::LineBreakModeTailTruncation, red, red},   // head shown, then "…"
        {platform::LineBreakModeHeadTruncation, blue, blue}, // "…", then the end of the text
        {platform::LineBreakModeMiddleTruncation, red, blue},
    };
    auto font = dejaVu(30);
    auto text = redThenBlue();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Twenty I's at 30 points are wider than 80 pixels, so each mode must truncate.
        Canvas canvas(80, 40);
        drawAttributedStringInRect(text.get(), platform::makeRect(0, 0, 80, 40), font.get(), c.mode,
                                   platform::TextAlignmentLeft, 1, Color::blackColor().get());
        InkBox box = canvas.ink(250);
        ASSERT_FALSE(box.empty());
        // Scans rightwards from the left edge and leftwards from the last column inside the box.
        EXPECT_EQ(colourOfColumn(canvas, box, box.left, 1), c.first);
        EXPECT_EQ(colourOfColumn(canvas, box, box.right - 1, -1), c.last);
    }
}

} // namespace z_string_drawing_test
