// The launcher: its grid, adding and removing, the prompt page, page tracking, and touches on the manual
// clock: taps, the hold that starts editing and dragging, moves across and between pages, edge flips.
#include "uitoolkit/ui/TTLauncherView.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

namespace tt_launcher_view_test {

using namespace platform;

// Records delegate calls in order as a verb plus the item title, so a test can compare whole
// sequences; "begin" and "end" carry no title.
struct Recorder : Object, TTLauncherViewDelegate {
    void launcherViewDidAddItem(TTLauncherView*, TTLauncherItem* item) override {
        calls.push_back("add " + item->title());
    }
    void launcherViewDidRemoveItem(TTLauncherView*, TTLauncherItem* item) override {
        calls.push_back("remove " + item->title());
    }
    void launcherViewDidMoveItem(TTLauncherView*, TTLauncherItem* item) override {
        calls.push_back("move " + item->title());
    }
    void launcherViewDidSelectItem(TTLauncherView*, TTLauncherItem* item) override {
        calls.push_back("select " + item->title());
    }
    void launcherViewDidBeginEditing(TTLauncherView*) override { calls.push_back("begin"); }
    void launcherViewDidEndEditing(TTLauncherView*) override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

Ref<TTLauncherItem> itemNamed(const std::string& title, bool canDelete = true) {
    Ref<TTLauncherItem> item = make<TTLauncherItem>();
    item->initWithTitle(title, "", "app://" + title, canDelete);
    return item;
}

// Titles run on across pages, so {2, 0} gives a first page of "0" and "1" and an empty second
// page.
std::vector<TTLauncherView::Page> pagesOf(const std::vector<int>& counts) {
    std::vector<TTLauncherView::Page> pages;
    int n = 0;
    for (int count : counts) {
        pages.emplace_back();
        for (int i = 0; i < count; ++i)
            pages.back().push_back(itemNamed(std::to_string(n++)));
    }
    return pages;
}

// Titles page by page.
std::vector<std::vector<std::string>> titles(const TTLauncherView* launcher) {
    std::vector<std::vector<std::string>> out;
    for (const TTLauncherView::Page& page : launcher->pages()) {
        out.emplace_back();
        for (const Ref<TTLauncherItem>& item : page)
            out.back().push_back(item->title());
    }
    return out;
}

class TTLauncherViewTest : public test::UITest {
protected:
    // Resetting the wobble between tests keeps a wobble left running by one test from reaching the
    // next.
    void TearDown() override {
        if (launcher) launcher->removeFromSuperview();
        launcher = nullptr;
        TTLauncherView::resetWobble();
        UITest::TearDown();
    }
    // A launcher in a window; `top` is its distance from the window's top.
    void show(Rect frame) {
        // Each call makes a new 320x480 key window. The launcher's frame is in window coordinates,
        // so a y origin of 100 puts it 100 below the window's top.
        window = makeView<Window>(makeRect(0, 0, 320, 480));
        launcher = makeView<TTLauncherView>(frame);
        launcher->setDelegate(recorder.get());
        window->addSubview(launcher.get());
        window->makeKeyAndVisible();
    }
    void run(double seconds) {
        clock.advance(seconds);
        // Runs the main loop once after moving the clock, so timers that are due by then fire.
        RunLoop::main().runOnce();
    }
    TTLauncherButton* button(size_t page, size_t index) {
        // at() throws on a page or index that is out of range instead of reading past the end.
        return launcher->buttons().at(page).at(index).get();
    }
    // A button's centre in window coordinates.
    Point centreOf(TTLauncherButton* b) { return b->superview()->convertPointToView(b->center(), nullptr); }
    // Holds a finger on the button until editing begins and the icon follows it.
    void hold(TTLauncherButton* b) {
        // The finger goes down but never up, so later moves and up calls in a test continue this
        // same touch.
        touches.down(centreOf(b));
        run(TTLauncherView::kEditHoldTime);
    }

    Ref<Recorder> recorder = make<Recorder>();
    Ref<Window> window;
    Ref<TTLauncherView> launcher;
};

TEST_F(TTLauncherViewTest, TheGridFillsRowsOfEqualButtonsPageByPage) {
    show(makeRect(0, 0, 320, 460));
    // Below the 20-high pager the scroll view keeps 440 of the 460, and 4 rows of 103 fit in that.
    EXPECT_EQ(launcher->rowCount(), 4);
    EXPECT_EQ(launcher->scrollView()->frame(), makeRect(0, 0, 320, 440));
    for (int i = 0; i < 14; ++i)
        launcher->addItem(itemNamed(std::to_string(i)).get(), false);
    launcher->layoutIfNeeded();
    ASSERT_EQ(launcher->buttons().size(), 2u);
    EXPECT_EQ(button(0, 0)->frame(), makeRect(0, 0, 107, 103));
    EXPECT_EQ(button(0, 2)->frame(), makeRect(214, 0, 107, 103));
    EXPECT_EQ(button(0, 3)->frame(), makeRect(0, 103, 107, 103));
    // Page 1 starts at x 320, so its second button sits at 320 + 107 = 427.
    EXPECT_EQ(button(1, 1)->frame(), makeRect(427, 0, 107, 103)) << "the second page starts one width on";
    // The content is two pages of 320 side by side.
    EXPECT_EQ(launcher->scrollView()->contentSize(), (Size{640, 440}));
    EXPECT_EQ(launcher->pager()->numberOfPages(), 2);
    EXPECT_EQ(launcher->pager()->frame(), makeRect(0, 440, 320, 20));
    EXPECT_EQ(launcher->currentPageIndex(), 1) << "adding scrolls to the new item";

    // A second item with the same URL changes and reports nothing.
    recorder->calls.clear();
    Ref<TTLauncherItem> twin = make<TTLauncherItem>();
    twin->initWithTitle("twin", "", "app://3");
    launcher->addItem(twin.get(), false);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(launcher->pages()[1].size(), 2u);
    EXPECT_EQ(twin->launcher(), nullptr);

    std::vector<size_t> path = launcher->indexPathOfItem(launcher->itemWithURL("app://13"));
    EXPECT_EQ(path, (std::vector<size_t>{1, 1}));
    EXPECT_TRUE(launcher->indexPathOfItem(twin.get()).empty());
    EXPECT_EQ(launcher->itemWithURL("app://none"), nullptr);

    // Fewer columns: rows are counted again and the buttons made again.
    launcher->setColumnCount(4);
    launcher->layoutIfNeeded();
    // With 4 columns each button is 320 / 4 = 80 wide, while the height stays 103.
    EXPECT_EQ(button(0, 0)->frame(), makeRect(0, 0, 80, 103));
}

TEST_F(TTLauncherViewTest, AShortLauncherHoldsOneRowPerPage) {
    // A 100-high launcher holds a single row, so ten items spread three per page over four pages
    // and the last page holds one.
    show(makeRect(0, 0, 320, 100));
    for (int i = 0; i < 10; ++i)
        launcher->addItem(itemNamed(std::to_string(i)).get(), false);
    EXPECT_EQ(launcher->rowCount(), 1);
    EXPECT_EQ(titles(launcher.get()), (std::vector<std::vector<std::string>>{
                                          {"0", "1", "2"}, {"3", "4", "5"}, {"6", "7", "8"}, {"9"}}));
}

TEST_F(TTLauncherViewTest, ASinglePageWithAPromptShowsASecondPageWithOneLabel) {
    show(makeRect(0, 0, 320, 460));
    launcher->setPrompt("Drag icons here");
    launcher->setPages(pagesOf({2}));
    for (int i = 0; i < 3; ++i)
        launcher->layoutButtons();
    EXPECT_EQ(launcher->pager()->numberOfPages(), 2);
    EXPECT_EQ(launcher->scrollView()->contentSize().width, 640);
    int labels = 0;
    for (const Ref<View>& view : launcher->scrollView()->subviews())
        if (view->tag() == TTLauncherView::kPromptTag) {
            ++labels;
            // The label sits on the second page: x 360 is 320 + 40, and 240 is what is left of the
            // 320 width after a 40 inset on each side; 360 is the 440 height less 40 at top and
            // bottom.
            EXPECT_EQ(view->frame(), makeRect(360, 40, 240, 360));
        }
    EXPECT_EQ(labels, 1);
    launcher->beginEditing();
    // Entering editing removes the prompt label.
    EXPECT_EQ(launcher->scrollView()->viewWithTag(TTLauncherView::kPromptTag), nullptr);
    launcher->endEditing();
}

TEST_F(TTLauncherViewTest, EditingShowsCloseButtonsOnlyOnDeletableItemsAndEndsWithoutEmptyPages) {
    show(makeRect(0, 0, 320, 460));
    std::vector<TTLauncherView::Page> pages = pagesOf({2, 0});
    pages[0][1]->setCanDelete(false);
    launcher->setPages(pages);
    launcher->layoutIfNeeded();
    launcher->beginEditing();
    EXPECT_TRUE(launcher->isEditing());
    // While editing, the scroll view delays content touches and does not cancel touches inside a
    // button, so dragging on an icon moves the icon instead of scrolling.
    EXPECT_TRUE(launcher->scrollView()->delaysContentTouches());
    EXPECT_FALSE(launcher->scrollView()->touchesShouldCancelInContentView(button(0, 0)));
    // Editing adds a third, empty page to drop icons on.
    EXPECT_EQ(launcher->pages().size(), 3u) << "an empty page to drop on";
    ASSERT_NE(button(0, 0)->closeButton(), nullptr);
    EXPECT_EQ(button(0, 0)->closeButton()->superview(), button(0, 0));
    EXPECT_EQ(button(0, 1)->closeButton(), nullptr);
    EXPECT_FALSE(affineTransformIsIdentity(button(0, 0)->transform())) << "wobbling";

    // The close button removes its item.
    Ref<TTLauncherItem> gone(button(0, 0)->item());
    Ref<TTLauncherButton> fading(button(0, 0));
    fading->closeButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(launcher->pages()[0].size(), 1u);
    EXPECT_EQ(gone->launcher(), nullptr);
    EXPECT_EQ(recorder->calls.back(), "remove 0");
    // The removed button fades to alpha 0 but stays in the scroll view until run(0.2) passes the
    // end of the fade.
    EXPECT_EQ(fading->alpha(), 0);
    EXPECT_EQ(fading->superview(), launcher->scrollView()) << "until the fade ends";
    // Item "1" now takes the first cell, whose centre is half of 107 by 103.
    EXPECT_EQ(button(0, 0)->center(), (Point{53.5f, 51.5f})) << "the next icon moved up";
    run(0.2);
    EXPECT_EQ(fading->superview(), nullptr);

    recorder->calls.clear();
    launcher->endEditing();
    EXPECT_FALSE(launcher->scrollView()->delaysContentTouches());
    EXPECT_TRUE(launcher->scrollView()->touchesShouldCancelInContentView(button(0, 0)));
    EXPECT_EQ(titles(launcher.get()), (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_EQ(launcher->pager()->numberOfPages(), 1);
    // Ending editing drops both empty pages, reports only "end" and no removal, and leaves one
    // page.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"end"}));
    run(0.3);
    EXPECT_FALSE(button(0, 0)->isEditing());
    // After 0.3 s the button has left editing and its tilt is gone.
    EXPECT_TRUE(affineTransformIsIdentity(button(0, 0)->transform()));
}

TEST_F(TTLauncherViewTest, WhileEditingNeighboursTiltOppositeWaysAndSwapEachStep) {
    show(makeRect(0, 0, 320, 460));
    launcher->setPages(pagesOf({3}));
    launcher->layoutIfNeeded();
    launcher->beginEditing();
    // For a pure rotation, b is the sine of the angle. Neighbours tilt in opposite directions, and
    // every kWobbleStep all of them change sign.
    auto tilt = [this](size_t i) { return button(0, i)->transform().b; }; // sin of the angle
    float first = tilt(0);
    EXPECT_NEAR(std::abs(first), std::sin(TTLauncherView::kWobbleRadians), 1e-6);
    EXPECT_FLOAT_EQ(tilt(1), -first);
    EXPECT_FLOAT_EQ(tilt(2), first);
    run(TTLauncherView::kWobbleStep);
    EXPECT_FLOAT_EQ(tilt(0), -first);
    EXPECT_FLOAT_EQ(tilt(1), first);
    launcher->endEditing();
    run(TTLauncherView::kWobbleStep);
    EXPECT_TRUE(affineTransformIsIdentity(button(0, 0)->transform())) << "the wobble stops with editing";
}

TEST_F(TTLauncherViewTest, ATapSelectsTheItemForAMoment) {
    // Placing the launcher at y 100 makes window and launcher coordinates differ, which exercises
    // the conversion in centreOf.
    show(makeRect(0, 100, 320, 380));
    launcher->setPages(pagesOf({3}));
    launcher->layoutIfNeeded();
    // A tap reports select and marks the button selected; 0.3 s later it is deselected. The
    // further second shows that the hold timer started by the touch down was stopped.
    touches.tap(centreOf(button(0, 1)));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"select 1"}));
    EXPECT_TRUE(button(0, 1)->isSelected());
    run(0.3);
    EXPECT_FALSE(button(0, 1)->isSelected());
    run(1);
    EXPECT_FALSE(launcher->isEditing()) << "the hold timer went with the tap";
}

TEST_F(TTLauncherViewTest, AHoldStartsEditingAndDraggingAndAReleaseInPlaceMovesNothing) {
    show(makeRect(0, 100, 320, 380));
    launcher->setPages(pagesOf({5}));
    launcher->layoutIfNeeded();
    // The last of five items sits in the second row; its frame is kept to check that it returns to
    // the same cell.
    TTLauncherButton* held = button(0, 4);
    Rect before = held->frame();
    // Once the hold time passes, editing begins, and the held button is dragged and lifted out of
    // the scroll view into the launcher itself, with scrolling turned off.
    hold(held);
    EXPECT_TRUE(launcher->isEditing());
    EXPECT_EQ(launcher->draggedButton(), held);
    EXPECT_TRUE(held->isDragging());
    EXPECT_EQ(held->superview(), launcher.get());
    EXPECT_FALSE(launcher->scrollView()->isScrollEnabled());

    // Releasing ends the drag and turns scrolling back on at once, but the button returns to the
    // scroll view only after 0.2 s.
    touches.up();
    EXPECT_FALSE(held->isDragging());
    EXPECT_TRUE(launcher->scrollView()->isScrollEnabled());
    run(0.2);
    EXPECT_EQ(held->superview(), launcher->scrollView());
    EXPECT_EQ(held->frame(), before);
    EXPECT_EQ(launcher->draggedButton(), nullptr);
    // A release in place reports no move, only "begin".
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(titles(launcher.get())[0], (std::vector<std::string>{"0", "1", "2", "3", "4"}));

    // While editing a touch on an icon reaches it after a short hold and drags it at once.
    touches.down(centreOf(button(0, 1)));
    run(ScrollView::kContentTouchDelay);
    EXPECT_EQ(launcher->draggedButton(), button(0, 1));
    touches.up();
    run(0.2);
    EXPECT_EQ(launcher->draggedButton(), nullptr);
}

TEST_F(TTLauncherViewTest, ALostFingerDropsTheDraggedIconAndStopsAHold) {
    show(makeRect(0, 100, 320, 380));
    launcher->setPages(pagesOf({3}));
    launcher->layoutIfNeeded();
    touches.down(centreOf(button(0, 0)));
    // Cancelling the touch before the hold time passes leaves editing off.
    touches.cancelAll();
    run(TTLauncherView::kEditHoldTime);
    EXPECT_FALSE(launcher->isEditing());

    Ref<TTLauncherButton> held(button(0, 2));
    hold(held.get());
    touches.move(Point{100, 300});
    // Cancelling during a drag drops the icon just as a release would.
    touches.cancelAll();
    EXPECT_FALSE(held->isDragging());
    EXPECT_TRUE(launcher->scrollView()->isScrollEnabled());
    run(0.2);
    EXPECT_EQ(held->superview(), launcher->scrollView());
    EXPECT_TRUE(launcher->isEditing()) << "editing ends only when asked";
}

TEST_F(TTLauncherViewTest, AFingerAboveTheGridMovesTheIconToTheStart) {
    show(makeRect(0, 100, 320, 380));
    launcher->setPages(pagesOf({5}));
    launcher->layoutIfNeeded();
    hold(button(0, 4));
    // Window y 10 lies above the launcher, which starts at 100. The dragged item moves to index 0
    // and the others shift one place right, all reported as a single move.
    touches.move(Point{160, 10});
    EXPECT_EQ(titles(launcher.get())[0], (std::vector<std::string>{"4", "0", "1", "2", "3"}));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"begin", "move 4"}));
    touches.up();
    run(0.2);
    // Wobbling turns them: their centres tell where they are.
    EXPECT_EQ(button(0, 0)->center(), (Point{53.5f, 51.5f}));
    // Item "0" now holds the second cell, whose centre x is 107 + 53.5.
    EXPECT_EQ(button(0, 1)->center(), (Point{160.5f, 51.5f}));
    EXPECT_EQ(button(0, 0)->superview(), launcher->scrollView());
}

TEST_F(TTLauncherViewTest, HeldAtTheLeftEdgeTheIconFlipsAPageAndPushesAFullPagesLastIconOn) {
    // The 380 height less the 20-high pager leaves 360, which holds 3 rows of 103.
    show(makeRect(0, 100, 320, 380)); // 3 rows of 3
    EXPECT_EQ(launcher->rowCount(), 3);
    // Nine items fill page 0 exactly, so the held "9" starts alone on page 1.
    launcher->setPages(pagesOf({9, 1}));
    launcher->layoutIfNeeded();
    launcher->setCurrentPageIndex(1);
    hold(button(1, 0));
    // Two moves toward the left edge. The page flips only after kSpringLoadTime, which is checked
    // 0.1 s before and again at that time.
    touches.move(Point{30, 150});
    touches.move(Point{20, 150});
    run(TTLauncherView::kSpringLoadTime - 0.1);
    EXPECT_EQ(launcher->currentPageIndex(), 1) << "not yet";
    run(0.1);
    EXPECT_EQ(launcher->currentPageIndex(), 0);
    EXPECT_EQ(launcher->pager()->currentPage(), 0);
    // Waiting through the flip's pause means the next move counts as a drop position.
    run(0.3); // the flip's pause

    // Onto the full first page, second row, second column.
    touches.move(Point{150, 230});
    touches.move(Point{160, 250});
    EXPECT_EQ(titles(launcher.get()), (std::vector<std::vector<std::string>>{
                                          {"0", "1", "2", "3", "9", "4", "5", "6", "7"}, {"8"}, {}}));
    // Page 1's buttons are rebuilt for the item that was pushed on.
    EXPECT_EQ(launcher->buttons()[1].size(), 1u);
    EXPECT_EQ(launcher->buttons()[1][0]->item()->title(), "8");
    EXPECT_EQ(recorder->calls.back(), "move 9");

    // Never left of the first page.
    touches.move(Point{15, 250});
    run(TTLauncherView::kSpringLoadTime);
    EXPECT_EQ(launcher->currentPageIndex(), 0);
    EXPECT_EQ(launcher->scrollView()->contentOffset().x, 0);
    touches.up();
    run(0.2);
    launcher->endEditing();
    // Ending editing drops the empty third page, leaving two.
    EXPECT_EQ(titles(launcher.get()).size(), 2u);
}

TEST_F(TTLauncherViewTest, AnOverflowingLastPageMakesANewOne) {
    show(makeRect(0, 100, 320, 380));
    launcher->setPages(pagesOf({10}));
    launcher->layoutIfNeeded();
    // Page 0 holds 10 items but has room for 9 (3 by 3), so the overflow moves "9" onto a new page
    // with its own button.
    launcher->checkButtonOverflow(0);
    EXPECT_EQ(titles(launcher.get()),
              (std::vector<std::vector<std::string>>{{"0", "1", "2", "3", "4", "5", "6", "7", "8"}, {"9"}}));
    ASSERT_EQ(launcher->buttons().size(), 2u);
    EXPECT_EQ(launcher->buttons()[1][0]->item()->title(), "9");
}

TEST_F(TTLauncherViewTest, ThePageControlFollowsASwipeAndMovesThePages) {
    show(makeRect(0, 0, 320, 460));
    // With 4 rows of 3, 12 items fill a page, so page 2 holds one item.
    launcher->setPages(pagesOf({12, 12, 1}));
    launcher->layoutIfNeeded();
    // Over the icons: the swipe takes the touch from the icon, and no hold follows.
    touches.drag(Point{300, 200}, Point{100, 200}, 3);
    EXPECT_EQ(launcher->currentPageIndex(), 1);
    EXPECT_EQ(launcher->pager()->currentPage(), 0) << "not before the pages settle";
    run(ScrollView::kDecelerationDuration);
    EXPECT_EQ(launcher->pager()->currentPage(), 1);
    // Waiting the whole hold time shows that the swipe took the touch from the icon: nothing
    // starts editing or gets selected.
    run(TTLauncherView::kEditHoldTime);
    EXPECT_FALSE(launcher->isEditing());
    EXPECT_TRUE(recorder->calls.empty()) << "nothing selected";

    // Setting the pager and sending value-changed scrolls to page 2, an offset of 2 * 320 = 640.
    launcher->pager()->setCurrentPage(2);
    launcher->pager()->sendActionsForControlEvents(ControlEventValueChanged);
    EXPECT_EQ(launcher->scrollView()->contentOffset(), (Point{640, 0}));
    // Without animation, scrollToItem moves to the item's page at once.
    launcher->scrollToItem(launcher->pages()[0][0].get(), false);
    EXPECT_EQ(launcher->currentPageIndex(), 0);
}

} // namespace tt_launcher_view_test
