/*
 * Tests the styled-text label view: how it sizes itself from its document and content insets, how
 * a touch on a stateful element swaps that element's frames to the highlighted style, and how the
 * lift opens the link through the navigator. It also covers drawing, copying, accessibility
 * elements and behaviour inside a host view. The fixture installs a default style sheet, a fresh
 * pasteboard, a recording navigator delegate and a key window. Each test builds labels through
 * `label`, which lays out both the view and its document so frames exist before touches or
 * measurements. TearDown resets the navigator, sheet and pasteboard so no test sees another's
 * state.
 */
#include "uitoolkit/ui/TTStyledTextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Pasteboard.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTStyledInlineFrame.h"
#include "uitoolkit/style/TTStyledLinkNode.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTNavigatorDelegate.h"

namespace tt_styled_text_label_test {

using platform::Point;
using platform::Rect;
using platform::Ref;

// Records what the navigator was asked to open and opens nothing.
class RecordingNavigatorDelegate : public platform::Object, public TTNavigatorDelegate {
public:
    // Appends each URL's absolute string so tests can compare the whole list of requests in order;
    // the false answer declines every request.
    bool navigatorShouldOpenURL(TTBaseNavigator*, const platform::URL* url) override {
        opened.push_back(url->absoluteString());
        return false;
    }
    std::vector<std::string> opened;
};

// A view that a label placed inside it reports highlight changes to; `told` keeps each reported
// label in order, including the null sent when the highlight is cleared.
class TableHost : public platform::View, public TTStyledTextLabelHost {
public:
    void setHighlightedLabel(TTStyledTextLabel* label) override { told.push_back(label); }
    std::vector<TTStyledTextLabel*> told;
};

// The inline frames of the element, first to last line.
std::vector<TTStyledInlineFrame*> piecesOf(TTStyledText* text, TTStyledNode* node) {
    // Starts from the frame the document maps to the node and follows inlineNextFrame; if that
    // first frame is not an inline frame the list comes back empty.
    std::vector<TTStyledInlineFrame*> pieces;
    for (auto* piece = dynamic_cast<TTStyledInlineFrame*>(text->getFrameForNode(node)); piece;
         piece = piece->inlineNextFrame())
        pieces.push_back(piece);
    return pieces;
}

class TTStyledTextLabelTest : public test::UITest {
protected:
    // The sheet and the navigator delegate are set before any label is made, so parsing, layout
    // and lift-opened URLs all see them.
    void SetUp() override {
        UITest::SetUp();
        TTStyleSheet::setGlobalStyleSheet(platform::make<TTDefaultStyleSheet>().get());
        platform::Pasteboard::resetGeneralPasteboard();
        navigatorDelegate = platform::make<RecordingNavigatorDelegate>();
        TTNavigator::navigator()->setDelegate(navigatorDelegate.get());
        window = platform::makeView<platform::Window>(Rect{{0, 0}, {320, 480}});
        window->makeKeyAndVisible();
    }
    // Drops the window, then resets every global that SetUp touched, so the next test starts with
    // no navigator, sheet or pasteboard contents.
    void TearDown() override {
        window = nullptr;
        if (TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator())
            navigator->removeAllViewControllers();
        TTBaseNavigator::setGlobalNavigator(nullptr);
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        platform::Pasteboard::resetGeneralPasteboard();
        UITest::TearDown();
    }
    // A label at (0, 0) in the window showing the markup.
    Ref<TTStyledTextLabel> label(const std::string& html, float width = 300, float height = 100,
                                 platform::View* parent = nullptr) {
        // Both the view and its document are laid out below so getFrameForNode returns frames
        // before a test touches or measures anything.
        auto view = platform::makeView<TTStyledTextLabel>(Rect{{0, 0}, {width, height}});
        view->setHtml(html);
        (parent ? parent : window.get())->addSubview(view.get());
        view->layoutIfNeeded();
        view->text()->layoutIfNeeded();
        return view;
    }
    // The middle of the first frame of the node, in the label.
    Point middleOf(TTStyledTextLabel* view, TTStyledNode* node) {
        Rect bounds = view->text()->getFrameForNode(node)->bounds();
        // Frame bounds are in document coordinates; adding the content inset moves them into label
        // coordinates. For example, a frame at x 20 and 30 wide with a left inset of 10 gives x 20
        // + 15 + 10 = 45.
        return {bounds.origin.x + bounds.size.width / 2 + view->contentInset().left,
                bounds.origin.y + bounds.size.height / 2 + view->contentInset().top};
    }
    TTStyle* styleOf(TTStyledTextLabel* view, TTStyledNode* node) {
        // Reads the style the node's first frame currently draws with; tests compare it with the
        // sheet's styles to tell whether the node is highlighted.
        return static_cast<TTStyledBoxFrame*>(view->text()->getFrameForNode(node))->style();
    }
    Ref<TTStyle> linkStyle(unsigned state) {
        // State 0 is the style expected on idle links and state 1 the style expected while a link
        // is touched.
        return TTStyleSheet::globalStyleSheet()->styleWithSelector("linkText:", state);
    }

    Ref<RecordingNavigatorDelegate> navigatorDelegate;
    Ref<platform::Window> window;
};

TEST_F(TTStyledTextLabelTest, ItsSizeIsTheDocumentsPlusTheInsetsWhateverSizeIsOffered) {
    // The insets are 5 top and bottom and 10 left and right, so a 100×40 image gives 120×50
    // whether the offer is empty or large.
    auto view = platform::makeView<TTStyledTextLabel>(Rect{{0, 0}, {120, 10}});
    view->setContentInset({5, 10, 5, 10});
    view->setHtml("<img src=\"http://h/i.png\" width=\"100\" height=\"40\"/>");
    for (platform::Size offered : {platform::Size{0, 0}, platform::Size{500, 500}}) {
        platform::Size size = view->sizeThatFits(offered);
        EXPECT_FLOAT_EQ(size.width, 120);
        EXPECT_FLOAT_EQ(size.height, 50);
    }
    // The document is laid out at the label's 120 less the 20 points of side insets.
    EXPECT_FLOAT_EQ(view->text()->width(), 100);
}

TEST_F(TTStyledTextLabelTest, ALabelWithoutTextIsOnlyItsInsets) {
    auto view = platform::makeView<TTStyledTextLabel>(Rect{{0, 0}, {120, 10}});
    view->setContentInset({5, 10, 5, 10});
    // With no document only the insets count: 10 + 10 wide and 5 + 5 high.
    platform::Size size = view->sizeThatFits({});
    EXPECT_FLOAT_EQ(size.width, 20);
    EXPECT_FLOAT_EQ(size.height, 10);
}

TEST_F(TTStyledTextLabelTest, ATouchOnALinkHighlightsItAndTheLiftRestoresItAndOpensItsURL) {
    auto view = label("go <a href=\"tt://there\">there</a> now");
    view->setContentInset({0, 0, 0, 0});
    // The link is the second top-level node, after the "go " text node.
    TTStyledNode* link = view->text()->rootNode()->nextSibling();
    ASSERT_TRUE(dynamic_cast<TTStyledLinkNode*>(link));
    EXPECT_EQ(styleOf(view.get(), link), linkStyle(0).get());

    // Touch-down alone highlights the link and swaps its style; nothing opens until the lift.
    touches.down(middleOf(view.get(), link));
    EXPECT_EQ(view->highlightedNode(), link);
    EXPECT_EQ(styleOf(view.get(), link), linkStyle(1).get());
    EXPECT_TRUE(navigatorDelegate->opened.empty());

    // The lift clears both the node and the frame, restores state 0 and sends the link's URL to
    // the navigator exactly once.
    touches.up();
    EXPECT_EQ(view->highlightedNode(), nullptr);
    EXPECT_EQ(view->highlightedFrame(), nullptr);
    EXPECT_EQ(styleOf(view.get(), link), linkStyle(0).get());
    EXPECT_EQ(navigatorDelegate->opened, std::vector<std::string>{"tt://there"});
}

TEST_F(TTStyledTextLabelTest, OnlyElementsWithAStatefulStyleNameAreHighlighted) {
    struct Case {
        const char* html;
        const char* linkClass; // set on the first node after parsing (markup gives links no class)
        bool highlighted;
    };
    // Each case touches at (4, 8), inside the first glyphs, so the touched element is the first
    // node. In these cases only the class ending in a colon is expected to highlight.
    const Case cases[] = {
        {"<span class=\"linkText:\">styled</span> end", nullptr, true},
        {"<span class=\"badge\">styled</span> end", nullptr, false},
        {"<a href=\"tt://x\">styled</a> end", "linkHighlighted", false},
        {"<b>styled</b> end", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        auto view = label(c.html);
        if (c.linkClass) {
            // The class is set after parsing, and the layout is marked needed so the frames are
            // rebuilt with the new style name before the touch.
            static_cast<TTStyledElement*>(view->text()->rootNode())->setStyleClassName(c.linkClass);
            view->text()->setNeedsLayout();
        }
        touches.down({4, 8});
        EXPECT_EQ(view->highlightedNode() != nullptr, c.highlighted);
        touches.up();
        EXPECT_EQ(view->highlightedNode(), nullptr);
        // Removing each label leaves only one label at (0, 0) when the next case touches.
        view->removeFromSuperview();
    }
    // Only a link or a button opens anything.
    EXPECT_TRUE(navigatorDelegate->opened.empty());
}

TEST_F(TTStyledTextLabelTest, ALinkBrokenOverTwoLinesIsHighlightedOnBoth) {
    // At width 100 the link text wraps, giving two inline frames on different lines.
    auto view = label("aaaa <a href=\"tt://x\">bbbbbb cccccc</a> end", 100, 60);
    TTStyledNode* link = view->text()->rootNode()->nextSibling();
    std::vector<TTStyledInlineFrame*> pieces = piecesOf(view->text(), link);
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_LT(pieces[0]->y(), pieces[1]->y());

    touches.down(middleOf(view.get(), link));
    for (TTStyledInlineFrame* piece : pieces)
        EXPECT_EQ(piece->style(), linkStyle(1).get());

    // Pixels 2 points past each piece's right edge must be near the grey fill while the link is
    // highlighted, and near white after the lift.
    Ref<platform::Image> render = platform::Renderer::renderView(view.get());
    fixtures::saveRender(render.get(), "styled-text-label-two-line-link");
    const fixtures::Rgba8 fill{191, 191, 191, 255};
    for (TTStyledInlineFrame* piece : pieces) {
        // The highlight reaches 4 points right of the link's text, where no glyph is.
        int x = static_cast<int>(piece->x() + piece->width()) + 2;
        int y = static_cast<int>(piece->y() + piece->height() / 2);
        EXPECT_TRUE(fixtures::near(fixtures::pixelAt(render.get(), x, y), fill)) << x << "," << y;
    }
    touches.up();
    for (TTStyledInlineFrame* piece : pieces)
        EXPECT_EQ(piece->style(), linkStyle(0).get());
    // Marks the view for redrawing so the second render is drawn after the style change.
    view->setNeedsDisplay();
    render = platform::Renderer::renderView(view.get());
    const fixtures::Rgba8 white{255, 255, 255, 255};
    for (TTStyledInlineFrame* piece : pieces) {
        int x = static_cast<int>(piece->x() + piece->width()) + 2;
        EXPECT_TRUE(
            fixtures::near(fixtures::pixelAt(render.get(), x, static_cast<int>(piece->y() + 8)), white));
    }
}

TEST_F(TTStyledTextLabelTest, AHighlightedLabelDrawsInItsHighlightedColour) {
    auto view = label("MMMM", 100, 30);
    view->setTextColor(platform::Color::blueColor().get());
    view->setHighlightedTextColor(platform::Color::redColor().get());
    // Pixels of the colour along the first glyphs' middle row.
    auto inkAt = [&](fixtures::Rgba8 color) {
        view->setNeedsDisplay();
        Ref<platform::Image> render = platform::Renderer::renderView(view.get());
        // Counts pixels within a tolerance of 40 along row 9 of the first 40 columns.
        int hits = 0;
        for (int x = 0; x < 40; ++x)
            hits += fixtures::near(fixtures::pixelAt(render.get(), x, 9), color, 40) ? 1 : 0;
        return hits;
    };
    // Not highlighted, the text inks in its text colour and never in the highlighted colour;
    // setHighlighted(true) must swap both counts.
    EXPECT_GT(inkAt({0, 0, 255, 255}), 0);
    EXPECT_EQ(inkAt({255, 0, 0, 255}), 0);
    view->setHighlighted(true);
    EXPECT_GT(inkAt({255, 0, 0, 255}), 0);
    EXPECT_EQ(inkAt({0, 0, 255, 255}), 0);
}

TEST_F(TTStyledTextLabelTest, ANewWidthClearsTheHighlight) {
    auto view = label("<a href=\"tt://x\">link</a> end");
    touches.down(middleOf(view.get(), view->text()->rootNode()));
    ASSERT_TRUE(view->highlightedNode());
    // A new width relays the document, which drops the highlighted node and frame; the later lift
    // therefore opens nothing.
    view->setFrame(Rect{{0, 0}, {200, 100}});
    view->layoutIfNeeded();
    EXPECT_EQ(view->highlightedNode(), nullptr);
    EXPECT_EQ(view->highlightedFrame(), nullptr);
    touches.up();
    EXPECT_TRUE(navigatorDelegate->opened.empty());
}

TEST_F(TTStyledTextLabelTest, InsideAHostTheLabelReportsItsHighlightAndOpensNothing) {
    auto host = platform::makeView<TableHost>(Rect{{0, 0}, {320, 200}});
    window->addSubview(host.get());
    auto view = label("<a href=\"tt://x\">link</a> end", 300, 100, host.get());
    touches.down(middleOf(view.get(), view->text()->rootNode()));
    touches.up();
    // Inside a TableHost a tap reports the label to the host and leaves the link highlighted,
    // instead of sending its URL to the navigator.
    EXPECT_EQ(host->told, std::vector<TTStyledTextLabel*>{view.get()});
    EXPECT_TRUE(view->highlightedNode());
    EXPECT_TRUE(navigatorDelegate->opened.empty());
    // The host clears it.
    view->setHighlightedNode(nullptr);
    // Clearing the node reports null to the host, so `told` grows to two entries.
    EXPECT_EQ(host->told, (std::vector<TTStyledTextLabel*>{view.get(), nullptr}));
}

TEST_F(TTStyledTextLabelTest, CopyingTakesTheFirstTopLevelNodesText) {
    auto view = label("<b>bold</b> and plain");
    // Only the bold element's text reaches the pasteboard, not the following " and plain".
    view->copy();
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->string(), "bold");
}

TEST_F(TTStyledTextLabelTest, ADocumentIsHeardWhileShownAndGetsTheLabelsFont) {
    auto view = label("first");
    Ref<TTStyledText> old(view->text());
    // The label becomes the document's delegate and hands it its font; a font set later reaches
    // the current document too.
    EXPECT_EQ(old->delegate(), view.get());
    EXPECT_EQ(old->font(), view->font());
    auto font = platform::Font::systemFontOfSize(20);
    view->setFont(font.get());
    EXPECT_EQ(old->font(), font.get());
    // Replacing the markup detaches the old document (delegate null), while the new document gets
    // the label as delegate and the font set earlier.
    view->setHtml("second");
    EXPECT_EQ(old->delegate(), nullptr);
    EXPECT_EQ(view->text()->delegate(), view.get());
    EXPECT_EQ(view->text()->font(), font.get());
    EXPECT_EQ(view->html(), "second");
}

TEST_F(TTStyledTextLabelTest, AccessibilityListsEachLinkOnceAndEachLineOfText) {
    auto view =
        label("<span>one two three four five six seven <a href=\"tt://x\">the link</a></span>", 90, 200);
    // Moving the label to (10, 20) shows that element frames include the label's offset, since
    // they must start at x 10 or beyond.
    view->setFrame(Rect{{10, 20}, {90, 200}});
    int count = view->accessibilityElementCount();
    ASSERT_GE(count, 3);
    std::string joined;
    for (int i = 0; i < count - 1; ++i) {
        platform::AccessibilityElement* line = view->accessibilityElementAtIndex(i);
        EXPECT_EQ(line->accessibilityTraits(), platform::AccessibilityElement::TraitStaticText);
        EXPECT_EQ(view->indexOfAccessibilityElement(line), i);
        EXPECT_GE(line->accessibilityFrame().origin.x, 10);
        if (i > 0) {
            Rect above = view->accessibilityElementAtIndex(i - 1)->accessibilityFrame();
            // Each line must start below the middle of the line above, so the elements run from
            // top to bottom.
            EXPECT_GT(line->accessibilityFrame().origin.y, above.origin.y + above.size.height / 2);
        }
        joined += line->accessibilityLabel();
    }
    // Joined, the line labels give back the text before the link, trailing space included, so no
    // text is dropped or repeated between lines.
    EXPECT_EQ(joined, "one two three four five six seven ");
    platform::AccessibilityElement* link = view->accessibilityElementAtIndex(count - 1);
    EXPECT_EQ(link->accessibilityTraits(), platform::AccessibilityElement::TraitLink);
    EXPECT_EQ(link->accessibilityLabel(), "the link");
    // An index past the end answers null, and an element the label did not make answers -1.
    EXPECT_EQ(view->accessibilityElementAtIndex(count), nullptr);
    auto stranger = platform::make<platform::AccessibilityElement>();
    EXPECT_EQ(view->indexOfAccessibilityElement(stranger.get()), -1);
    // A new text drops the list.
    view->setHtml("<a href=\"tt://y\">only</a>");
    // The new document has one link and no plain text, so its list holds a single element.
    EXPECT_EQ(view->accessibilityElementCount(), 1);
}

} // namespace tt_styled_text_label_test
