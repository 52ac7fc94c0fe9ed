/*
 * Tests check CCLabel as a sprite over a rendered A8 text texture. They cover how the given
 * dimensions choose between sizing to the text and using the dimensions as given, and that the
 * label's sprite is the texture's only holder. They also check that setString renders a fresh
 * texture that draws ink inside the content rectangle, that plain init is refused with a named
 * exception, and that the description names the font and size.
 */
#include "engine/CCLabel.h"

#include <regex>

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "platform/ui/Font.h"
#include "tests/engine/AtlasTestSupport.h"

namespace cc_label_test {

using platform::Ref;

class CCLabelTest : public AtlasTest {};

// Only {0, 0} sizes the label to its measured text. Any non-zero dimension is taken as given, even
// with a zero height, and the texture rect always spans from the origin to that size.
TEST_F(CCLabelTest, OnlyZeroDimensionsSizeTheLabelToItsText) {
    auto font = platform::Font::fontWithName("Helvetica", 20);
    const CGSize textSize = platform::sizeWithFont("Play", font.get());
    ASSERT_GT(textSize.width, 0);
    struct Case {
        CGSize dimensions;
        CGSize expected;
    };
    const Case cases[] = {
        {{0, 0}, textSize},
        {{200, 0}, {200, 0}}, // one dimension is enough to take the wrapped path
        {{128, 64}, {128, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dimensions.width << "x" << c.dimensions.height);
        auto label =
            CCLabel::labelWithString("Play", c.dimensions, platform::TextAlignmentCenter, "Helvetica", 20);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->contentSize(), c.expected);
        EXPECT_EQ(label->textureRect(), (CGRect{{0, 0}, c.expected}));
        ASSERT_TRUE(label->texture());
        EXPECT_EQ(label->texture()->pixelFormat(), CCPixelFormatA8);
        EXPECT_EQ(label->texture()->retainCount(), 1u) << "the sprite alone holds the texture";
    }
}

TEST_F(CCLabelTest, ANewStringRendersANewTextureAndTheTextIsDrawn) {
    auto label = CCLabel::labelWithString("1", "Helvetica", 24);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->fontName(), "Helvetica");
    EXPECT_EQ(label->fontSize(), 24);
    CCTexture2D* first = label->texture();
    float oneWidth = label->contentSize().width;
    label->setString("1000");
    EXPECT_NE(label->texture(), first);
    EXPECT_EQ(label->string(), "1000");
    // Four digits must be wider than three widths of the single "1".
    EXPECT_GT(label->contentSize().width, 3 * oneWidth);

    // Drawn centred on its anchor: the sprite's quad spans its content from the origin.
    test::OffscreenTarget target(128, 64);
    drawAlone(label.get());
    // The loop counts pixels with more than half alpha inside the content rectangle. More than 40
    // shows that glyphs were drawn.
    int ink = 0;
    for (int y = 0; y < int(label->contentSize().height); ++y)
        for (int x = 0; x < int(label->contentSize().width); ++x)
            ink += target.pixel(x, y).a > 128;
    EXPECT_GT(ink, 40) << "the digits left ink";
    // A pixel 4 points past the right edge must be empty, so nothing is drawn beyond the content.
    EXPECT_EQ(target.pixel(int(label->contentSize().width) + 4, 4).a, 0);

    label->setString("");
    // An empty string collapses the content size to zero in both directions.
    EXPECT_EQ(label->contentSize(), CGSizeZero);
}

TEST_F(CCLabelTest, PlainInitIsRefusedAndTheDescriptionNamesTheFont) {
    auto label = platform::make<CCLabel>();
    // init must throw platform::Exception. Reaching the next line means it returned normally,
    // which the test reports as a failure.
    try {
        label->init();
        ADD_FAILURE() << "init accepted";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.name(), "LabelInit");
        EXPECT_EQ(e.reason(), "Use initWithString:dimensions:aligment:fontName:font instead");
    }
    label = CCLabel::labelWithString("x", "Marker Felt", 32);
    // The pattern expects the address as 8 or more uppercase hex digits and the font size printed
    // with one decimal place.
    EXPECT_TRUE(
        std::regex_match(label->description(),
                         std::regex("<CCLabel = [0-9A-F]{8,} \\| FontName = Marker Felt, FontSize = 32.0>")))
        << label->description();
}

} // namespace cc_label_test
