/*
 * Tests the pull-to-refresh delegate that a table controller installs. Screen always creates that
 * delegate, and show builds a twenty-row source over a given model and makes the screen appear.
 * Touches then drag the table while the test checks the header's texts and the model's recorded
 * loads. SetUp pins TZ to UTC so the "Last updated" text formats predictably, and counts posts of
 * the reload notification. TearDown removes the observer, drops the screen and window, purges the
 * request queue, collects controllers and restores TZ.
 */
#include "uitoolkit/ui/TTTableViewDragRefreshDelegate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestModel.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTSectionedDataSource.h"
#include "uitoolkit/ui/TTTableViewController.h"

namespace tt_table_view_drag_refresh_delegate_test {

using namespace platform;

// Loads are recorded, not run.
struct Model : TTModel {
    // The loading field is what the delegate sees as the model's loading state.
    bool isLoading() const override { return loading; }
    // Each load is recorded as its cache policy, with " more" appended when more is requested;
    // nothing is fetched.
    void load(int cachePolicy, bool more) override {
        loads.push_back(std::to_string(cachePolicy) + (more ? " more" : ""));
    }
    bool loading = false;
    std::vector<std::string> loads;
};

class Screen : public TTTableViewController {
public:
    // The controller installs whatever this returns, which is what lets refresh() cast it back.
    Ref<TTTableViewDelegate> createDelegate() override { return make<TTTableViewDragRefreshDelegate>(this); }
};

class TTTableViewDragRefreshDelegateTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Any existing TZ is saved so TearDown can restore it, or unset it if there was none.
        if (const char* tz = std::getenv("TZ")) savedTZ = tz;
        setenv("TZ", "UTC", 1);
        // tzset makes the new TZ take effect for later time conversions.
        tzset();
        window = makeView<Window>(makeRect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        // The returned token is what TearDown needs to remove this observer again.
        posted = NotificationCenter::defaultCenter().addObserverForName(
            kDragRefreshTableReloadNotification, nullptr, [this](Notification*) { ++posts; });
    }
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(posted.get());
        screen = nullptr;
        window = nullptr;
        TTURLRequestQueue::purgeMainQueue();
        TTViewController::doGarbageCollection();
        if (savedTZ)
            setenv("TZ", savedTZ->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        UITest::TearDown();
    }
    // A screen over `model` with twenty rows, in the window and appearing.
    void show(TTModel* model) {
        Value::Array rows;
        for (int i = 0; i < 20; ++i)
            rows.push_back(Value("row " + std::to_string(i)));
        auto source = TTSectionedDataSource::dataSourceWithItems(rows, std::nullopt);
        source->setModel(model);
        screen = make<Screen>();
        screen->view()->setFrame(makeRect(0, 0, 320, 480));
        window->addSubview(screen->view());
        screen->setDataSource(source.get());
        // Appearing and laying out gives the table its rows before any drag.
        screen->viewWillAppear(false);
        screen->tableView()->layoutIfNeeded();
    }
    TTTableViewDragRefreshDelegate* refresh() {
        // Yields null if the installed delegate is not the drag refresh kind, which the tests
        // assert against.
        return dynamic_cast<TTTableViewDragRefreshDelegate*>(screen->tableDelegate());
    }
    std::string status() { return refresh()->headerView()->statusLabel()->text(); }
    std::string updated() { return refresh()->headerView()->lastUpdatedLabel()->text(); }

    std::optional<std::string> savedTZ;
    Ref<Window> window;
    Ref<Screen> screen;
    Ref<Object> posted;
    int posts = 0;
};

// Past its top the table moves half as far as the finger, so its offset is -pull/2. At -65 a
// release posts the notification once and loads with cache policy 4. At -64 nothing happens. A
// model that is already loading gets neither a post nor a load.
TEST_F(TTTableViewDragRefreshDelegateTest, AReleaseAtTheThresholdReloadsFromTheNetworkOnce) {
    struct Case {
        float pull; // finger travel; the table follows at half speed past its top
        bool loading;
        int posts;
        std::vector<std::string> loads;
    };
    const std::vector<Case> cases = {
        {130, false, 1, {"4"}}, // -65
        {128, false, 0, {}},    // -64
        {160, true, 0, {}},     // already loading
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pull);
        auto model = make<Model>();
        model->loading = c.loading;
        show(model.get());
        ASSERT_NE(refresh(), nullptr);
        // The observer persists across cases, so the count is reset for each one.
        posts = 0;
        touches.down(Point{160, 100});
        touches.move(Point{160, 100 + c.pull / 2});
        touches.move(Point{160, 100 + c.pull});
        EXPECT_EQ(screen->tableView()->contentOffset().y, -c.pull / 2);
        touches.up();
        EXPECT_EQ(posts, c.posts);
        EXPECT_EQ(model->loads, c.loads);
        EXPECT_FALSE(refresh()->isDragging());
        // Taking the screen off the window leaves the next case's screen as the only one there.
        screen->view()->removeFromSuperview();
    }
}

TEST_F(TTTableViewDragRefreshDelegateTest, TheHeaderFollowsTheDragAndTheLoad) {
    auto model = make<Model>();
    show(model.get());
    TTTableHeaderDragRefreshView* header = refresh()->headerView();
    TableView* table = screen->tableView();
    EXPECT_EQ(header->superview(), table);
    // The header is as tall as the screen and placed just above the content.
    EXPECT_EQ(header->frame(), makeRect(0, -480, 320, 480)) << "just above the content";
    EXPECT_EQ(status(), "Pull down to update...");
    EXPECT_EQ(updated(), "Last updated: never");

    touches.down(Point{160, 100});
    touches.move(Point{160, 180});
    EXPECT_EQ(status(), "Pull down to update...") << "not past the threshold yet";
    // Moving the finger from 100 to 240 is 140 points of travel, so the table sits at -70.
    touches.move(Point{160, 240}); // -70
    EXPECT_EQ(status(), "Release to update...");
    EXPECT_TRUE(header->isFlipped());
    touches.move(Point{160, 180}); // -40: back above the threshold
    EXPECT_EQ(status(), "Pull down to update...");
    EXPECT_FALSE(header->isFlipped());
    touches.move(Point{160, 240});
    touches.up();
    ASSERT_EQ(model->loads, std::vector<std::string>{"4"});

    model->loading = true;
    // The load callbacks are called directly here rather than through the model.
    refresh()->modelDidStartLoad(model.get());
    EXPECT_EQ(status(), "Updating...");
    EXPECT_TRUE(header->activityView()->isAnimating());
    EXPECT_TRUE(header->arrowImage()->isHidden());
    // While loading, a top inset of 60 keeps the header in view; the finished load sets it back to
    // zero.
    EXPECT_EQ(table->contentInset(), (EdgeInsets{60, 0, 0, 0}));

    // Fixes the wall clock, which the finished load reads for the update date.
    clock.setWallTime(1293959100); // 2011-01-02 09:05 UTC
    model->loading = false;
    refresh()->modelDidFinishLoad(model.get());
    EXPECT_EQ(table->contentInset(), EdgeInsets{});
    EXPECT_FALSE(header->activityView()->isAnimating());
    EXPECT_FALSE(header->arrowImage()->isHidden());
    EXPECT_EQ(status(), "Release to update...") << "until the next drag";
    EXPECT_EQ(updated(), "Last updated: 1/2/11 9:05 AM") << "a model without a load time: the clock's";

    refresh()->modelDidCancelLoad(model.get());
    EXPECT_EQ(updated(), "Last updated: 1/2/11 9:05 AM") << "a cancelled load keeps the date";
}

// For a TTURLRequestModel the date comes from the model's loaded time, both when the screen is
// shown and after each finished load.
TEST_F(TTTableViewDragRefreshDelegateTest, ARequestModelsLoadTimeIsTheUpdateDate) {
    auto model = make<TTURLRequestModel>();
    model->setLoadedTime(1262303940); // 2009-12-31 23:59 UTC
    show(model.get());
    EXPECT_EQ(updated(), "Last updated: 12/31/09 11:59 PM");
    model->setLoadedTime(1293959100);
    refresh()->modelDidFinishLoad(model.get());
    EXPECT_EQ(updated(), "Last updated: 1/2/11 9:05 AM");
}

TEST_F(TTTableViewDragRefreshDelegateTest, ADelegateLeavesTheModelItJoinedAfterAReplacement) {
    auto first = make<Model>();
    show(first.get());
    ASSERT_NE(refresh(), nullptr);
    auto second = make<Model>();
    auto source = TTSectionedDataSource::dataSourceWithItems(Value::Array{Value("a")}, std::nullopt);
    source->setModel(second.get());
    // Replacing the data source does not move the delegate over: it stays with the first model,
    // and the second never gets one.
    screen->setDataSource(source.get());
    EXPECT_EQ(first->delegates().size(), 1u) << "the delegate stays with the model it joined";

    screen->view()->removeFromSuperview();
    // Dropping the last reference destroys the screen and its delegate, which then leaves the
    // first model.
    screen = nullptr;
    EXPECT_TRUE(first->delegates().empty());
    first->didStartLoad(); // would reach a dangling delegate
    EXPECT_TRUE(second->delegates().empty());
}

} // namespace tt_table_view_drag_refresh_delegate_test
