/*
 * Tests AlertView: button indices and subview order, showing the alert centred in an alert-level
 * key window, delegate calls for a press, a programmatic dismissal and cancel, the visible list
 * that holds a shown alert, and cutting a long message to fit. The Recorder logs one line per
 * delegate call. It tags clicks with whether the alert is still visible, and will dismiss with
 * whether the alert still has a window. advance moves the manual clock and runs the main run loop
 * once to deliver timed calls.
 */
#include "platform/ui/AlertView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/Window.h"
#include "tests/support/Assertions.h"
#include "tests/support/TouchDriver.h"

namespace alert_view_test {

using namespace platform;

struct Recorder : Object, AlertViewDelegate {
    void alertView(AlertView* alert, int index) override {
        calls.push_back("clicked " + std::to_string(index) + (alert->isVisible() ? " (visible)" : ""));
    }
    void willPresentAlertView(AlertView* alert) override {
        calls.push_back(std::string("will present") + (alert->isVisible() ? " (visible)" : ""));
    }
    void didPresentAlertView(AlertView*) override { calls.push_back("presented"); }
    void alertViewCancel(AlertView*) override { calls.push_back("cancel"); }
    void alertViewWillDismissWithButtonIndex(AlertView* alert, int index) override {
        calls.push_back("will dismiss " + std::to_string(index) + (alert->window() ? " (in window)" : ""));
    }
    void alertViewDidDismissWithButtonIndex(AlertView*, int index) override {
        calls.push_back("did dismiss " + std::to_string(index));
    }
    std::vector<std::string> calls;
};

class AlertViewTest : public test::UITest {
protected:
    Ref<AlertView> alert(std::vector<std::string> others = {"Rate It!", "Maybe Later"}) {
        Ref<AlertView> a = make<AlertView>();
        EXPECT_TRUE(a->initWithTitle("Rate", "Please rate the game.", delegate.get(), "No Thanks", others));
        a->setTag(903);
        return a;
    }
    void advance(double seconds) {
        clock.advance(seconds);
        RunLoop::main().runOnce();
    }

    Ref<Recorder> delegate = make<Recorder>();
};

TEST_F(AlertViewTest, ButtonsAndSubviewOrder) {
    Ref<AlertView> a = alert();
    // Cancel comes first: No Thanks 0, Rate It! 1 and Maybe Later 2. Index 3 has an empty title
    // until addButtonWithTitle appends Later there.
    EXPECT_EQ(a->numberOfButtons(), 3);
    EXPECT_EQ(a->cancelButtonIndex(), 0);
    EXPECT_EQ(a->firstOtherButtonIndex(), 1);
    EXPECT_EQ(a->buttonTitleAtIndex(2), "Maybe Later");
    EXPECT_EQ(a->buttonTitleAtIndex(3), "");
    EXPECT_EQ(a->addButtonWithTitle("Later"), 3);
    EXPECT_EQ(a->tag(), 903);

    // Background image view, title label, message label, then the buttons in index order.
    const auto& subviews = a->subviews();
    // Seven subviews: the background, the title, the message and the four buttons, counting the
    // one just added.
    ASSERT_EQ(subviews.size(), 7u);
    EXPECT_TRUE(dynamic_cast<ImageView*>(subviews[0].get()));
    EXPECT_EQ(dynamic_cast<Label*>(subviews[1].get()), a->titleLabel());
    EXPECT_EQ(a->titleLabel()->text(), "Rate");
    EXPECT_EQ(dynamic_cast<Label*>(subviews[2].get()), a->messageLabel());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(subviews[size_t(3 + i)].get(), a->buttonAtIndex(i));

    // No cancel title: no cancel button.
    Ref<AlertView> plain = make<AlertView>();
    // An empty cancel title gives no cancel button, so OK takes index 0; a null delegate is
    // accepted.
    ASSERT_TRUE(plain->initWithTitle("Notice", "", nullptr, "", {"OK"}));
    EXPECT_EQ(plain->cancelButtonIndex(), -1);
    EXPECT_EQ(plain->firstOtherButtonIndex(), 0);
}

TEST_F(AlertViewTest, ShowCentresInAnAlertWindowAndPresentsOncePerShow) {
    Ref<Window> main = makeView<Window>(Screen::mainScreen()->bounds());
    main->makeKeyAndVisible();
    Ref<AlertView> a = alert();
    a->show();
    a->show(); // already shown: nothing more
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(AlertView::visibleAlerts(), std::vector<AlertView*>{a.get()});
    Window* window = a->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowLevel(), AlertView::kWindowLevel);
    // The alert's window is key while the alert is shown, and the earlier key window gets key
    // status back on dismissal.
    EXPECT_TRUE(window->isKeyWindow());
    // 240, 160 is the middle of the 480 by 320 screen these tests use.
    EXPECT_NEAR(rectMidX(a->frame()), 240, 1);
    EXPECT_NEAR(rectMidY(a->frame()), 160, 1);
    // Three buttons stand in a column, the cancel button last.
    EXPECT_GT(a->buttonAtIndex(0)->frame().origin.y, a->buttonAtIndex(2)->frame().origin.y);
    EXPECT_GT(a->buttonAtIndex(1)->frame().origin.y, a->titleLabel()->frame().origin.y);

    // will present comes at show; half the present duration is not enough for the presented call.
    advance(AlertView::kPresentDuration / 2);
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"will present"});
    advance(AlertView::kPresentDuration / 2);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will present", "presented"}));

    delegate->calls.clear();
    // Dismissing and showing again in the same turn: will dismiss comes while the alert still has
    // its window, did dismiss follows, and the second show presents afresh.
    a->dismissWithClickedButtonIndex(0, false);
    a->show();
    advance(1);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will dismiss 0 (in window)", "did dismiss 0",
                                                         "will present", "presented"}));
}

TEST_F(AlertViewTest, PressingAButtonTellsTheDelegateOnceThenHides) {
    Ref<Window> main = makeView<Window>(Screen::mainScreen()->bounds());
    main->makeKeyAndVisible();
    Ref<AlertView> a = alert();
    a->show();
    delegate->calls.clear();
    a->pressButtonAtIndex(1);
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"clicked 1 (visible)", "will dismiss 1 (in window)"}));
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_FALSE(a->window());
    EXPECT_TRUE(main->isKeyWindow()) << "the key window before the alert is key again";
    a->pressButtonAtIndex(1); // hidden: nothing
    advance(AlertView::kDismissDuration);
    EXPECT_EQ(delegate->calls.back(), "did dismiss 1");
    advance(1); // and a pop-in that ended after the dismissal tells nothing
    EXPECT_EQ(delegate->calls.size(), 3u);
    // Three buttons give the range 0...2, so index 3 fails.
    EXPECT_EQ(test::assertionMessage([&] { a->pressButtonAtIndex(3); }),
              "pressButtonAtIndex: index 3 is outside 0...2");
}

TEST_F(AlertViewTest, ATapOnAButtonPressesIt) {
    Ref<AlertView> a = alert({"OK"});
    a->show();
    delegate->calls.clear();
    Button* ok = a->buttonAtIndex(1);
    Point at = ok->convertPointToView(Point{10, 10}, nullptr);
    // Behind the alert nothing else gets touches: the alert window covers the screen.
    touches.tap(Point{5, 5});
    // The tap at 5, 5 lands outside the alert but inside its window, and the alert stays shown.
    EXPECT_TRUE(a->isVisible());
    touches.tap(at);
    EXPECT_EQ(delegate->calls.at(0), "clicked 1 (visible)");
    EXPECT_FALSE(a->isVisible());
}

TEST_F(AlertViewTest, ProgrammaticDismissTellsTheDismissalButNoPress) {
    Ref<AlertView> a = alert();
    a->show();
    delegate->calls.clear();
    // An animated dismissal hides the alert at once, but did dismiss arrives only on a later turn
    // after the clock has moved.
    a->dismissWithClickedButtonIndex(1, true);
    EXPECT_FALSE(a->isVisible());
    a->dismissWithClickedButtonIndex(1, true); // not shown: nothing
    advance(1);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will dismiss 1 (in window)", "did dismiss 1"}));
}

TEST_F(AlertViewTest, CancelTellsItThenDismissesWithTheCancelIndexAtOnce) {
    Ref<AlertView> a = alert();
    a->cancel(); // not shown: nothing
    a->show();
    delegate->calls.clear();
    a->cancel();
    // cancel sends did dismiss with no advance, even after an animated show.
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"cancel", "will dismiss 0 (in window)", "did dismiss 0"}));
    EXPECT_FALSE(a->isVisible());
}

TEST_F(AlertViewTest, TheVisibleListKeepsAShownAlertAlive) {
    Weak<AlertView> weak;
    {
        Ref<AlertView> a = alert();
        a->show();
        weak = a.get();
    }
    ASSERT_TRUE(weak.get());
    weak.get()->pressButtonAtIndex(0);
    // Pressing removes the alert from the visible list, and with no other holder it is released at
    // once.
    EXPECT_FALSE(weak.get()) << "nobody holds it for the news of its dismissal";
    advance(AlertView::kDismissDuration);
    // With the alert gone, did dismiss never arrives, so will dismiss stays the last call.
    EXPECT_EQ(delegate->calls.back(), "will dismiss 0 (in window)");
}

TEST_F(AlertViewTest, ALongMessageIsCutToKeepTheAlertOnScreen) {
    std::string message;
    // Sixty repeats give a message far taller than the 320-point screen.
    for (int i = 0; i < 60; ++i)
        message += "Many words of a very long message. ";
    Ref<AlertView> a = make<AlertView>();
    ASSERT_TRUE(a->initWithTitle("Terms", message, delegate.get(), "Decline", {"Accept", "Later"}));
    a->show();
    Rect frame = a->frame();
    EXPECT_GE(frame.origin.y, 0);
    // The alert stays within the screen's height, and every button stays within the alert.
    EXPECT_LE(rectMaxY(frame), 320);
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(rectMaxY(a->buttonAtIndex(i)->frame()), frame.size.height) << i;
    Label* label = a->messageLabel();
    EXPECT_LE(rectMaxY(label->frame()), a->buttonAtIndex(1)->frame().origin.y);
    // Re-wraps the label's text in its own bounds with its font and line-break mode; truncated
    // shows the message was cut rather than the alert grown.
    TextLayout shown =
        TextLayout::wrapped(label->text(), label->font(), label->bounds().size, label->lineBreakMode());
    EXPECT_TRUE(shown.truncated());
}

} // namespace alert_view_test
