// The photo browser in a navigation controller over a fake photo source: the status page, the title and
// buttons, showing and hiding the bars, when the centre asks for its full size, and deleting photos.
#include "uitoolkit/ui/TTPhotoViewController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLCache.h"
#include "tools/assetgen/images/ToolkitImages.h"
#include "uitoolkit/network/TTURLRequestQueue.h"

namespace tt_photo_view_controller_test {

using namespace platform;

// Declared ahead because Photo keeps a pointer to it; Photo::photoSource is defined after Source
// is complete so the pointer can convert to TTPhotoSource*.
struct Source;

// Versions live on an unreachable port: loads stay pending, which is all these tests look at.
struct Photo : TTPhoto {
    // A back pointer that does not own anything; the Source owns its photos through the Refs in
    // its list.
    Source* source = nullptr;
    // The photo's current place in its source. removeAt renumbers the photos that remain, so
    // index() and the URLs always follow the present order.
    int at = 0;
    // Every photo starts with a wide 300×200 size, so nothing here goes through the measuring
    // path.
    Size measured{300, 200};
    TTPhotoSource* photoSource() const override;
    int index() const override { return at; }
    std::string URLForVersion(TTPhotoVersion version) const override {
        // Built from the place and the version number, so each photo and version has its own cache
        // key. Because `at` changes on deletion, a photo's URLs change with it.
        return "http://127.0.0.1:9/" + std::to_string(at) + "-" + std::to_string(int(version));
    }
    Size size() const override { return measured; }
    void setSize(Size size) override { measured = size; }
};

struct Source : TTPhotoSource {
    std::vector<Ref<Photo>> photos;
    explicit Source(int count) {
        for (int i = 0; i < count; ++i)
            add();
    }
    void add() {
        Ref<Photo> photo = make<Photo>();
        photo->source = this;
        // Set from the size before the push, so a new photo gets the next free index: 0, 1, 2 for
        // a count of 3.
        photo->at = int(photos.size());
        photos.push_back(photo);
    }
    void removeAt(int index) {
        // This copy keeps the photo alive through the notice below after the vector drops it.
        Ref<Photo> gone = photos[size_t(index)];
        photos.erase(photos.begin() + index);
        // Renumbering comes before the notice, so whatever handles it sees the new order; removing
        // index 1 of 3 turns the old index 2 into 1.
        for (size_t i = 0; i < photos.size(); ++i)
            photos[i]->at = int(i);
        didDeleteObject(gone.get(), IndexPath{});
    }
    int numberOfPhotos() const override { return int(photos.size()); }
    // With no photos this is −1.
    int maxPhotoIndex() const override { return int(photos.size()) - 1; }
    TTPhoto* photoAtIndex(int index) const override {
        // Out-of-range indices, including any index into an empty set, give null.
        return index >= 0 && index < int(photos.size()) ? photos[size_t(index)].get() : nullptr;
    }
    std::string title() const override { return "Holidays"; }
};

TTPhotoSource* Photo::photoSource() const {
    return source;
}

class TTPhotoViewControllerTest : public test::UITest {
protected:
    // Each test starts with empty caches and an empty request queue, so images stored by one test
    // do not show up in the next; the screen is a 320×480 portrait.
    void SetUp() override {
        UITest::SetUp();
        TTURLCache::purgeSharedCaches();
        TTURLRequestQueue::purgeMainQueue();
        Screen::mainScreen()->setBounds(makeRect(0, 0, 320, 480));
        Application::sharedApplication()->setStatusBarOrientation(InterfaceOrientation::Portrait);
        window = makeView<Window>(makeRect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Touches are cancelled before the views are released, and the queue is purged again so
        // requests started by this test's pages do not carry over.
        touches.cancelAll();
        window = nullptr;
        nav = nullptr;
        browser = nullptr;
        TTURLRequestQueue::purgeMainQueue();
        TTURLCache::purgeSharedCaches();
        UITest::TearDown();
    }
    void open(Source* source) {
        // The browser becomes the root of a fresh navigation controller, which then becomes the
        // window's root.
        browser = make<TTPhotoViewController>();
        browser->initWithPhotoSource(source);
        nav = make<NavigationController>();
        nav->initWithRootViewController(browser.get());
        window->setRootViewController(nav.get());
        // The window shows the stack without telling the controllers: tell them as a push would.
        browser->viewWillAppear(false);
        browser->viewDidAppear(false);
        // One pass of the run loop and of layout, so work scheduled during appearance is done
        // before the test looks.
        wait(0);
    }
    void wait(double seconds) {
        // Advancing the clock first lets any timer due within `seconds` fire on this single pass.
        clock.advance(seconds);
        RunLoop::main().runOnce();
        window->layoutIfNeeded();
    }
    // Null if there is no centre page or it is not a photo page.
    TTPhotoView* center() { return dynamic_cast<TTPhotoView*>(browser->scrollView()->centerPage()); }

    // Gives the render test a bundle to write the toolkit's images into.
    fixtures::TempSandbox sandbox;
    Ref<Window> window;
    Ref<NavigationController> nav;
    Ref<TTPhotoViewController> browser;
};

// With no photos, the browser shows only the status page with its message and builds no pages.
TEST_F(TTPhotoViewControllerTest, AnEmptySetSaysSoOnTheStatusPage) {
    Ref<Source> source = make<Source>(0);
    open(source.get());
    ASSERT_TRUE(browser->isShowingStatusView());
    ASSERT_TRUE(browser->statusView()->statusLabel());
    EXPECT_EQ(browser->statusView()->statusLabel()->text(), "This photo set contains no photos.");
    EXPECT_EQ(browser->scrollView()->subviews().size(), 0u);
}

TEST_F(TTPhotoViewControllerTest, OnePhotoShowsTheSourceTitleWithoutSeeAllAndWithBothArrowsOff) {
    Ref<Source> source = make<Source>(1);
    open(source.get());
    // A single photo shows the source's title instead of a count.
    EXPECT_EQ(browser->title(), "Holidays");
    EXPECT_EQ(browser->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_FALSE(browser->previousButton()->isEnabled());
    EXPECT_FALSE(browser->nextButton()->isEnabled());
    EXPECT_FALSE(browser->isShowingStatusView());
}

TEST_F(TTPhotoViewControllerTest, TheSecondOfThreeCountsAndOffersSeeAllAndBothArrows) {
    Ref<Source> source = make<Source>(3);
    open(source.get());
    // With several photos, the title counts from 1, and the first photo has no previous.
    EXPECT_EQ(browser->title(), "1 of 3");
    EXPECT_FALSE(browser->previousButton()->isEnabled());
    browser->setCenterPhoto(source->photos[1].get());
    wait(0);
    EXPECT_EQ(browser->title(), "2 of 3");
    EXPECT_EQ(browser->scrollView()->centerPageIndex(), 1);
    // A See All button is offered here because the browser is the navigation root.
    ASSERT_TRUE(browser->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(browser->navigationItem()->rightBarButtonItem()->title(), "See All");
    EXPECT_TRUE(browser->previousButton()->isEnabled());
    EXPECT_TRUE(browser->nextButton()->isEnabled());
    // Moving to the last photo turns the next arrow off.
    browser->nextAction();
    wait(0);
    EXPECT_EQ(browser->title(), "3 of 3");
    EXPECT_FALSE(browser->nextButton()->isEnabled());
}

TEST_F(TTPhotoViewControllerTest, ABrowserOpenedFromTheGridHasNoSeeAll) {
    Ref<Source> source = make<Source>(3);
    // With a grid below it on the stack, the browser offers no See All, even for three photos.
    Ref<TTThumbsViewController> grid = make<TTThumbsViewController>();
    nav = make<NavigationController>();
    nav->initWithRootViewController(grid.get());
    window->setRootViewController(nav.get());
    browser = make<TTPhotoViewController>();
    browser->initWithPhotoSource(source.get());
    nav->pushViewController(browser.get(), false);
    // Appearance is told by hand, as in open.
    browser->viewWillAppear(false);
    browser->viewDidAppear(false);
    wait(0);
    EXPECT_EQ(browser->title(), "1 of 3");
    EXPECT_EQ(browser->navigationItem()->rightBarButtonItem(), nullptr);
}

TEST_F(TTPhotoViewControllerTest, ATapFadesTheBarsOutAndTheNextBringsThemBackAtOnce) {
    Ref<Source> source = make<Source>(3);
    open(source.get());
    ASSERT_TRUE(browser->isShowingChrome());
    touches.tap(makePoint(160, 240));
    wait(0.21); // the tap is told once no second one came
    EXPECT_FALSE(browser->isShowingChrome());
    EXPECT_EQ(browser->toolbar()->alpha(), 0);
    EXPECT_TRUE(center()->hidesCaption());
    EXPECT_FALSE(nav->isNavigationBarHidden()); // until the fade ends
    // About 0.3 s more finishes the fade, and only then is the bar hidden.
    wait(0.3);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    // A second's gap before the next tap.
    wait(1);
    touches.tap(makePoint(160, 240));
    wait(0.21);
    // Coming back takes no fade: 0.21 s after the tap, the bars are fully shown again.
    EXPECT_TRUE(browser->isShowingChrome());
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_EQ(browser->toolbar()->alpha(), 1);
    EXPECT_FALSE(center()->hidesCaption());
}

TEST_F(TTPhotoViewControllerTest, TheCentreAsksForItsFullSizeHalfASecondAfterAPageChangeAndADragCancelsIt) {
    Ref<Source> source = make<Source>(3);
    // The second photo's small version is cached: the centre shows it first.
    TTURLCache::sharedCache()->storeImage(
        Image::imageWithData(fixtures::makePNG(4, 4, fixtures::solid({0, 0, 200, 255}))).get(),
        source->photos[1]->URLForVersion(TTPhotoVersionSmall));
    open(source.get());
    // On opening, the full size is asked for at once rather than after a delay.
    EXPECT_EQ(center()->photoVersion(), TTPhotoVersionLarge); // opened: at once
    // A 100-point drag to the left moves to the next photo; 0.41 s lets the scroll settle, and
    // wait(0) runs what that scheduled.
    touches.drag(makePoint(200, 240), makePoint(100, 240));
    wait(0.41);
    wait(0);
    ASSERT_EQ(browser->centerPhotoIndex(), 1);
    // The cached small version shows first, and a full-size request is pending.
    EXPECT_EQ(center()->photoVersion(), TTPhotoVersionSmall);
    EXPECT_TRUE(browser->isLoadingFullSize());
    wait(0.45);
    EXPECT_EQ(center()->photoVersion(), TTPhotoVersionSmall);
    // 0.45 s in, the request has not been made; by 0.51 s the centre has asked for the large
    // version, so the delay falls between the two, about half a second.
    wait(0.06);
    EXPECT_EQ(center()->photoVersion(), TTPhotoVersionLarge);
    EXPECT_FALSE(browser->isLoadingFullSize());

    touches.drag(makePoint(200, 240), makePoint(100, 240));
    wait(0.41);
    wait(0);
    ASSERT_EQ(browser->centerPhotoIndex(), 2);
    EXPECT_TRUE(browser->isLoadingFullSize());
    // A new touch that moves 20 points, before it is even lifted, drops the pending request.
    touches.down(makePoint(100, 240));
    touches.move(makePoint(120, 240));
    EXPECT_FALSE(browser->isLoadingFullSize());
    touches.up();
}

TEST_F(TTPhotoViewControllerTest, ARestAfterASnapBackAsksForTheFullSizeAQuarterSecondLater) {
    Ref<Source> source = make<Source>(3);
    open(source.get());
    // A 30-point drag is too short to turn the page, so the scroll snaps back to photo 0.
    touches.drag(makePoint(200, 240), makePoint(170, 240));
    wait(0.31); // snapped back, still on the first photo
    ASSERT_EQ(browser->centerPhotoIndex(), 0);
    EXPECT_TRUE(browser->isLoadingFullSize());
    // The request is still pending 0.24 s after the rest and has been made by 0.26 s, which puts
    // the delay near a quarter second.
    wait(0.24);
    EXPECT_TRUE(browser->isLoadingFullSize());
    wait(0.02);
    EXPECT_FALSE(browser->isLoadingFullSize());
}

TEST_F(TTPhotoViewControllerTest, ThePageShowsItsPhotoAndTheToolbarItsArrows) {
    // Writes the toolkit's images into the sandbox bundle, so the toolbar's arrows have images to
    // draw.
    assetgen::Output out(sandbox.bundle());
    assetgen::writeToolkitImages(out);
    ASSERT_TRUE(out.ok());
    Ref<Source> source = make<Source>(2);
    fixtures::Rgba8 orange{240, 120, 0, 255};
    // The first photo's large version is cached as solid orange, so the page loads it at once on
    // opening.
    TTURLCache::sharedCache()->storeImage(
        Image::imageWithData(fixtures::makePNG(300, 200, fixtures::solid(orange))).get(),
        source->photos[0]->URLForVersion(TTPhotoVersionLarge));
    open(source.get());
    ASSERT_TRUE(center()->isLoaded());
    Ref<Image> frame = Renderer::renderView(window.get());
    fixtures::saveRender(frame.get(), "photo-browser-page");
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(frame.get(), 160, 240), orange));
    // Above and below the wide photo the scroll view's black shows.
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(frame.get(), 160, 100), fixtures::Rgba8{0, 0, 0, 255}));
    // Row 458 lies within the toolbar at the foot of the 480-point screen; pixels with a red
    // channel above 200 are counted as the light arrows.
    int brightInToolbar = 0;
    for (int x = 0; x < 320; ++x)
        if (fixtures::pixelAt(frame.get(), x, 458).r > 200) ++brightInToolbar;
    EXPECT_GT(brightInToolbar, 4) << "the white arrows on the dark toolbar";
}

TEST_F(TTPhotoViewControllerTest, DeletingTheCentrePhotoMovesToTheOneNowThereOrTheLast) {
    Ref<Source> source = make<Source>(3);
    open(source.get());
    browser->setCenterPhoto(source->photos[1].get());
    wait(0);
    // A reference is kept so the photo can still be compared after it moves to index 1.
    Ref<Photo> third = source->photos[2];
    source->removeAt(1);
    wait(0);
    // Deleting the centre photo shows the one that moved into its place, and the count drops to 2
    // of 2.
    EXPECT_EQ(browser->centerPhotoIndex(), 1);
    EXPECT_EQ(browser->centerPhoto(), third.get());
    EXPECT_EQ(center()->photo(), third.get());
    EXPECT_EQ(browser->title(), "2 of 2");
    source->removeAt(1);
    wait(0);
    // When the last photo is deleted while centred, the browser steps back to the new last one;
    // with one photo left, the title is the source's.
    EXPECT_EQ(browser->centerPhotoIndex(), 0);
    EXPECT_EQ(browser->centerPhoto(), source->photos[0].get());
    EXPECT_EQ(browser->title(), "Holidays");
    source->removeAt(0); // none left: the first place, not -1
    wait(0);
    EXPECT_EQ(browser->centerPhotoIndex(), 0);
    EXPECT_EQ(browser->centerPhoto(), nullptr);
    // An empty set leaves no centre photo and no pages.
    EXPECT_EQ(browser->scrollView()->subviews().size(), 0u);
}

} // namespace tt_photo_view_controller_test
