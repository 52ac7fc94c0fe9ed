/*
 * Checks how TTTextView handles content-offset requests under its autoresizesToText and overflowed
 * flags, and that typing into an overflowed view keeps the last line in sight.
 */
#include "uitoolkit/ui/TTTextView.h"

#include <gtest/gtest.h>

#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

namespace tt_text_view_test {

using namespace platform;

class TTTextViewTest : public test::UITest {};

TEST_F(TTTextViewTest, TheOffsetFollowsTheSizingFlags) {
    struct Case {
        bool autoresizes, overflowed;
        Point asked, shown;
    };
    // A 100-high view over 300 of content.
    const Case cases[] = {
        {false, false, {5, 40}, {5, 40}}, // as asked
        {false, true, {5, 40}, {5, 40}},
        {true, true, {5, 40}, {5, 200}}, // the end in view
        {true, false, {5, 40}, {0, 0}},  // no scrolling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.autoresizes) + std::to_string(c.overflowed));
        Ref<TTTextView> view = makeView<TTTextView>(makeRect(0, 0, 100, 100));
        view->setContentSize(Size{100, 300});
        view->setAutoresizesToText(c.autoresizes);
        view->setOverflowed(c.overflowed);
        // Passes true for the animated flag. The offset is read right after, so the view sets it
        // at once regardless.
        view->setContentOffset(c.asked, true);
        EXPECT_EQ(view->contentOffset(), c.shown);
    }
}

TEST_F(TTTextViewTest, TypingOverflowedKeepsTheEndInView) {
    Ref<Window> window = makeView<Window>(makeRect(0, 0, 320, 480));
    Ref<TTTextView> view = makeView<TTTextView>(makeRect(0, 0, 200, 60));
    window->addSubview(view.get());
    window->makeKeyAndVisible();
    view->setAutoresizesToText(true);
    view->setOverflowed(true);
    ASSERT_TRUE(view->becomeFirstResponder());
    // Six lines are more than a 60-high view shows, so the content has to grow past the frame.
    for (int i = 0; i < 6; ++i)
        view->insertText("line\n");
    EXPECT_GT(view->contentSize().height, 60);
    // The offset is the content height less the 60-point frame, which puts the last line at the
    // bottom edge.
    EXPECT_EQ(view->contentOffset().y, view->contentSize().height - 60);
}

} // namespace tt_text_view_test
