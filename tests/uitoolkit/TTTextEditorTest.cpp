/*
 * Drives a TTTextEditor in a visible window through a recording delegate. The tests check how the
 * editor measures its text and when it swaps its one-line field for a multi-line text view and
 * back. They also check how it resizes, overflows and scrolls. The Client fixture logs each
 * delegate call it gets as a string and answers each question from a flag, so a test flips a flag
 * and then reads the log. Some of the editor's steps run one run-loop turn later, so tests call
 * nextTurn before checking anything the editor defers, such as measuring a change made in the
 * field.
 */
#include "uitoolkit/ui/TTTextEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Font.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace tt_text_editor_test {

using namespace platform;

// Records what the editor tells; each question answers its flag.
struct Client : Object, TTTextEditorDelegate {
    // Each question goes through note, so the log keeps the order in which the editor asked, and
    // the answer comes from the matching flag.
    bool textEditorShouldBeginEditing(TTTextEditor*) override { return note("should begin", true); }
    bool textEditorShouldEndEditing(TTTextEditor*) override { return note("should end", true); }
    void textEditorDidBeginEditing(TTTextEditor*) override { calls.push_back("did begin"); }
    void textEditorDidEndEditing(TTTextEditor*) override { calls.push_back("did end"); }
    // Only the inserted text is logged, not the range, so "change x" means the editor asked about
    // inserting "x".
    bool textEditorShouldChangeTextInRange(TTTextEditor*, Range, const std::string& text) override {
        return note("change " + text, change);
    }
    // The editor's whole text is logged at notification time, which lets a test see whether the
    // change had already landed when the delegate heard of it.
    void textEditorDidChange(TTTextEditor* editor) override {
        calls.push_back("did change " + editor->text());
    }
    // Each asked height change is kept so a test can compare it with the frame heights it
    // measures. The resize flag decides whether the editor may apply the change.
    bool textEditorShouldResizeBy(TTTextEditor*, float height) override {
        resizes.push_back(height);
        return resize;
    }
    bool textEditorShouldReturn(TTTextEditor*) override { return note("return", returns); }
    bool note(std::string call, bool answer) {
        calls.push_back(std::move(call));
        return answer;
    }
    // Counts exact matches in the log, so a test can assert that a notification came once even
    // after the editor switched controls.
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
    // Start true so the editor behaves normally until a test refuses something.
    bool change = true, resize = true, returns = true;
    std::vector<std::string> calls;
    std::vector<float> resizes;
};

class TTTextEditorTest : public test::UITest {
protected:
    // The editor starts zero points high inside a 320-wide window. A test that wants the editor
    // sized to its text calls fitHeight first.
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(makeRect(0, 0, 320, 480));
        editor = makeView<TTTextEditor>(makeRect(0, 100, 320, 0));
        editor->setDelegate(client.get());
        window->addSubview(editor.get());
        window->makeKeyAndVisible();
        // Cached from the editor's own font so the expected heights follow whatever font the
        // platform supplies.
        lineHeight = editor->font()->ttLineHeight();
    }
    // The next run-loop turn, where the editor's deferred steps run.
    void nextTurn() { RunLoop::main().runOnce(); }
    // The editor at the height its text wants, as a client sizes it.
    void fitHeight() {
        Rect frame = editor->frame();
        // Null out-parameters ask only for the height, not for the overflow flag or line count.
        frame.size.height = editor->heightThatFits(nullptr, nullptr);
        editor->setFrame(frame);
    }
    // Multi-line mode needs all three conditions: a text view exists, it is shown, and the field
    // is hidden. A text view that exists but is hidden still counts as the field's mode.
    bool multiLine() const {
        return editor->textView() && !editor->textView()->isHidden() && editor->textField()->isHidden();
    }
    Ref<Client> client = make<Client>();
    Ref<Window> window;
    Ref<TTTextEditor> editor;
    float lineHeight = 0;
};

TEST_F(TTTextEditorTest, HeightThatFitsCountsLinesWithinTheLimits) {
    // The text's wrapped height within the width less 31 (the platform rounds it up to whole points).
    auto h = [&](const char* text) {
        // Measures the way the editor is expected to, so the cases below hold for any platform
        // font.
        return sizeWithFont(text, editor->font(), Size{320 - 31, kTextUnlimited}, LineBreakModeWordWrap)
            .height;
    };
    const float lh = lineHeight;
    struct Case {
        std::string text;
        int minLines, maxLines;
        bool extraLine;
        float height; // without the 18 points around
        bool overflowed;
        int lines;
    };
    // Expected values are built from h and lh rather than fixed numbers. For example, the
    // minimum-three-lines case expects 3 * lh + 18 whatever the font's line height.
    const Case cases[] = {
        {"", 0, 0, false, h("M"), false, 1}, // empty measures "M"
        {"", 3, 0, false, 3 * lh, false, 1}, // raised to the minimum
        {"abc", 0, 0, true, h("abc") + lh, false, 2},
        {"abc\n", 0, 0, false, h("abc") + lh, false, 2}, // a trailing line feed is a line
        {"\n", 0, 0, false, h("M") + lh, false, 2},
        {"a\nb\nc\nd\ne", 0, 2, false, 2 * lh, true, 5},
        {"a\nb\nc\nd\ne", 0, 0, false, h("a\nb\nc\nd\ne"), false, 5}, // no maximum: no clamp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + "/" + std::to_string(c.maxLines));
        // Autoresizing off keeps setText from resizing the frame, so each case measures without
        // touching the delegate.
        editor->setAutoresizesToText(false);
        editor->setText(c.text);
        editor->setMinNumberOfLines(c.minLines);
        editor->setMaxNumberOfLines(c.maxLines);
        editor->setShowsExtraLine(c.extraLine);
        // The out-values start opposite to the expectation, and lines starts at -1, so a pass
        // shows heightThatFits really wrote both.
        bool overflowed = !c.overflowed;
        int lines = -1;
        float height = editor->heightThatFits(&overflowed, &lines);
        EXPECT_FLOAT_EQ(height, c.height + 18);
        EXPECT_EQ(overflowed, c.overflowed);
        EXPECT_EQ(lines, c.lines);
        // sizeThatFits keeps the width it was given, here 99, and takes its height from
        // heightThatFits.
        EXPECT_EQ(editor->sizeThatFits(Size{99, 0}), (Size{99, height}));
    }
    // Guards the cases above: if h returned near zero, every expected height would reduce to the
    // 18 points and still pass.
    EXPECT_GT(h("abc"), lh * 0.9f) << "one line of text is about a line high";
}

TEST_F(TTTextEditorTest, AZeroHighEditorKeepsItsFrameButSwitches) {
    // The text has two lines, so the editor switches to multi-line mode even though its frame is
    // zero high.
    editor->setText("one\ntwo");
    EXPECT_EQ(editor->frame(), makeRect(0, 100, 320, 0));
    // A zero-high editor never asks the delegate to resize, and its frame stays as it was.
    EXPECT_TRUE(client->resizes.empty());
    EXPECT_TRUE(multiLine());
    EXPECT_EQ(editor->text(), "one\ntwo");
}

TEST_F(TTTextEditorTest, TheFrameFollowsTheTextUnlessTheClientRefuses) {
    fitHeight();
    // The one-line fitted height that later steps measure against.
    float one = editor->frame().size.height;

    // Past the maximum and refused: the frame stays while the switch and the overflow still happen.
    editor->setMaxNumberOfLines(3);
    client->resize = false;
    editor->setText("1\n2\n3\n4\n5");
    // The asked change is clamped at the maximum. With three lines allowed the editor asks for 3 *
    // lineHeight + 18 - one, not the five-line height.
    EXPECT_FLOAT_EQ(client->resizes.back(), 3 * lineHeight + 18 - one);
    EXPECT_EQ(editor->frame().size.height, one);
    EXPECT_TRUE(multiLine());
    // Overflow is set on both the editor and its text view, and the text view can scroll so the
    // lines past the maximum stay reachable.
    EXPECT_TRUE(editor->overflowed());
    EXPECT_TRUE(editor->textView()->overflowed());
    EXPECT_TRUE(editor->textView()->isScrollEnabled());

    client->resize = true;
    editor->setText("one\ntwo");
    float two = editor->heightThatFits(nullptr, nullptr);
    EXPECT_GT(two, one + lineHeight * 0.9f);
    // Once allowed, the asked change is exactly the new fitted height less the old one.
    EXPECT_EQ(client->resizes.back(), two - one);
    EXPECT_EQ(editor->frame(), makeRect(0, 100, 320, two)) << "the origin stays";
    EXPECT_FALSE(editor->overflowed());
    // Scrolling turns off again when the text fits within the maximum.
    EXPECT_FALSE(editor->textView()->isScrollEnabled());

    editor->setText("back");
    EXPECT_FALSE(multiLine()) << "one line goes back to the field";
    EXPECT_EQ(editor->textField()->text(), "back");
    // Going back to the field also brings the frame back to the one-line height.
    EXPECT_EQ(editor->frame().size.height, one);
}

TEST_F(TTTextEditorTest, ARefusedReturnKeepsTextAndMode) {
    // The field takes first responder because the editor starts in one-line mode.
    ASSERT_TRUE(editor->becomeFirstResponder());
    EXPECT_TRUE(editor->textField()->isFirstResponder());
    editor->textField()->insertText("abc");
    client->returns = false;
    editor->textField()->returnKey();
    // Lets any deferred step of the refused return run, so the checks below see the settled state.
    nextTurn();
    EXPECT_EQ(editor->text(), "abc");
    // A refused return creates no text view at all, not just a hidden one.
    EXPECT_FALSE(editor->textView());
    EXPECT_TRUE(editor->textField()->isFirstResponder());

    client->returns = true;
    editor->textField()->returnKey();
    EXPECT_TRUE(multiLine());
    // An accepted return appends a line feed, switches to the text view and moves first responder
    // there. The change is reported synchronously, as the last log entry shows.
    EXPECT_EQ(editor->text(), "abc\n");
    EXPECT_TRUE(editor->textView()->isFirstResponder());
    EXPECT_EQ(client->calls.back(), "did change abc\n");

    // In the text view a refused return is a refused line feed, and the client may refuse any change.
    nextTurn();
    client->returns = false;
    editor->textView()->returnKey();
    // With change refused, the insert is dropped, and the earlier refused return added no line
    // feed either, so the text is unchanged.
    client->change = false;
    editor->textView()->insertText("z");
    EXPECT_EQ(editor->text(), "abc\n");
}

TEST_F(TTTextEditorTest, AReturnInAnEmptyFieldStaysOnTwoLines) {
    fitHeight();
    editor->becomeFirstResponder();
    editor->textField()->returnKey();
    EXPECT_TRUE(multiLine());
    // A return in an empty field yields one line feed, which already counts as two lines.
    EXPECT_EQ(editor->text(), "\n");
    // The minus 1 allows for rounding in the measured height.
    EXPECT_GT(editor->frame().size.height, editor->textField()->font()->ttLineHeight() * 2 + 18 - 1);
}

TEST_F(TTTextEditorTest, OneBeginAndOneEndAcrossSwitches) {
    ASSERT_TRUE(editor->becomeFirstResponder());
    EXPECT_TRUE(editor->editing());
    editor->textField()->insertText("hi");
    editor->textField()->returnKey(); // to the text view
    nextTurn();
    editor->textView()->insertText("there");
    // Removes the last letter of "there", and the line feed is untouched, so the text stays on two
    // lines.
    editor->textView()->deleteBackward(); // still two lines
    ASSERT_TRUE(multiLine());
    // The selection starts at the line feed after "hi", so deleting it brings the text back to one
    // line.
    editor->textView()->setSelectedRange(Range{2, 6});
    editor->textView()->deleteBackward(); // one line: back to the field
    EXPECT_FALSE(multiLine());
    EXPECT_TRUE(editor->textField()->isFirstResponder());
    EXPECT_EQ(editor->text(), "hi");
    // Editing stays on through both switches, because the first responder moves between controls
    // without ending the session.
    EXPECT_TRUE(editor->editing());
    nextTurn();
    EXPECT_TRUE(editor->resignFirstResponder());
    EXPECT_FALSE(editor->editing());
    // Each of the four begin and end calls must appear once, even though first responder passed
    // field to view and back.
    EXPECT_EQ(client->count("did begin"), 1);
    EXPECT_EQ(client->count("did end"), 1);
    EXPECT_EQ(client->count("should begin"), 1);
    EXPECT_EQ(client->count("should end"), 1);
}

TEST_F(TTTextEditorTest, AFieldChangeIsMeasuredOnTheNextTurn) {
    editor->becomeFirstResponder();
    client->calls.clear();
    editor->textField()->insertText("x");
    // Only the question is logged at first, because the field holds the new text only after the
    // question returns.
    EXPECT_EQ(client->calls, std::vector<std::string>{"change x"}) << "the field holds the change only after";
    nextTurn();
    EXPECT_EQ(client->calls.back(), "did change x");

    client->change = false;
    editor->textField()->insertText("y");
    nextTurn();
    EXPECT_EQ(editor->text(), "x");
    // A refused insert leaves the question as the last log entry, with no did-change after it.
    EXPECT_EQ(client->calls.back(), "change y");

    // Text long enough to wrap switches to the text view once measured.
    client->change = true;
    // Two 60-letter words joined by a space are too wide for one line in the field, so the text
    // must wrap.
    editor->textField()->insertText(std::string(60, 'w') + " " + std::string(60, 'w'));
    // The switch waits for the measurement, which runs on the next turn.
    EXPECT_FALSE(multiLine());
    nextTurn();
    EXPECT_TRUE(multiLine());
    EXPECT_TRUE(editor->textView()->isFirstResponder());
}

TEST_F(TTTextEditorTest, AttributesAndTraitsReachBothControls) {
    editor->setKeyboardType(KeyboardType::EmailAddress);
    editor->setSecureTextEntry(true);
    editor->setPlaceholder("To:");
    // Creating the text view copies the attributes set on the editor so far.
    editor->setText("a\nb"); // the text view is made with the field's attributes
    ASSERT_TRUE(editor->textView());
    TTTextView* view = editor->textView();
    // Keyboard type and secure entry both travel in the input traits, so one comparison covers
    // both.
    EXPECT_EQ(view->textInputTraits(), editor->textField()->textInputTraits());
    EXPECT_EQ(view->placeholder(), "To:");
    EXPECT_TRUE(view->autoresizesToText());
    // The text view's top and bottom insets are pinned at -6.
    EXPECT_EQ(view->contentInset(), (EdgeInsets{-6, 0, -6, 0}));
    EXPECT_FALSE(view->scrollsToTop());

    // Set while it exists, they go to both: the multi-line text shows in the new font and is measured in it.
    Ref<Font> big = Font::systemFontOfSize(40);
    // Measured in the old font, so the comparison below shows that re-measuring uses the new one.
    float before = editor->heightThatFits(nullptr, nullptr);
    editor->setFont(big.get());
    editor->setReturnKeyType(ReturnKeyType::Send);
    EXPECT_EQ(view->font(), big.get());
    EXPECT_EQ(editor->textField()->font(), big.get());
    EXPECT_EQ(view->returnKeyType(), ReturnKeyType::Send);
    EXPECT_EQ(editor->returnKeyType(), ReturnKeyType::Send);
    EXPECT_GT(editor->heightThatFits(nullptr, nullptr), before);

    // The editor is placed at the window's origin and sized to its new height, so rendering it
    // shows both lines in the new font.
    editor->setFrame(makeRect(0, 0, 320, editor->heightThatFits(nullptr, nullptr)));
    window->layoutIfNeeded();
    Ref<Image> image = Renderer::renderView(editor.get());
    fixtures::saveRender(image.get(), "text-editor-big-font");
    // The second line's ink lies below where a 17-point second line would end.
    int low = 0;
    // Scans only rows that a 40-point second line fills but a 17-point one would already have
    // left, in the leftmost 100 columns.
    for (int y = int(9 + 8 + big->ttLineHeight() + 4); y < int(9 + 8 + 2 * big->ttLineHeight()); ++y)
        for (int x = 0; x < 100; ++x)
            if (fixtures::pixelAt(image.get(), x, y).a > 128) ++low;
    // More than 20 opaque pixels in that band means the second line was drawn in the big font.
    EXPECT_GT(low, 20);
}

TEST_F(TTTextEditorTest, LayoutPlacesBothControls) {
    editor->setFrame(makeRect(0, 0, 300, 60));
    // Forces the text view into existence without multi-line text, so layout can be checked on
    // both controls at once.
    editor->createTextView();
    editor->layoutIfNeeded();
    // On a 300x60 editor the text view starts at x 0 and is 284 wide, while the field sits 9
    // points in and is 275 wide. Both are 46 high and start at y 9.
    EXPECT_EQ(editor->textView()->frame(), makeRect(0, 9, 284, 46));
    EXPECT_EQ(editor->textField()->frame(), makeRect(9, 9, 275, 46));
    // A second call adds nothing, so the editor keeps exactly two subviews.
    editor->createTextView(); // once only
    EXPECT_EQ(editor->subviews().size(), 2u);
}

TEST_F(TTTextEditorTest, ScrollContainerToCursorKeepsTheEndInSight) {
    Ref<ScrollView> container = makeView<ScrollView>(makeRect(0, 0, 320, 200));
    container->setContentSize(Size{320, 500});
    // Without a text view the call leaves the container alone.
    editor->scrollContainerToCursor(container.get());
    EXPECT_EQ(container->contentOffset().y, 0) << "no text view: nothing";

    editor->setText("a\nb");
    editor->scrollContainerToCursor(container.get());
    // With the cursor at the end, the container scrolls to its content's end: 500 of content less
    // the 200-high frame gives an offset of 300.
    EXPECT_EQ(container->contentOffset().y, 300) << "the selection at the end: the content's end";
    container->setContentOffset(Point{0, 100});
    editor->textView()->setSelectedRange(Range{0, 0});
    editor->scrollContainerToCursor(container.get());
    // A cursor away from the end leaves the offset where it was.
    EXPECT_EQ(container->contentOffset().y, 100) << "elsewhere: no move";
    container->setContentSize(Size{320, 150});
    editor->scrollContainerToCursor(container.get());
    // When the content, 150 high, is shorter than the 200-high frame, the offset goes to 0 instead
    // of a negative value.
    EXPECT_EQ(container->contentOffset().y, 0) << "short content: the top";
}

} // namespace tt_text_editor_test
