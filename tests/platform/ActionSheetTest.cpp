/*
 * Tests ActionSheet: button indices set by the initialiser, the order of delegate calls as a sheet
 * is shown, pressed, dismissed or cancelled, the visible list that holds a shown sheet, and the
 * rendered layout and tap handling. The fixture makes a key main window with a host view covering
 * the screen. The sheet helper builds a titled sheet that reports to the Recorder. advance moves
 * the manual clock and runs the main run loop once, and that turn is when timed presentation and
 * dismissal calls arrive.
 */
#include "platform/ui/ActionSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/Assertions.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace action_sheet_test {

using namespace platform;

// Records the delegate's calls as lines ("clicked 1 (visible)", "will dismiss 1", ...).
struct Recorder : Object, ActionSheetDelegate {
    void actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index) override {
        // The suffix records whether the sheet still counts as visible when the click arrives.
        calls.push_back("clicked " + std::to_string(index) + (sheet->isVisible() ? " (visible)" : ""));
    }
    void willPresentActionSheet(ActionSheet* sheet) override {
        calls.push_back(std::string("will present") + (sheet->isVisible() ? " (visible)" : ""));
    }
    void didPresentActionSheet(ActionSheet*) override { calls.push_back("did present"); }
    void actionSheetCancel(ActionSheet*) override { calls.push_back("cancel"); }
    void actionSheetWillDismissWithButtonIndex(ActionSheet*, int index) override {
        calls.push_back("will dismiss " + std::to_string(index));
    }
    void actionSheetDidDismissWithButtonIndex(ActionSheet*, int index) override {
        calls.push_back("did dismiss " + std::to_string(index));
    }
    std::vector<std::string> calls;
};

class ActionSheetTest : public test::UITest {
protected:
    void SetUp() override {
        test::UITest::SetUp();
        // The main window is made key so the tests can watch the sheet take key status and hand it
        // back.
        main = makeView<Window>(Screen::mainScreen()->bounds());
        main->makeKeyAndVisible();
        host = makeView<View>(Screen::mainScreen()->bounds());
        main->addSubview(host.get());
    }
    Ref<ActionSheet> sheet(std::string destructive = "Delete",
                           std::vector<std::string> others = {"Copy", "Mail"}) {
        Ref<ActionSheet> s = make<ActionSheet>();
        // A failed init records a test failure, but the helper still returns the sheet.
        EXPECT_TRUE(s->initWithTitle("Share this page", delegate.get(), "Cancel", destructive, others));
        return s;
    }
    void advance(double seconds) {
        clock.advance(seconds);
        // Timed delegate calls arrive only when the run loop turns, so moving the clock alone
        // delivers nothing.
        RunLoop::main().runOnce();
    }

    Ref<Recorder> delegate = make<Recorder>();
    Ref<Window> main;
    Ref<View> host;
};

TEST_F(ActionSheetTest, ButtonIndicesFollowTheInitialiser) {
    struct Case {
        std::string destructive;
        std::vector<std::string> others;
        int count, destructiveIndex, cancelIndex, firstOther;
    };
    // Indices run destructive first, then the others, then cancel. With Delete, Copy and Mail that
    // gives Delete 0, Copy 1, Mail 2 and Cancel 3, four in all. With no destructive title its
    // index is -1 and the others start at 0. With no others, the first other index is -1 and
    // cancel follows the destructive button at 1.
    for (const Case& c : std::vector<Case>{{"Delete", {"Copy", "Mail"}, 4, 0, 3, 1},
                                           {"", {"Open in Browser"}, 2, -1, 1, 0},
                                           {"Delete", {}, 2, 0, 1, -1}}) {
        Ref<ActionSheet> s = sheet(c.destructive, c.others);
        EXPECT_EQ(s->numberOfButtons(), c.count) << c.destructive;
        EXPECT_EQ(s->destructiveButtonIndex(), c.destructiveIndex);
        EXPECT_EQ(s->cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(s->firstOtherButtonIndex(), c.firstOther);
        EXPECT_EQ(s->buttonTitleAtIndex(c.cancelIndex), "Cancel");
    }
    Ref<ActionSheet> s = sheet();
    EXPECT_EQ(s->title(), "Share this page");
    // Index 4 is past the last button, so its title is empty; addButtonWithTitle then appends at
    // that index.
    EXPECT_EQ(s->buttonTitleAtIndex(4), "");
    EXPECT_EQ(s->addButtonWithTitle("Print"), 4);
    // An out-of-range cancel index is not kept as given and reads back as -1.
    s->setCancelButtonIndex(9);
    EXPECT_EQ(s->cancelButtonIndex(), -1);
}

TEST_F(ActionSheetTest, PressingAButtonTellsTheDelegateInOrder) {
    Ref<ActionSheet> s = sheet();
    s->showInView(host.get());
    EXPECT_TRUE(s->isVisible());
    // Showing the sheet adds it to the visible list and moves key status to the sheet's own
    // window.
    EXPECT_EQ(ActionSheet::visibleSheets(), std::vector<ActionSheet*>{s.get()});
    EXPECT_FALSE(main->isKeyWindow()) << "the sheet's window takes the touches";
    // will present arrives inside showInView, before the sheet counts as visible, while did
    // present waits until the rise has run its full duration.
    advance(ActionSheet::kPresentDuration);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will present", "did present"}));

    delegate->calls.clear();
    s->pressButtonAtIndex(1);
    // The click arrives while the sheet is still visible and will dismiss follows at once, but did
    // dismiss waits for the dismissal duration.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked 1 (visible)", "will dismiss 1"}));
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
    EXPECT_FALSE(s->window());
    EXPECT_TRUE(main->isKeyWindow());
    advance(ActionSheet::kDismissDuration);
    EXPECT_EQ(delegate->calls.back(), "did dismiss 1");
    s->pressButtonAtIndex(1); // hidden: nothing
    EXPECT_EQ(delegate->calls.size(), 3u);
    // An index past the last button is an assertion failure whose message names the valid range.
    EXPECT_EQ(test::assertionMessage([&] { s->pressButtonAtIndex(4); }),
              "pressButtonAtIndex: index 4 is outside 0...3");
}

TEST_F(ActionSheetTest, DismissalsWithoutAPress) {
    // By the program: no click, both dismissal calls (at once when not animated).
    Ref<ActionSheet> s = sheet();
    // will present arrives during the show, so the unanimated dismissal's two calls follow it
    // directly with no turn of the run loop.
    s->showInView(host.get());
    s->dismissWithClickedButtonIndex(2, false);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will present", "will dismiss 2", "did dismiss 2"}));
    advance(1);
    EXPECT_EQ(delegate->calls.size(), 3u) << "a rise that ended after the dismissal tells nothing";
    s->dismissWithClickedButtonIndex(2, false); // not shown: nothing
    s->cancel();
    EXPECT_EQ(delegate->calls.size(), 3u);

    // By the system: cancel, then the cancel button's dismissal.
    delegate->calls.clear();
    s->showInView(host.get());
    // cancel on a shown sheet tells actionSheetCancel, then dismisses with the cancel index, 3
    // here, without waiting for a run-loop turn.
    s->cancel();
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"will present", "cancel", "will dismiss 3", "did dismiss 3"}));
    EXPECT_FALSE(s->isVisible());
}

TEST_F(ActionSheetTest, TheVisibleListKeepsAShownSheetAliveUntilItIsDismissed) {
    Weak<ActionSheet> weak;
    {
        Ref<ActionSheet> s = sheet();
        s->showInView(host.get());
        weak = s.get();
    }
    // The test's Ref has gone out of scope, yet the sheet lives, because the visible list holds it
    // while it is shown.
    ASSERT_TRUE(weak.get());
    weak.get()->pressButtonAtIndex(3);
    advance(ActionSheet::kDismissDuration);
    // did dismiss still arrives after the last outside holder is gone, so the sheet is kept
    // through its dismissal.
    EXPECT_EQ(delegate->calls.back(), "did dismiss 3") << "told although nobody else holds the sheet";
    // One more turn of the run loop is needed before the sheet is released.
    RunLoop::main().runOnce();
    EXPECT_FALSE(weak.get());
}

TEST_F(ActionSheetTest, TheSheetRisesAlongTheBottomOfTheViewAndTakesTaps) {
    Ref<ActionSheet> s = sheet();
    s->showInView(host.get());
    Rect screen = Screen::mainScreen()->bounds();
    Rect f = s->frame();
    // The sheet's bottom edge meets the screen's bottom, and the sheet spans the full screen
    // width.
    EXPECT_EQ(rectMaxY(f), rectMaxY(screen));
    EXPECT_EQ(f.size.width, screen.size.width);
    // The cancel button lies below the others, the buttons in index order above it.
    Rect copy = s->buttonAtIndex(1)->frame(), mail = s->buttonAtIndex(2)->frame();
    Rect cancel = s->buttonAtIndex(3)->frame();
    EXPECT_LT(s->buttonAtIndex(0)->frame().origin.y, copy.origin.y);
    EXPECT_LT(copy.origin.y, mail.origin.y);
    EXPECT_GT(cancel.origin.y, rectMaxY(mail));
    EXPECT_LT(rectMaxY(s->titleLabel()->frame()), s->buttonAtIndex(0)->frame().origin.y);

    // Renders the sheet's window and samples each button's colour 12 points in from its left edge,
    // at its vertical middle.
    Ref<Image> image = Renderer::renderView(s->window());
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "action-sheet");
    // Red ink on the destructive button, pale on the others, dark on cancel.
    Rect destructive = s->buttonAtIndex(0)->convertRectToView(s->buttonAtIndex(0)->bounds(), nullptr);
    // Button rects are converted with a null target view, into the coordinates used to sample the
    // rendered image.
    fixtures::Rgba8 red = fixtures::pixelAt(image.get(), static_cast<int>(destructive.origin.x + 12),
                                            static_cast<int>(rectMidY(destructive)));
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 100);
    Rect copyOnScreen = s->buttonAtIndex(1)->convertRectToView(s->buttonAtIndex(1)->bounds(), nullptr);
    EXPECT_GT(fixtures::pixelAt(image.get(), static_cast<int>(copyOnScreen.origin.x + 12),
                                static_cast<int>(rectMidY(copyOnScreen)))
                  .g,
              180);
    Rect cancelOnScreen = s->buttonAtIndex(3)->convertRectToView(s->buttonAtIndex(3)->bounds(), nullptr);
    EXPECT_LT(fixtures::pixelAt(image.get(), static_cast<int>(cancelOnScreen.origin.x + 12),
                                static_cast<int>(rectMidY(cancelOnScreen)))
                  .g,
              120);

    // Above the sheet nothing takes a tap; a tap on a button presses it.
    touches.tap(Point{5, 5});
    EXPECT_TRUE(s->isVisible());
    touches.tap(Point{rectMidX(copyOnScreen), rectMidY(copyOnScreen)});
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"will present", "clicked 1 (visible)", "will dismiss 1"}));
}

} // namespace action_sheet_test
