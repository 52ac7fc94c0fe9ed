// The thumbnail grid over a fake photo source: its rows and columns, the "Load More Photos..." row, the
// thumbnails of a row, touching one, and the photo browser's side of the grid.
#include "uitoolkit/ui/TTThumbsViewController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "tools/assetgen/images/ToolkitImages.h"
#include "uitoolkit/ui/TTErrorView.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTPhotoViewController.h"
#include "uitoolkit/ui/TTURLMap.h"
#include "uitoolkit/ui/TTTableSubtitleItem.h"

namespace tt_thumbs_view_controller_test {

using namespace platform;

// Declared ahead because each Photo points back to the Source that owns it.
struct Source;

// Versions live on an unreachable port unless a test caches them.
struct Photo : TTPhoto {
    // A plain back pointer, set by Source's constructor when it makes the photo.
    Source* source = nullptr;
    int at = 0;
    TTPhotoSource* photoSource() const override;
    int index() const override { return at; }
    // Builds base, then "/", then the index, "-" and the version's integer value. The loopback
    // test answers at one such path.
    std::string URLForVersion(TTPhotoVersion version) const override;
    Size size() const override { return {300, 200}; }
    void setSize(Size) override {}
    // Answers only the name "TTPhotoViewController", and gives an empty string for any other name.
    std::string URLValueWithName(const std::string& name) const override {
        return name == "TTPhotoViewController" ? browserURL : std::string();
    }
    std::string browserURL;
};

// `loaded` photos of `total`.
struct Source : TTPhotoSource {
    std::vector<Ref<Photo>> photos;
    int total = 0;
    // Makes `loaded` photos with indices 0 up, while numberOfPhotos reports `total`, which may be
    // larger, equal or even negative.
    Source(int loaded, int total) : total(total) {
        for (int i = 0; i < loaded; ++i) {
            Ref<Photo> photo = make<Photo>();
            photo->source = this;
            photo->at = i;
            photos.push_back(photo);
        }
    }
    int numberOfPhotos() const override { return total; }
    // Is -1 when no photos are loaded.
    int maxPhotoIndex() const override { return int(photos.size()) - 1; }
    // Any index outside the loaded photos gives null instead of reading past the vector.
    TTPhoto* photoAtIndex(int index) const override {
        return index >= 0 && index < int(photos.size()) ? photos[size_t(index)].get() : nullptr;
    }
    std::string title() const override { return "Holidays"; }
    // Only "TTThumbsViewController" gets gridURL. A test that sets gridURL makes the browser open
    // its grid through the navigator.
    std::string URLValueWithName(const std::string& name) const override {
        return name == "TTThumbsViewController" ? gridURL : std::string();
    }
    std::string gridURL;
    std::string base = "http://127.0.0.1:9";
};

TTPhotoSource* Photo::photoSource() const {
    return source;
}

std::string Photo::URLForVersion(TTPhotoVersion version) const {
    return source->base + "/" + std::to_string(at) + "-" + std::to_string(int(version));
}

// Records each photo it is told of, and answers whether to navigate from the navigate flag.
struct Delegate : Object, TTThumbsViewControllerDelegate {
    bool navigate = true;
    std::vector<TTPhoto*> selected;
    void thumbsViewControllerDidSelectPhoto(TTThumbsViewController*, TTPhoto* photo) override {
        selected.push_back(photo);
    }
    bool thumbsViewControllerShouldNavigateToPhoto(TTThumbsViewController*, TTPhoto*) override {
        return navigate;
    }
};

// An empty controller class that the navigator tests register by name and map to URLs.
struct Shown : TTViewController {};

// A screen controller that is also the grid's delegate, so the navigator can resolve it to a path.
struct OwningScreen : TTViewController, TTThumbsViewControllerDelegate {
    void thumbsViewControllerDidSelectPhoto(TTThumbsViewController*, TTPhoto*) override {}
};

class TTThumbsViewControllerTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Clears shared images and queued requests so nothing loaded by another test shows up
        // here.
        TTURLCache::purgeSharedCaches();
        TTURLRequestQueue::purgeMainQueue();
        // Tests change the screen bounds and orientation, which are shared, so each test starts
        // from 320x480 portrait.
        portrait();
        window = makeView<Window>(makeRect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Touches are cancelled and the references dropped before the queue and caches are purged,
        // so no view still holds an in-flight load.
        touches.cancelAll();
        window = nullptr;
        nav = nullptr;
        grid = nullptr;
        portrait();
        TTURLRequestQueue::purgeMainQueue();
        TTURLCache::purgeSharedCaches();
        UITest::TearDown();
    }
    static void portrait() {
        Screen::mainScreen()->setBounds(makeRect(0, 0, 320, 480));
        Application::sharedApplication()->setStatusBarOrientation(InterfaceOrientation::Portrait);
    }
    // The appearance calls are made by hand, and wait(0) then runs one turn and a layout pass so
    // the table's cells exist.
    void open(Source* source, TTThumbsViewControllerDelegate* delegate = nullptr) {
        grid = make<TTThumbsViewController>();
        grid->initWithDelegate(delegate);
        grid->setPhotoSource(source);
        nav = make<NavigationController>();
        nav->initWithRootViewController(grid.get());
        window->setRootViewController(nav.get());
        grid->viewWillAppear(false);
        grid->viewDidAppear(false);
        wait(0);
    }
    void wait(double seconds) {
        // The fake clock moves first, so a timer due within `seconds` fires in the run-loop turn
        // that follows.
        clock.advance(seconds);
        RunLoop::main().runOnce();
        window->layoutIfNeeded();
    }
    TTThumbsTableViewCell* row(int index) {
        // The table returns null for a row that has no cell on screen. The cast also gives null
        // for a cell of another class, such as the load-more row.
        return dynamic_cast<TTThumbsTableViewCell*>(grid->tableView()->cellForRowAtIndexPath({0, index}));
    }
    void tapThumb(TTThumbsTableViewCell* cell, int column) {
        TTThumbView* thumb = cell->thumbViews()[size_t(column)].get();
        Rect frame = thumb->convertRectToView(thumb->bounds(), nullptr);
        // The thumb's frame in window coordinates, 30 points in from its top-left corner, lands
        // inside the 75-point thumb.
        touches.tap(makePoint(frame.origin.x + 30, frame.origin.y + 30));
        wait(0);
    }

    fixtures::TempSandbox sandbox;
    Ref<Window> window;
    Ref<NavigationController> nav;
    Ref<TTThumbsViewController> grid;
};

TEST_F(TTThumbsViewControllerTest, RowsHoldTheLoadedPhotosAndALoadMoreRowWhileThereAreMore) {
    struct Case {
        int loaded, total;
        int rows;
        std::string more; // the last row's subtitle; empty: no such row
    } cases[] = {
        {10, 25, 4, "Showing 10 of 25 Photos"},
        {10, 10, 3, ""},
        {0, 25, 0, ""},
        {8, 8, 2, ""},
        {1000, 2500, 251, "Showing 1,000 of 2,500 Photos"},
        {10, -1, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + " of " + std::to_string(c.total));
        Ref<Source> source = make<Source>(c.loaded, c.total);
        Ref<TTThumbsDataSource> data = make<TTThumbsDataSource>();
        data->initWithPhotoSource(source.get(), nullptr);
        EXPECT_EQ(data->model(), source.get());
        EXPECT_EQ(data->columnCount(), 4);
        ASSERT_EQ(data->tableViewNumberOfRowsInSection(nullptr, 0), c.rows);
        EXPECT_EQ(data->hasMoreToLoad(), c.loaded < c.total);
        if (c.rows == 0) continue;
        Value last = data->tableViewObjectForRowAtIndexPath(nullptr, {0, c.rows - 1});
        Ref<TTTableMoreButton> more = last.objectAs<TTTableMoreButton>();
        if (c.more.empty()) {
            EXPECT_FALSE(more);
            // Each row's object is its first photo, at 4 times the row index. The last row's
            // object is therefore photo 4 * (rows - 1).
            EXPECT_EQ(last.objectAs<TTPhoto>().get(), source->photoAtIndex(4 * (c.rows - 1)));
        } else {
            ASSERT_TRUE(more);
            EXPECT_EQ(more->text(), "Load More Photos...");
            EXPECT_EQ(more->subtitle(), c.more);
            EXPECT_EQ(data->tableViewCellClassForObject(nullptr, last)->name(), "TTTableMoreButtonCell");
        }
        Value first = data->tableViewObjectForRowAtIndexPath(nullptr, {0, 1});
        EXPECT_EQ(first.objectAs<TTPhoto>().get(), source->photoAtIndex(4));
        EXPECT_EQ(data->tableViewCellClassForObject(nullptr, first)->name(), "TTThumbsTableViewCell");
    }
}

TEST_F(TTThumbsViewControllerTest, ColumnsFollowTheScreenWidthAndNeverFallToZero) {
    Ref<TTThumbsDataSource> data = make<TTThumbsDataSource>();
    data->initWithPhotoSource(make<Source>(10, 10).get(), nullptr);
    EXPECT_EQ(data->columnCount(), 4);
    Application::sharedApplication()->setStatusBarOrientation(InterfaceOrientation::LandscapeLeft);
    // Landscape fits 6 columns, so 10 photos make 2 rows.
    EXPECT_EQ(data->columnCount(), 6);
    EXPECT_EQ(data->tableViewNumberOfRowsInSection(nullptr, 0), 2);
    portrait();
    Screen::mainScreen()->setBounds(makeRect(0, 0, 40, 480));
    // A screen only 40 wide still gives one column, so 10 photos make 10 rows.
    EXPECT_EQ(data->columnCount(), 1);
    EXPECT_EQ(data->tableViewNumberOfRowsInSection(nullptr, 0), 10);
}

TEST_F(TTThumbsViewControllerTest, TheGridShowsRowsOfThumbnailsAndHidesThePlacesPastTheLastPhoto) {
    Ref<Source> source = make<Source>(10, 10);
    open(source.get());
    EXPECT_EQ(grid->title(), "Holidays");
    TableView* table = grid->tableView();
    // The 79-point row height matches the thumbs' 79-point step below: each thumb is 75 wide, and
    // the first starts 4 points in.
    EXPECT_EQ(table->rowHeight(), 79);
    EXPECT_EQ(table->separatorStyle(), TableViewCellSeparatorStyle::None);
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    TTThumbsTableViewCell* first = row(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->delegate(), grid.get());
    ASSERT_EQ(first->thumbViews().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        TTThumbView* thumb = first->thumbViews()[size_t(i)].get();
        EXPECT_EQ(thumb->frame(), makeRect(4 + 79 * float(i), 0, 75, 75));
        EXPECT_EQ(thumb->thumbURL(), source->photos[size_t(i)]->URLForVersion(TTPhotoVersionThumbnail));
        EXPECT_FALSE(thumb->isHidden());
    }
    TTThumbsTableViewCell* last = row(2);
    ASSERT_TRUE(last);
    // The third row starts at photo 8, and only photos 8 and 9 remain to show.
    EXPECT_EQ(last->photo(), source->photos[8].get());
    EXPECT_FALSE(last->thumbViews()[1]->isHidden());
    EXPECT_TRUE(last->thumbViews()[2]->isHidden());
    EXPECT_TRUE(last->thumbViews()[3]->isHidden());
    // A hidden place also loses its URL, so it loads nothing.
    EXPECT_EQ(last->thumbViews()[3]->thumbURL(), "");
}

TEST_F(TTThumbsViewControllerTest, ColumnCountsRebuildOnlyWhenTheyGrow) {
    Ref<Source> source = make<Source>(10, 10);
    Ref<TTThumbsTableViewCell> cell = make<TTThumbsTableViewCell>();
    ASSERT_TRUE(cell->initWithStyle(TableViewCellStyle::Default, "TTThumbsTableViewCell"));
    // The photo is set before the column count, so the views made below already point at photos 4
    // onward.
    cell->setPhoto(source->photos[4].get());
    cell->setColumnCount(2);
    ASSERT_EQ(cell->thumbViews().size(), 2u);
    Ref<TTThumbView> kept = cell->thumbViews()[0];
    EXPECT_EQ(kept->thumbURL(), source->photos[4]->URLForVersion(TTPhotoVersionThumbnail));
    cell->setColumnCount(1);
    // A smaller count keeps the views already made instead of removing any.
    EXPECT_EQ(cell->thumbViews().size(), 2u) << "a smaller count keeps the views";
    cell->setColumnCount(3);
    ASSERT_EQ(cell->thumbViews().size(), 3u);
    // Growing past the current count replaces every view, and the old ones leave the cell.
    EXPECT_NE(cell->thumbViews()[0], kept);
    EXPECT_FALSE(kept->superview());
    // The third view of a row starting at photo 4 shows photo 4 + 2 = 6.
    EXPECT_EQ(cell->thumbViews()[2]->thumbURL(), source->photos[6]->URLForVersion(TTPhotoVersionThumbnail));
    cell->setPhoto(nullptr);
    for (const Ref<TTThumbView>& thumb : cell->thumbViews())
        EXPECT_EQ(thumb->thumbURL(), "");
}

TEST_F(TTThumbsViewControllerTest, ADelegateThatDeclinesOnlyHearsThePhoto) {
    Ref<Source> source = make<Source>(10, 10);
    Ref<Delegate> delegate = make<Delegate>();
    delegate->navigate = false;
    open(source.get(), delegate.get());
    // Opening with a delegate adds a Done button.
    ASSERT_TRUE(grid->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(grid->navigationItem()->rightBarButtonItem()->title(), "Done");
    ASSERT_TRUE(row(1));
    // Row 1 starts at photo 4, so column 2 is photo 6.
    tapThumb(row(1), 2);
    ASSERT_EQ(delegate->selected.size(), 1u);
    EXPECT_EQ(delegate->selected[0], source->photos[6].get());
    // The delegate declined, so nothing was pushed.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(TTThumbsViewControllerTest, WithoutADelegateATouchedThumbnailOpensTheBrowserThere) {
    Ref<Source> source = make<Source>(10, 10);
    open(source.get());
    // Without a delegate there is no Done button.
    EXPECT_EQ(grid->navigationItem()->rightBarButtonItem(), nullptr);
    tapThumb(row(0), 3);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto* browser = dynamic_cast<TTPhotoViewController*>(nav->topViewController());
    ASSERT_TRUE(browser);
    // Row 0, column 3 is photo 3, and the pushed browser opens centred on it.
    EXPECT_EQ(browser->centerPhoto(), source->photos[3].get());
    EXPECT_EQ(browser->photoSource(), source.get());
}

TEST_F(TTThumbsViewControllerTest, TheBrowserPushesItsGridAndTakesTheTouchedPhotoBack) {
    Ref<Source> source = make<Source>(10, 10);
    Ref<TTPhotoViewController> browser = make<TTPhotoViewController>();
    browser->initWithPhotoSource(source.get());
    nav = make<NavigationController>();
    nav->initWithRootViewController(browser.get());
    window->setRootViewController(nav.get());
    browser->viewWillAppear(false);
    browser->viewDidAppear(false);
    wait(0);
    ASSERT_TRUE(browser->navigationItem()->rightBarButtonItem());
    browser->showThumbnails();
    // One second of fake time lets the push to the grid finish.
    wait(1);
    // The browser keeps the grid. The test takes its own reference so the grid can outlive the
    // browser at the end.
    grid.reset(browser->thumbsController());
    ASSERT_TRUE(grid);
    ASSERT_EQ(nav->topViewController(), grid.get());
    EXPECT_EQ(grid->delegate(), browser.get());
    EXPECT_EQ(grid->photoSource(), source.get());
    EXPECT_EQ(grid->navigationItem()->rightBarButtonItem()->title(), "Done");
    grid->viewWillAppear(false);
    grid->viewDidAppear(false);
    wait(0);
    ASSERT_TRUE(row(1));
    // Row 1, column 1 is photo 5. The browser is the delegate, so it takes the photo and the grid
    // goes back to it.
    tapThumb(row(1), 1);
    wait(1);
    EXPECT_EQ(browser->centerPhoto(), source->photos[5].get());
    EXPECT_EQ(nav->topViewController(), browser.get());
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "the grid opens no browser of its own";

    // The grid outlives the browser that made it without pointing at it.
    window->setRootViewController(nullptr);
    nav = nullptr;
    browser = nullptr;
    // The delegate pointer does not keep the browser alive and reads null once the browser is
    // gone.
    EXPECT_EQ(grid->delegate(), nullptr);
}

TEST_F(TTThumbsViewControllerTest, ABrowserOpenedFromTheGridHasNoSeeAll) {
    Ref<Source> source = make<Source>(10, 10);
    open(source.get());
    tapThumb(row(0), 0);
    auto* browser = dynamic_cast<TTPhotoViewController*>(nav->topViewController());
    ASSERT_TRUE(browser);
    browser->viewWillAppear(false);
    browser->viewDidAppear(false);
    wait(1);
    // Counts from 1, so photo index 0 shows as "1 of 10".
    EXPECT_EQ(browser->title(), "1 of 10");
    EXPECT_EQ(browser->navigationItem()->rightBarButtonItem(), nullptr);
}

TEST_F(TTThumbsViewControllerTest, TheFirstThumbnailShowsItsImage) {
    Ref<Source> source = make<Source>(3, 3);
    fixtures::Rgba8 green{20, 200, 60, 255};
    // The image is stored under the first thumbnail's URL, so it loads from the cache without
    // reaching the unreachable port.
    TTURLCache::sharedCache()->storeImage(
        Image::imageWithData(fixtures::makePNG(75, 75, fixtures::solid(green))).get(),
        source->photos[0]->URLForVersion(TTPhotoVersionThumbnail));
    open(source.get());
    TTThumbView* thumb = row(0)->thumbViews()[0].get();
    Rect frame = thumb->convertRectToView(thumb->bounds(), nullptr);
    EXPECT_EQ(frame.origin.y, 64 + 4) << "the first row starts just below the bars";
    Ref<Image> shot = Renderer::renderView(window.get());
    fixtures::saveRender(shot.get(), "thumbs-grid");
    EXPECT_TRUE(fixtures::near(
        fixtures::pixelAt(shot.get(), int(frame.origin.x + 37), int(frame.origin.y + 37)), green));
}

TEST_F(TTThumbsViewControllerTest, AnEmptySetSaysSoBelowTheBars) {
    assetgen::Output out(sandbox.bundle());
    // Writes the toolkit's images into the sandbox bundle so the empty view can find its default
    // image.
    assetgen::writeToolkitImages(out);
    ASSERT_TRUE(out.ok());
    Ref<Source> source = make<Source>(0, 0);
    open(source.get());
    auto* empty = dynamic_cast<TTErrorView*>(grid->emptyView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), "No Photos");
    EXPECT_EQ(empty->subtitle(), "This photo set contains no photos.");
    EXPECT_TRUE(empty->image()) << "the default photo";
    EXPECT_EQ(grid->tableView()->numberOfRowsInSection(0), 0);

    // A grid laid out under the bars keeps its overlay below them.
    Ref<TTThumbsViewController> full = make<TTThumbsViewController>();
    full->view()->setFrame(makeRect(0, 0, 320, 480));
    full->tableView()->setFrame(makeRect(0, 0, 320, 480));
    // The overlay starts 64 points down and fills the remaining 416 of the 480-high table.
    EXPECT_EQ(full->rectForOverlayView(), makeRect(0, 64, 320, 416));
    full->updateTableLayout();
    // The table's top inset is 4 points more than the overlay's offset, giving 68.
    EXPECT_EQ(full->tableView()->contentInset().top, 68);
}

TEST_F(TTThumbsViewControllerTest, ThumbnailsStopLoadingWhileTheGridIsOffScreen) {
    fixtures::LoopbackServer server;
    std::vector<uint8_t> png = fixtures::makePNG(8, 8, fixtures::solid({0, 0, 255, 255}));
    fixtures::LoopbackAnswer answer = fixtures::LoopbackAnswer::text(std::string(png.begin(), png.end()));
    answer.contentType = "image/png";
    // held() keeps the request open until release(), so the thumbnail stays loading while the grid
    // goes away.
    server.answer("GET", "/0-4", std::move(answer).held());
    Ref<Source> source = make<Source>(1, 1);
    source->base = server.url("");
    open(source.get());
    ASSERT_TRUE(row(0));
    TTButtonContent* content = row(0)->thumbViews()[0]->contentForState(ControlStateNormal);
    // Waits up to 30 seconds for the thumbnail's request to start.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return content->isLoading(); }, 30));
    grid->viewWillDisappear(false);
    grid->viewDidDisappear(false);
    // Leaving the screen stops the load at once.
    EXPECT_FALSE(content->isLoading());
    server.release();
    grid->viewWillAppear(false);
    grid->viewDidAppear(false);
    // Coming back starts the load again, and the answer now released delivers the image.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return content->image() != nullptr; }, 30));
}

TEST_F(TTThumbsViewControllerTest, DoneTakesTheGridAwayAndTheDelegateIsSavedAsItsPath) {
    TTNavigator* navigator = TTNavigator::navigator();
    ClassRegistry::shared().define<Shown>("TTTVCShown");
    navigator->URLMap()->fromToSharedViewController("tt://owner",
                                                    ClassRegistry::shared().classNamed("TTTVCShown"));
    Ref<OwningScreen> owner = make<OwningScreen>();
    navigator->URLMap()->setObject(owner.get(), "tt://owner");
    ASSERT_TRUE(TTOpenURL("tt://owner"));
    Ref<Source> source = make<Source>(4, 4);
    grid = make<TTThumbsViewController>();
    grid->initWithDelegate(owner.get());
    grid->setPhotoSource(source.get());
    owner->navigationController()->pushViewController(grid.get(), false);
    ASSERT_EQ(navigator->topViewController(), grid.get());

    Value state = Value::dictionary();
    EXPECT_TRUE(grid->persistView(state));
    // The delegate is saved as the navigator's path to the owner, not as a pointer.
    EXPECT_EQ(state["delegate"].asString(), navigator->pathForObject(owner.get()));
    Ref<TTThumbsViewController> restored = make<TTThumbsViewController>();
    restored->restoreView(state);
    // Restoring resolves the saved path back to the same owner object.
    EXPECT_EQ(restored->delegate(), owner.get());

    BarButtonItem* done = grid->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(done);
    // Calls the button's action directly with its target instead of tapping it.
    done->action()(done->target(), done);
    wait(1);
    EXPECT_EQ(navigator->topViewController(), owner.get());

    navigator->removeAllViewControllers();
    // The navigator and the class registry are shared across tests, so the test empties and resets
    // both.
    TTBaseNavigator::setGlobalNavigator(nullptr);
    ClassRegistry::shared().remove("TTTVCShown");
}

TEST_F(TTThumbsViewControllerTest, URLsOpenThroughTheNavigatorAndTheGridIsMadeWithItsDelegate) {
    TTNavigator* navigator = TTNavigator::navigator();
    // Registers the grid class by name, so the URL map below can make grids from a query.
    TTThumbsViewController::defineClass();
    ClassRegistry::shared().define<Shown>("TTTVCShown");
    Ref<Source> source = make<Source>(10, 10);
    source->gridURL = "tt://grid";
    source->photos[2]->browserURL = "tt://shown";
    Ref<TTPhotoViewController> browser = make<TTPhotoViewController>();
    browser->initWithPhotoSource(source.get());
    navigator->URLMap()->fromToSharedViewController("tt://browser",
                                                    ClassRegistry::shared().classNamed("TTTVCShown"));
    navigator->URLMap()->setObject(browser.get(), "tt://browser");
    navigator->URLMap()->fromToViewController(
        "tt://grid", ClassRegistry::shared().classNamed("TTThumbsViewController"), "initWithQuery:");
    navigator->URLMap()->fromToViewController("tt://shown", ClassRegistry::shared().classNamed("TTTVCShown"));
    ASSERT_TRUE(navigator->viewControllerForURL("tt://browser")) << "mapped";
    ASSERT_TRUE(TTOpenURL("tt://browser"));
    ASSERT_EQ(navigator->topViewController(), browser.get());

    browser->showThumbnails();
    TTThumbsViewController* made = browser->thumbsController();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->delegate(), browser.get());
    EXPECT_EQ(navigator->topViewController(), made);
    // The navigator keeps the grid it made under the grid URL.
    EXPECT_EQ(navigator->URLMap()->objectForURL("tt://grid").get(), made) << "kept under its URL";

    // A photo with its own browser URL opens there.
    Ref<TTThumbsViewController> plain = make<TTThumbsViewController>();
    plain->setPhotoSource(source.get());
    // Selects as a cell would. Photo 2's browser URL maps to Shown, so Shown becomes the top
    // controller instead of a photo browser.
    plain->thumbsTableViewCellDidSelectPhoto(nullptr, source->photos[2].get());
    EXPECT_NE(dynamic_cast<Shown*>(navigator->topViewController()), nullptr);

    navigator->removeAllViewControllers();
    TTBaseNavigator::setGlobalNavigator(nullptr);
    ClassRegistry::shared().remove("TTTVCShown");
    ClassRegistry::shared().remove("TTThumbsViewController");
}

TEST_F(TTThumbsViewControllerTest, AQueryWithoutADelegateMakesAPlainGrid) {
    Ref<Delegate> delegate = make<Delegate>();
    Ref<TTThumbsViewController> withDelegate = make<TTThumbsViewController>();
    withDelegate->initWithQuery({{"delegate", Value(delegate)}});
    EXPECT_EQ(withDelegate->delegate(), delegate.get());
    ASSERT_TRUE(withDelegate->navigationItem()->leftBarButtonItem());
    // A delegate passed in the query also brings a left bar button with a custom view.
    EXPECT_TRUE(withDelegate->navigationItem()->leftBarButtonItem()->customView());
    Ref<TTThumbsViewController> plain = make<TTThumbsViewController>();
    // A value that is not an object is ignored, so the grid gets no delegate and no bar buttons.
    plain->initWithQuery({{"delegate", Value("not one")}});
    EXPECT_EQ(plain->delegate(), nullptr);
    EXPECT_EQ(plain->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_EQ(plain->navigationItem()->rightBarButtonItem(), nullptr);
}

TEST_F(TTThumbsViewControllerTest, ARotationRebuildsTheRowsWithTheNewColumnCount) {
    Ref<Source> source = make<Source>(10, 10);
    open(source.get());
    ASSERT_EQ(grid->tableView()->numberOfRowsInSection(0), 3);
    Application::sharedApplication()->setStatusBarOrientation(InterfaceOrientation::LandscapeLeft);
    // The rotation notice rebuilds the table with the landscape column count: 6 columns turn 10
    // photos into 2 rows.
    grid->didRotateFromInterfaceOrientation(InterfaceOrientation::Portrait);
    EXPECT_EQ(grid->tableView()->numberOfRowsInSection(0), 2);
    wait(0);
    ASSERT_TRUE(row(0));
    EXPECT_EQ(row(0)->thumbViews().size(), 6u);
    // With 6 columns, the second row starts at photo 6.
    EXPECT_EQ(row(1)->photo(), source->photos[6].get());
}

} // namespace tt_thumbs_view_controller_test
