// Views are drawn once until they change: drawRect calls are counted while views move, scroll, fade, are
// marked, resized, leave their window and hear a memory warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace view_display_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

// Expected pixels: CountingView's red fill and the window's white background.
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

// Fills its bounds red and counts the calls; marks itself again inside its first drawRect when asked to.
struct CountingView : View {
    // Returning true makes the renderer call drawRect; SilentView leaves this as it is.
    bool drawsContent() const override { return true; }
    void drawRect(Rect rect) override {
        ++draws;
        GraphicsContext::current()->setFillColor(Color::redColor().get());
        GraphicsContext::current()->fillRect(rect);
        // With markOnce set, drawRect marks the view again once; the flag is cleared first so
        // later draws do not mark.
        if (markOnce) {
            markOnce = false;
            setNeedsDisplay();
        }
    }
    int draws = 0;
    bool markOnce = false;
};

// Overrides drawRect but has nothing to draw: never called.
struct SilentView : View {
    void drawRect(Rect) override { ++draws; }
    int draws = 0;
};

// A cell that logs its row (its tag) each time it draws.
struct CountingCell : TableViewCell {
    // Draws as a plain cell, then records its tag, which Rows sets to the row.
    void drawRect(Rect rect) override {
        TableViewCell::drawRect(rect);
        log->push_back(tag());
    }
    // Set by Rows when it makes the cell; null otherwise.
    std::vector<int>* log = nullptr;
};

struct Rows : Object, TableViewDataSource {
    int tableViewNumberOfRowsInSection(TableView*, int) override { return 50; }
    Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView* table, IndexPath path) override {
        // A reused cell keeps the log pointer it was made with; only its tag and text change
        // below.
        Ref<TableViewCell> cell = table->dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            Ref<CountingCell> made = make<CountingCell>();
            made->initWithStyle(TableViewCellStyle::Default, "row");
            made->log = &drawn;
            cell = made;
        }
        cell->setTag(path.row);
        cell->textLabel()->setText("Row " + std::to_string(path.row));
        return cell;
    }
    std::vector<int> drawn;
};

class ViewDisplayTest : public test::UITest {
protected:
    void SetUp() override {
        test::UITest::SetUp();
        // A white window fills the screen, so pixels no test view covers read white.
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->setBackgroundColor(Color::whiteColor().get());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window = nullptr;
        test::UITest::TearDown();
    }
    // Makes a CountingView and adds it to the window, so the next render draws it.
    Ref<CountingView> addCounting(Rect frame) {
        Ref<CountingView> view = makeView<CountingView>(frame);
        window->addSubview(view.get());
        return view;
    }
    Ref<Window> window;
};

// Rows in ascending order, the sorted form std::set_difference needs below.
std::vector<int> rowsOf(const std::vector<IndexPath>& paths) {
    std::vector<int> rows;
    for (IndexPath p : paths)
        rows.push_back(p.row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_F(ViewDisplayTest, ScrollingATableDrawsOnlyTheRowsComingIntoView) {
    Ref<Rows> rows = make<Rows>();
    Ref<TableView> table = makeView<TableView>(window->bounds());
    table->setDataSource(rows.get());
    window->addSubview(table.get());
    // The first render draws each visible row once, compared sorted so that draw order does not
    // matter.
    Renderer::renderScreen();
    std::vector<int> before = rowsOf(table->indexPathsForVisibleRows());
    std::sort(rows->drawn.begin(), rows->drawn.end());
    EXPECT_EQ(rows->drawn, before) << "the first frame draws each row in view once";

    // Steps of 10 points: rows leave at the top (their cells go back to the pool) and come in at the bottom.
    size_t cameIn = 0;
    for (int step = 1; step <= 12; ++step) {
        rows->drawn.clear();
        // Each step scrolls 10 points further, 120 in all. Only rows newly in view since the last
        // step may draw, so drawn must equal after minus before.
        table->setContentOffset(Point{0, 10.0f * step});
        Renderer::renderScreen();
        std::vector<int> after = rowsOf(table->indexPathsForVisibleRows());
        std::vector<int> incoming;
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::back_inserter(incoming));
        std::sort(rows->drawn.begin(), rows->drawn.end());
        EXPECT_EQ(rows->drawn, incoming) << "at " << 10 * step << " points";
        cameIn += incoming.size();
        before = after;
    }
    EXPECT_EQ(cameIn, 2u) << "rows 8 and 9 come in under the 320-point-high screen";
    EXPECT_LT(table->cellCount(), 15u) << "cells were reused";
}

TEST_F(ViewDisplayTest, MovingFadingAndTurningAViewDrawsNothing) {
    Ref<CountingView> view = addCounting(makeRect(10, 10, 40, 40));
    Renderer::renderScreen();
    ASSERT_EQ(view->draws, 1);

    // Moving by center, fading and rotating only change how the stored drawing is placed, so draws
    // stays 1 through three renders.
    view->setCenter(Point{130, 130});
    Ref<Image> moved = Renderer::renderScreen();
    view->setAlpha(0.5f);
    Renderer::renderScreen();
    view->setTransform(affineTransformMakeRotation(0.3f));
    Renderer::renderScreen();
    EXPECT_EQ(view->draws, 1);
    // The kept pixels are laid down at the new place.
    EXPECT_TRUE(near(pixelAt(moved.get(), 130, 130), kRed));
    // The old frame spanned 10 to 50, so (30, 30), its old centre, now shows the white window.
    EXPECT_TRUE(near(pixelAt(moved.get(), 30, 30), kWhite));
}

TEST_F(ViewDisplayTest, AMarkOrANewSizeOrScaleDrawsOnceAtTheNextRender) {
    Ref<CountingView> view = addCounting(makeRect(10, 10, 40, 40));
    Renderer::renderScreen();
    view->setNeedsDisplay();
    // Two marks before a render give one draw.
    view->setNeedsDisplay();
    Renderer::renderScreen();
    EXPECT_EQ(view->draws, 2);
    Renderer::renderScreen();
    EXPECT_EQ(view->draws, 2) << "drawn once per mark";

    // Widening from 40 to 60 redraws, and a render at scale 2 redraws again.
    view->setFrame(makeRect(10, 10, 60, 40));
    Renderer::renderScreen();
    EXPECT_EQ(view->draws, 3) << "a new size";
    Ref<Image> doubled = Renderer::renderScreen(2);
    EXPECT_EQ(view->draws, 4) << "a new scale";
    // At scale 2 the frame covers pixels 20 to 140 across and 20 to 100 down: (136, 96) is just
    // inside and red, (144, 104) just outside and white.
    EXPECT_TRUE(near(pixelAt(doubled.get(), 2 * 68, 2 * 48), kRed));
    EXPECT_TRUE(near(pixelAt(doubled.get(), 2 * 72, 2 * 52), kWhite));
}

TEST_F(ViewDisplayTest, AViewMarkedInItsDrawRectIsDrawnAgainByTheNextRender) {
    Ref<CountingView> view = addCounting(makeRect(10, 10, 40, 40));
    view->markOnce = true;
    Renderer::renderScreen();
    // A mark made inside drawRect is not served in the same render; it waits for the next one.
    EXPECT_EQ(view->draws, 1) << "no loop within a render";
    EXPECT_TRUE(view->needsDisplay());
    // The overlay sees a screen that still needs drawing.
    EXPECT_NE(Renderer::screenSignature(), Renderer::screenSignature());
    Renderer::renderScreen();
    EXPECT_EQ(view->draws, 2);
    EXPECT_FALSE(view->needsDisplay());
    // Once nothing needs drawing, the signature stays the same across renders.
    uint64_t settled = Renderer::screenSignature();
    Renderer::renderScreen();
    EXPECT_EQ(view->draws, 2);
    EXPECT_EQ(Renderer::screenSignature(), settled);
}

TEST_F(ViewDisplayTest, AStoreDroppedOnLeavingTheWindowOrAMemoryWarningIsDrawnAgain) {
    Ref<CountingView> view = addCounting(makeRect(10, 10, 40, 40));
    Renderer::renderScreen();
    EXPECT_TRUE(view->layer()->hasBackingStore());

    view->removeFromSuperview();
    // Leaving the window drops the backing store at once, so coming back costs a draw.
    EXPECT_FALSE(view->layer()->hasBackingStore());
    window->addSubview(view.get());
    Ref<Image> image = Renderer::renderScreen();
    EXPECT_EQ(view->draws, 2);
    EXPECT_TRUE(near(pixelAt(image.get(), 30, 30), kRed));

    Application::sharedApplication()->receiveMemoryWarning();
    // A memory warning drops the store of a view still on screen, and the next render draws the
    // same pixels again.
    EXPECT_FALSE(view->layer()->hasBackingStore());
    image = Renderer::renderScreen();
    EXPECT_EQ(view->draws, 3);
    EXPECT_TRUE(near(pixelAt(image.get(), 30, 30), kRed));
}

TEST_F(ViewDisplayTest, AViewThatDrawsNothingHasItsBackgroundFilledWithoutDrawRect) {
    Ref<SilentView> view = makeView<SilentView>(makeRect(10, 10, 40, 40));
    view->setBackgroundColor(Color::redColor().get());
    window->addSubview(view.get());
    Ref<Image> image = Renderer::renderScreen();
    EXPECT_EQ(view->draws, 0);
    // No layer, or one without a store: the red comes from filling the background, not from a
    // stored drawing.
    EXPECT_FALSE(view->existingLayer() && view->existingLayer()->hasBackingStore());
    EXPECT_TRUE(near(pixelAt(image.get(), 30, 30), kRed));
}

} // namespace view_display_test
