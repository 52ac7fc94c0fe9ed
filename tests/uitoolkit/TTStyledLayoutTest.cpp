// Layout of styled elements: styles come from a test sheet installed as the global one.
#include "uitoolkit/style/TTStyledLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/style/TTBoxStyle.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/style/TTStyledLinkNode.h"
#include "uitoolkit/style/TTStyledText.h"
#include "uitoolkit/style/TTStyledTextFrame.h"
#include "uitoolkit/style/TTTextStyle.h"

namespace tt_styled_layout_test {

using platform::EdgeInsets;
using platform::Ref;

// Fills the context's frame in mid grey, then lets the chain go on.
class GreyFill : public TTStyle {
public:
    // Fills only when there is a current graphics context, so layout and measuring paint nothing;
    // either way the rest of the chain still draws.
    void draw(TTStyleContext* context) override {
        if (platform::GraphicsContext* gc = platform::GraphicsContext::current()) {
            gc->setFillColor(0.5f, 0.5f, 0.5f, 1);
            gc->fillRect(context->frame());
        }
        TTStyle::draw(context);
    }
};

// The fixture installs this as the global sheet; markup classes "big", "left", "right", "outer"
// and "inner" select these styles by name, and links use "linkText:".
class TestSheet : public TTStyleSheet {
public:
    TestSheet() {
        addStyleOperation<TestSheet>("linkText:", &TestSheet::linkText);
        addStyleOperation<TestSheet>("big", &TestSheet::big);
        addStyleOperation<TestSheet>("left", &TestSheet::left);
        addStyleOperation<TestSheet>("right", &TestSheet::right);
        addStyleOperation<TestSheet>("outer", &TestSheet::outer);
        addStyleOperation<TestSheet>("inner", &TestSheet::inner);
    }
    // State 1, which the highlight test asks for, puts GreyFill in front of the blue text style,
    // so the fill is drawn before the text; any other state gets the text style alone.
    Ref<TTStyle> linkText(unsigned state) {
        auto text = TTTextStyle::styleWithColor(platform::Color::colorWithRed(0, 0, 1, 1).get(), nullptr);
        if (state != 1) return text;
        auto fill = platform::make<GreyFill>();
        fill->initWithNext(text.get());
        return fill;
    }
    Ref<TTStyle> big() {
        return TTTextStyle::styleWithFont(platform::Font::fontWithName("Courier", 20).get(), nullptr);
    }
    Ref<TTStyle> left() {
        // The float test reads this first inset as margins of top 1, left 2, bottom 3 and right 4.
        return TTBoxStyle::styleWithMargin(EdgeInsets{1, 2, 3, 4}, EdgeInsets{}, {}, 2, nullptr);
    }
    Ref<TTStyle> right() { return TTBoxStyle::styleWithMargin(EdgeInsets{}, EdgeInsets{}, {}, 3, nullptr); }
    Ref<TTStyle> outer() {
        // Padding of 5 on every side; the hit test expects this box at 100 x 40 in a document 100
        // wide.
        return TTBoxStyle::styleWithMargin(EdgeInsets{}, EdgeInsets{5, 5, 5, 5}, {0, 40}, 0, nullptr);
    }
    Ref<TTStyle> inner() { return TTTextStyle::styleWithColor(platform::Color::blackColor().get(), nullptr); }
};

class TTStyledLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        TTURLCache::purgeSharedCaches();
        // A fresh sheet for each test; TearDown clears it, so the next globalStyleSheet call
        // builds the default again.
        TTStyleSheet::setGlobalStyleSheet(platform::make<TestSheet>().get());
    }
    void TearDown() override {
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        TTURLCache::purgeSharedCaches();
    }
    Ref<TTStyledText> text(std::string_view xhtml, float width) {
        Ref<TTStyledText> text = TTStyledText::textFromXHTML(xhtml);
        EXPECT_TRUE(text) << xhtml;
        text->setFont(courier.get());
        text->setWidth(width);
        return text;
    }
    // Width of n glyphs in this monospaced font, rounded up; subtracting 1e-3 first stops float
    // error pushing an exact width up by one, so 3 glyphs of 6 give 18 and not 19 when the product
    // comes out as 18.0000004.
    float word(int n) const {
        float advance = courier->face()->glyph(U'a').advance * courier->unitScale();
        return std::ceil(n * advance - 1e-3f);
    }
    // Line height rounded up with the same guard against float error.
    float line() const { return std::ceil(courier->ttLineHeight() - 1e-3f); }

    fixtures::TempSandbox sandbox;
    platform::LogCapture log;
    Ref<platform::Font> courier = platform::Font::fontWithName("Courier", 10);
};

TEST_F(TTStyledLayoutTest, TheLastNodeIsTheLastTextAlongTheLastChildren) {
    struct Case {
        const char* xhtml;
        const char* last; // the last node's text, or "none"
    };
    // The search follows each last child down to the final text node; a document ending in a line
    // break or an image has none, and the test reports that as "none".
    const Case cases[] = {
        {"a <b>x <i>y</i></b>", "y"},
        {"<b>x</b>z", "z"},
        {"a<br/>", "none"},
        {"a<img src=\"u\"/>", "none"},
    };
    for (const Case& c : cases) {
        auto doc = TTStyledText::textFromXHTML(c.xhtml);
        ASSERT_TRUE(doc) << c.xhtml;
        TTStyledNode* last = TTStyledLayout::findLastNode(doc->rootNode());
        EXPECT_EQ(last ? last->outerText() : "none", c.last) << c.xhtml;
    }
}

TEST_F(TTStyledLayoutTest, LinksTakeLinkTextAndTheBoldFontUnlessTheirClassSaysOtherwise) {
    auto doc = text("go <a href=\"u\">link</a> <a href=\"v\">B</a><br/>", 200);
    doc->layoutIfNeeded();
    // The root node is the text "go "; the link element is its next sibling.
    auto* link = static_cast<TTStyledElement*>(doc->rootNode()->nextSibling());
    auto* frame = dynamic_cast<TTStyledInlineFrame*>(doc->getFrameForNode(link));
    ASSERT_TRUE(frame);
    // Looking up the selector with no state returns the very object cached during layout, so the
    // pointers compare equal.
    EXPECT_EQ(frame->style(), TTStyleSheet::globalStyleSheet()->styleWithSelector("linkText:").get());
    auto* textFrame = static_cast<TTStyledTextFrame*>(frame->firstChildFrame());
    EXPECT_EQ(textFrame->text(), "link");
    EXPECT_TRUE(textFrame->font()->isEqual(platform::Font::boldSystemFontOfSize(10).get()));
    // The box spans its text.
    EXPECT_EQ(frame->bounds().origin.x, word(3));
    EXPECT_EQ(frame->bounds().size.width, textFrame->width());

    // Markup gives links no class; one set on the node names their style.
    auto* big = static_cast<TTStyledElement*>(link->nextSibling()->nextSibling());
    big->setStyleClassName("big");
    // Marking the layout stale makes the next layoutIfNeeded rebuild the frames with the new
    // class.
    doc->setNeedsLayout();
    doc->layoutIfNeeded();
    auto* bigFrame = dynamic_cast<TTStyledBoxFrame*>(doc->getFrameForNode(big));
    ASSERT_TRUE(bigFrame);
    EXPECT_EQ(bigFrame->firstChildFrame()->font()->pointSize(), 20);
}

TEST_F(TTStyledLayoutTest, ALinkOverTwoLinesHasABoxOnEachLinkedToTheOther) {
    // The width fits "go " plus "aaa " but not "bbb", so the link breaks over two lines.
    auto doc = text("go <a href=\"u\">aaa bbb</a> c<br/>", word(3) + word(4) + 1);
    doc->layoutIfNeeded();
    TTStyledNode* link = doc->rootNode()->nextSibling();
    auto* first = dynamic_cast<TTStyledInlineFrame*>(doc->getFrameForNode(link));
    ASSERT_TRUE(first);
    TTStyledInlineFrame* second = first->inlineNextFrame();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->inlinePreviousFrame(), first);
    EXPECT_EQ(second->element(), link);
    EXPECT_EQ(second->style(), first->style());
    auto* firstText = static_cast<TTStyledTextFrame*>(first->firstChildFrame());
    auto* secondText = static_cast<TTStyledTextFrame*>(second->firstChildFrame());
    ASSERT_TRUE(firstText && secondText);
    EXPECT_EQ(firstText->text(), "aaa ");
    EXPECT_EQ(secondText->text(), "bbb");
    // Each box spans its line's piece of the link.
    EXPECT_EQ(first->bounds().origin, (platform::Point{word(3), 0}));
    EXPECT_EQ(first->width(), firstText->width());
    EXPECT_EQ(second->x(), 0);
    EXPECT_GE(second->y(), first->y() + first->height());
    EXPECT_EQ(second->width(), secondText->width());
    // A point just inside the second line hits the link's second box, not the first.
    EXPECT_EQ(doc->hitTest(platform::Point{1, second->y() + 1}), second);
}

TEST_F(TTStyledLayoutTest, FloatsSitBesideTheLinesThatFollow) {
    auto doc = text("<span class=\"left\">ab</span><span class=\"right\">cd</span>xx yy zz<br/>", 100);
    doc->layoutIfNeeded();
    TTStyledNode* leftNode = doc->rootNode();
    TTStyledNode* rightNode = leftNode->nextSibling();
    TTStyledFrame* left = doc->getFrameForNode(leftNode);
    TTStyledFrame* right = doc->getFrameForNode(rightNode);
    ASSERT_TRUE(left && right);
    // Margins (top 1, left 2, bottom 3, right 4) around content laid out without limit.
    EXPECT_EQ(left->bounds(), (platform::Rect{{2, 1}, {word(2), line()}}));
    // The right float has no margins and sits against the right edge at 100 - word(2).
    EXPECT_EQ(right->bounds(), (platform::Rect{{100 - word(2), 0}, {word(2), line()}}));
    auto* content = static_cast<TTStyledBoxFrame*>(left)->firstChildFrame();
    EXPECT_EQ(content->bounds().origin, (platform::Point{2, 1}));
    // The text starts after the left float and wraps before the right one.
    TTStyledFrame* firstText = doc->getFrameForNode(rightNode->nextSibling());
    ASSERT_TRUE(firstText);
    // The text begins after the left float's width plus its left and right margins, 2 + 4 = 6.
    EXPECT_EQ(firstText->x(), word(2) + 6);
    // The width left between the two floats, which the first line of text must fit inside.
    float room = 100 - (word(2) + 6) - word(2);
    EXPECT_LE(firstText->width(), room);
}

TEST_F(TTStyledLayoutTest, HitTestAnswersTheInnermostBox) {
    auto doc = text("<div class=\"outer\">a <span class=\"inner\">b</span></div>", 100);
    // No layout call comes before hitTest, yet it answers with laid-out frames; (6, 6) lies inside
    // outer's padding of 5 and on its content.
    TTStyledBoxFrame* outer = doc->hitTest(platform::Point{6, 6});
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->element()->styleClassName(), "outer");
    EXPECT_EQ(outer->bounds(), (platform::Rect{{0, 0}, {100, 40}}));
    EXPECT_EQ(doc->height(), 40);
    // Past the padding of 5 and the two glyphs of "a ", one more point lands on the inner span's
    // "b".
    TTStyledBoxFrame* inner = doc->hitTest(platform::Point{5 + word(2) + 1, 6});
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->element()->styleClassName(), "inner");
    // y 60 lies below the 40-tall box, so no frame is hit.
    EXPECT_EQ(doc->hitTest(platform::Point{50, 60}), nullptr);
}

TEST_F(TTStyledLayoutTest, AHighlightedLinkHasItsGreyFillBehindTheText) {
    auto doc = text("<a href=\"u\">go</a><br/>", 100);
    doc->setFont(platform::Font::systemFontOfSize(20).get());
    doc->layoutIfNeeded();
    auto* frame = static_cast<TTStyledBoxFrame*>(doc->getFrameForNode(doc->rootNode()));
    ASSERT_TRUE(frame);
    // Draws the document into a 60 x 40 image; when the PARKDASH_FRAME_DIR environment variable
    // names a directory, a PNG of each render is written there.
    auto render = [&](const char* name) {
        platform::beginImageContext(platform::Size{60, 40});
        doc->drawAtPoint(platform::Point{0, 0});
        Ref<platform::Image> image = platform::imageFromCurrentImageContext();
        platform::endImageContext();
        const char* dir = std::getenv("PARKDASH_FRAME_DIR");
        if (dir && *dir)
            platform::writeFileAtomically(std::string(dir) + "/" + name + ".png", image->pngRepresentation());
        return image;
    };
    Ref<platform::Image> normal = render("styled-text-link");
    // Only the frame's style is swapped to the highlighted one, with no new layout; the next draw
    // uses it.
    frame->setStyle(TTStyleSheet::globalStyleSheet()->styleWithSelector("linkText:", 1).get());
    Ref<platform::Image> highlighted = render("styled-text-link-highlighted");
    // Above the x-height of "go", inside the box: background only.
    int x = static_cast<int>(frame->x()) + 2, y = static_cast<int>(frame->y()) + 2;
    // Alpha 0 shows the normal render paints nothing at this point; the highlighted render is
    // opaque grey, and 0.5 of 255 is about 128.
    EXPECT_EQ(fixtures::pixelAt(normal.get(), x, y).a, 0);
    fixtures::Rgba8 grey = fixtures::pixelAt(highlighted.get(), x, y);
    EXPECT_NEAR(grey.r, 128, 2);
    EXPECT_EQ(grey.a, 255);
    // The text itself is blue in both.
    bool blue = false;
    // Searches the top-left 40 x 30 for one pixel that is strongly blue and opaque.
    for (int px = 0; px < 40 && !blue; ++px)
        for (int py = 0; py < 30 && !blue; ++py) {
            fixtures::Rgba8 c = fixtures::pixelAt(highlighted.get(), px, py);
            blue = c.b > 200 && c.r < 60 && c.a > 200;
        }
    EXPECT_TRUE(blue);
}

} // namespace tt_styled_layout_test
