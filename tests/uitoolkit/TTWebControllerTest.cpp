/*
 * Drives the toolkit's web controller against a loopback HTTP server and checks several things:
 * its view tree and toolbar, loading states and history buttons, link hand-off, saved state,
 * header view, share sheet and rotation. SetUp prepares the environment and then builds the
 * controller; TearDown undoes the same steps in reverse. SetUp empties the URL caches and cookie
 * storage, writes the toolkit's generated images into the sandbox bundle, installs a global
 * navigator and registers two text pages. Loads finish on the main run loop, so tests that
 * navigate call waitForIdle before checking titles or buttons, which only change once the web view
 * stops loading.
 */
#include "uitoolkit/ui/TTWebController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/CookieStorage.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"
#include "tools/assetgen/images/ToolkitImages.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTBaseNavigator.h"
#include "uitoolkit/ui/TTScreenMetrics.h"

namespace tt_web_controller_test {

using namespace platform;
using fixtures::LoopbackAnswer;
using fixtures::LoopbackServer;

// Each test starts with a controller that has only had init called; tests reach its view through
// view(), webView() or setHeaderView.
class TTWebControllerTest : public test::UITest {
protected:
    void SetUp() override {
        test::UITest::SetUp();
        // Purged before the images are written, so bundle lookups and page loads in this test
        // cannot be answered from an earlier test's cache or cookies.
        TTURLCache::purgeSharedCaches();
        CookieStorage::purgeSharedCookieStorage();
        // The toolkit's own pictures, as the generator draws them into the bundle.
        assetgen::Output out(sandbox.bundle());
        assetgen::writeToolkitImages(out);
        // A fatal failure in SetUp skips the test body, which matters because the icon and pixel
        // tests read these generated files.
        ASSERT_TRUE(out.ok());
        // Installed before the controller is made, and cleared in TearDown before the garbage
        // collections, so no test sees another test's navigator.
        TTBaseNavigator::setGlobalNavigator(make<TTBaseNavigator>().get());
        // For "/one", path + 1 skips the slash, so the page gets the title "Page one" and the body
        // "/one". Both pages carry the same Buy link to an app address, which the link test taps.
        for (const char* path : {"/one", "/two"})
            server.answer(
                "GET", path,
                LoopbackAnswer::text(std::string("<title>Page ") + (path + 1) + "</title><p>" + path +
                                     "</p><a href=\"http://itunes.apple.com/app/park-dash\">Buy</a>"));
        web = make<TTWebController>();
        web->init();
    }
    void TearDown() override {
        // The controller is released first, ahead of the navigator reset and the collections, so
        // its objects can be collected within this test.
        web = nullptr;
        TTBaseNavigator::setGlobalNavigator(nullptr);
        doNavigatorGarbageCollection();
        doCommonGarbageCollection();
        CookieStorage::purgeSharedCookieStorage();
        TTURLCache::purgeSharedCaches();
        test::UITest::TearDown();
    }
    // Runs the loop until the web view has no load in progress.
    bool waitForIdle() {
        // The condition also requires webView() to exist, so it answers false instead of
        // dereferencing null while no view is loaded. If 30, the limit passed to runUntil, is
        // reached, this returns false and the caller's ASSERT fails.
        return RunLoop::main().runUntil([&] { return web->webView() && !web->webView()->isLoading(); }, 30);
    }
    // The toolbar slot tagged kRefreshOrStopTag holds either the stop button or the refresh
    // button. Tests compare it with both buttons to read the loading state.
    BarButtonItem* refreshOrStop() { return web->toolbar()->itemWithTag(TTWebController::kRefreshOrStopTag); }

    fixtures::TempSandbox sandbox;
    // Answers the two pages registered in SetUp and records every request, which the refresh, link
    // and query tests count.
    LoopbackServer server;
    Ref<TTWebController> web;
};

TEST_F(TTWebControllerTest, TheViewHasAPageOverAToolbar) {
    EXPECT_TRUE(web->hidesBottomBarWhenPushed());
    View* root = web->view();
    WebView* page = web->webView();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->superview(), root);
    EXPECT_EQ(page->frame(), TTToolbarNavigationFrame());
    EXPECT_EQ(page->autoresizingMask(), 18u);
    EXPECT_TRUE(page->scalesPageToFit());
    EXPECT_EQ(page->delegate(), static_cast<WebViewDelegate*>(web.get()));

    Toolbar* bar = web->toolbar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(web->rotatingFooterView(), bar);
    // The bar sits flush with the bottom at full width. For example, a root 460 high with a
    // toolbar height of 44 puts the bar at y 416.
    EXPECT_EQ(bar->frame(), makeRect(0, root->bounds().size.height - TTToolbarHeight(),
                                     root->bounds().size.width, TTToolbarHeight()));
    EXPECT_EQ(bar->autoresizingMask(), 10u);
    // The tint can only be compared when the global sheet is a TTDefaultStyleSheet, because that
    // type supplies toolbarTintColor; otherwise the ASSERT ends the test.
    auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
    ASSERT_TRUE(sheet && bar->tintColor());
    EXPECT_TRUE(bar->tintColor()->isEqual(sheet->toolbarTintColor().get()));

    // back, space, forward, space, refresh, space, share
    const auto& items = bar->items();
    // The buttons sit at even indexes 0, 2, 4 and 6, with a flexible space between each pair at 1,
    // 3 and 5. While idle, slot 4 holds refresh.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].get(), web->backButton());
    EXPECT_EQ(items[2].get(), web->forwardButton());
    EXPECT_EQ(items[4].get(), web->refreshButton());
    for (int i : {1, 3, 5})
        EXPECT_TRUE(items[size_t(i)]->isFlexibleSpace());
    EXPECT_EQ(items[6]->systemItem(), BarButtonSystemItem::Action);
    EXPECT_EQ(web->backButton()->tag(), 2);
    EXPECT_EQ(web->forwardButton()->tag(), 1);
    EXPECT_EQ(web->stopButton()->tag(), 3);
    // Both arrows start disabled, since nothing has been loaded and there is no history.
    EXPECT_FALSE(web->backButton()->isEnabled());
    EXPECT_FALSE(web->forwardButton()->isEnabled());
    // These icons come from the bundle written in SetUp; without them the test stops before the
    // pixel checks.
    ASSERT_TRUE(web->backButton()->image()) << "the icon from the bundle";
    ASSERT_TRUE(web->forwardButton()->image());
    EXPECT_EQ(web->backButton()->image()->size(), (Size{18, 20}));

    // Renders the whole root view to an image and saves it under "web-controller"; the pixels
    // below are read from this image.
    Ref<Image> image = Renderer::renderView(root);
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "web-controller");
    // The back icon's white shape, dimmed while disabled, on the tinted bar.
    bar->layoutIfNeeded();
    // Converts the back item's rectangle into root coordinates, so it can index into the rendered
    // image.
    Rect back = bar->itemViews()[0]->convertRectToView(bar->itemViews()[0]->bounds(), root);
    fixtures::Rgba8 icon =
        fixtures::pixelAt(image.get(), static_cast<int>(rectMidX(back)), static_cast<int>(rectMidY(back)));
    // This pixel lies 6 points right of the icon's box, where only the tinted bar shows.
    fixtures::Rgba8 beside = fixtures::pixelAt(image.get(), static_cast<int>(rectMaxX(back)) + 6,
                                               static_cast<int>(rectMidY(back)));
    // The icon's centre must be brighter than the bar by more than 60 in summed channels. For
    // example, an icon pixel of 150,150,150 and a bar pixel of 40,60,90 give 450 against 250 + 60.
    EXPECT_GT(icon.r + icon.g + icon.b, beside.r + beside.g + beside.b + 60);
}

TEST_F(TTWebControllerTest, TheToolkitsPicturesHaveTheirSizesAndShapes) {
    struct Case {
        const char* name;
        Size size;
        Point ink, clear; // a point of the shape, and one outside it
    };
    // Alpha at the shape point must exceed 200 and alpha at the outside point must stay below 40,
    // so each image is checked for both its drawn shape and its transparent margin.
    for (const Case& c : {Case{"closeButton.png", {26, 29}, {13, 13}, {1, 28}},
                          Case{"backIcon.png", {18, 20}, {4, 10}, {2, 2}},
                          Case{"forwardIcon.png", {18, 20}, {14, 10}, {16, 2}}}) {
        SCOPED_TRACE(c.name);
        Ref<Image> image =
            TTURLCache::sharedCache()->imageForURL(std::string("bundle://Zodov20.bundle/images/") + c.name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), c.size);
        EXPECT_GT(fixtures::pixelAt(image.get(), int(c.ink.x), int(c.ink.y)).a, 200);
        EXPECT_LT(fixtures::pixelAt(image.get(), int(c.clear.x), int(c.clear.y)).a, 40);
    }
    // The close button: a white cross on a dark disc.
    Ref<Image> close =
        TTURLCache::sharedCache()->imageForURL("bundle://Zodov20.bundle/images/closeButton.png");
    // Only red is tested. Near the centre of the 26 by 29 image, red above 200 means the white
    // cross; at (13,6) on the disc, red below 90 means the dark fill.
    fixtures::Rgba8 centre = fixtures::pixelAt(close.get(), 13, 13);
    fixtures::Rgba8 disc = fixtures::pixelAt(close.get(), 13, 6);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(disc.r, 90);
}

TEST_F(TTWebControllerTest, LoadingShowsStopThenRefreshAndThePageTitle) {
    // Before the loop runs, openURL has already set the placeholder title, put the activity item
    // on the right and placed stop in the toolbar slot.
    web->openURL(server.url("/one"));
    EXPECT_EQ(web->title(), "Loading...");
    EXPECT_EQ(web->navigationItem()->rightBarButtonItem(), web->activityItem());
    EXPECT_EQ(refreshOrStop(), web->stopButton());
    EXPECT_EQ(web->URL(), server.url("/one"));
    // loadingURL is set only while a load is in progress; afterwards it is empty while URL keeps
    // the address.
    EXPECT_EQ(web->loadingURL(), server.url("/one"));

    ASSERT_TRUE(waitForIdle());
    // Once loaded, the title comes from the page's <title> element, as registered in SetUp.
    EXPECT_EQ(web->title(), "Page one");
    EXPECT_EQ(web->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(refreshOrStop(), web->refreshButton());
    EXPECT_EQ(web->loadingURL(), "");
    EXPECT_EQ(web->URL(), server.url("/one"));
    // Back is still disabled, because a single page leaves no history to go back to.
    EXPECT_FALSE(web->backButton()->isEnabled());

    // A second page enables back; going back enables forward.
    web->openURL(server.url("/two"));
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(web->backButton()->isEnabled());
    EXPECT_FALSE(web->forwardButton()->isEnabled());
    // backAction and forwardAction move through the web view's history, and each still needs
    // waitForIdle before titles and buttons update.
    web->backAction();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(web->title(), "Page one");
    EXPECT_FALSE(web->backButton()->isEnabled());
    EXPECT_TRUE(web->forwardButton()->isEnabled());
    web->forwardAction();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(web->title(), "Page two");

    // Refresh asks the server again; stop returns to idle at once.
    std::size_t asked = server.requests().size();
    web->refreshAction();
    EXPECT_EQ(refreshOrStop(), web->stopButton());
    ASSERT_TRUE(waitForIdle());
    // Exactly one new request arrives, so refresh went back to the server.
    EXPECT_EQ(server.requests().size(), asked + 1);
    web->openURL(server.url("/one"));
    // Calling stopAction right after openURL, without running the loop, shows that stopping
    // updates isLoading, the slot and loadingURL at once.
    web->stopAction();
    EXPECT_FALSE(web->webView()->isLoading());
    EXPECT_EQ(refreshOrStop(), web->refreshButton());
    EXPECT_EQ(web->loadingURL(), "");
}

TEST_F(TTWebControllerTest, AFailedLoadEndsAsAFinishedOne) {
    // Nothing listens at this address, so the load fails. The controller must then reach the same
    // idle state as after a successful load.
    web->openURL("http://127.0.0.1:1/nothing-listens-here");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(web->loadingURL(), "");
    EXPECT_EQ(refreshOrStop(), web->refreshButton());
    EXPECT_EQ(web->navigationItem()->rightBarButtonItem(), nullptr);
    // This only rules out the placeholder title; it does not fix which title a failed load leaves
    // behind.
    EXPECT_NE(web->title(), "Loading...");
}

TEST_F(TTWebControllerTest, AnAppURLIsHandedToTheApplication) {
    web->openURL(server.url("/one"));
    ASSERT_TRUE(waitForIdle());
    // Simulates a tap on the link whose text is "Buy". The app address goes to the application
    // instead of being loaded by the web view.
    ASSERT_TRUE(web->webView()->clickLink("Buy"));
    const auto& opened = Application::sharedApplication()->openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://itunes.apple.com/app/park-dash");
    // After the hand-off, the controller's URL reads about:blank rather than the app address.
    EXPECT_EQ(web->URL(), "about:blank");
    EXPECT_EQ(web->title(), "Page one") << "the page stays";
    // The server only ever saw the first page request, so the tapped link was never fetched.
    EXPECT_EQ(server.requests().size(), 1u);

    // Saved at that moment, the state opens nothing when restored.
    Value state = Value::Dictionary();
    EXPECT_TRUE(web->persistView(state));
    EXPECT_EQ(state["URL"].stringValue(), "about:blank");
    Ref<TTWebController> restored = make<TTWebController>();
    restored->init();
    // Restoring about:blank leaves URL empty and starts no load. The && keeps webView() from being
    // called on a view that was never loaded.
    restored->restoreView(state);
    EXPECT_EQ(restored->URL(), "");
    EXPECT_FALSE(restored->isViewLoaded() && restored->webView()->isLoading());
}

TEST_F(TTWebControllerTest, TheURLIsSavedAndRestored) {
    Value empty = Value::Dictionary();
    EXPECT_FALSE(web->persistView(empty)) << "nothing shown: nothing to save";
    web->openURL(server.url("/two"));
    ASSERT_TRUE(waitForIdle());
    Value state = Value::Dictionary();
    ASSERT_TRUE(web->persistView(state));
    // The saved state keeps the page address under the "URL" key.
    EXPECT_EQ(state["URL"].stringValue(), server.url("/two"));

    Ref<TTWebController> restored = make<TTWebController>();
    restored->init();
    // restoreView sets URL at once, while the load itself runs later on the main loop.
    restored->restoreView(state);
    EXPECT_EQ(restored->URL(), server.url("/two"));
    // Assigned to web so that waitForIdle watches the restored controller and TearDown releases
    // it.
    web = restored;
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(web->title(), "Page two");
}

TEST_F(TTWebControllerTest, TheQuerysRequestBeatsTheURL) {
    // Registers the class so that ClassRegistry can create it by name and find its methods by
    // selector string.
    TTWebController::defineClass();
    Class* cls = ClassRegistry::shared().classNamed("TTWebController");
    ASSERT_TRUE(cls);
    Ref<Object> made = cls->newInstance();
    const Method* init = ClassRegistry::shared().methodFor(made.get(), "initWithNavigatorURL:query:");
    ASSERT_TRUE(init);
    Ref<URLRequest> request = URLRequest::make(server.url("/two"));
    // The query's "request" entry asks for /two, while the URL argument passed next is /one.
    Value::Dictionary query{{"request", Value(request)}};
    Value answer = init->invoke(made.get(), {Value(server.url("/one")), Value(query)});
    // The class is removed right after the call, so later tests start without this registration.
    ClassRegistry::shared().remove("TTWebController");
    // The initializer's return value holds the controller; it replaces the fixture's controller so
    // that waitForIdle and TearDown act on it.
    web.reset(dynamic_cast<TTWebController*>(answer.object().get()));
    ASSERT_TRUE(web);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(web->title(), "Page two");
    // Only /two was ever requested, so the request in the query was used and the URL argument was
    // not.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/two");

    // Without a request, the URL.
    Ref<TTWebController> plain = make<TTWebController>();
    // An empty query leaves the URL argument to decide what is shown.
    plain->initWithNavigatorURL(server.url("/one"), {});
    EXPECT_EQ(plain->URL(), server.url("/one"));
}

TEST_F(TTWebControllerTest, AddingThenRemovingAHeaderRestoresThePagesPlace) {
    web->openURL(server.url("/one"));
    ASSERT_TRUE(waitForIdle());
    WebView* page = web->webView();
    // Laid out first so that documentFrame reflects the loaded page before the header goes in.
    page->layoutIfNeeded();
    Rect before = page->documentFrame();

    // The header's origin (5,5) and width of 100 are replaced when it is added. It is placed at
    // the page's top-left at the page's width, keeping only its height of 60.
    Ref<View> header = makeView<View>(makeRect(5, 5, 100, 60));
    web->setHeaderView(header.get());
    EXPECT_EQ(web->headerView(), header.get());
    EXPECT_EQ(header->superview(), page);
    EXPECT_EQ(header->frame(), makeRect(0, 0, page->bounds().size.width, 60));
    // The document moves down by exactly the header's height, for example from y 0 to y 60.
    EXPECT_EQ(page->documentFrame().origin.y, before.origin.y + 60);

    web->setHeaderView(nullptr);
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(web->headerView(), nullptr);
    // Removing the header restores the whole earlier frame, not just its y offset.
    EXPECT_EQ(page->documentFrame(), before);

    // Set before the view exists: the view is made for it.
    Ref<TTWebController> fresh = make<TTWebController>();
    fresh->init();
    // On a controller with no view yet, setHeaderView causes the view to be loaded, as the next
    // assertion requires.
    fresh->setHeaderView(header.get());
    ASSERT_TRUE(fresh->isViewLoaded());
    EXPECT_EQ(header->superview(), fresh->webView());
}

TEST_F(TTWebControllerTest, ShareButtonZeroHandsTheURLToTheApplication) {
    web->openURL(server.url("/one"));
    ASSERT_TRUE(waitForIdle());
    // The view is placed in a key, visible window; the last check expects this window to be key
    // again after leaving the page.
    Ref<Window> window = makeView<Window>(makeRect(0, 0, 320, 480));
    window->addSubview(web->view());
    window->makeKeyAndVisible();
    // The loop runs twice: Cancel first, which opens nothing, then the first button, after which
    // the application holds exactly the page's URL.
    for (bool open : {false, true}) {
        web->shareAction();
        // Exactly one sheet is visible, because each press below dismisses it, so the second round
        // never sees the first sheet.
        ASSERT_EQ(ActionSheet::visibleSheets().size(), 1u);
        ActionSheet* sheet = ActionSheet::visibleSheets()[0];
        EXPECT_EQ(sheet->title(), "");
        EXPECT_EQ(sheet->numberOfButtons(), 2);
        EXPECT_EQ(sheet->buttonTitleAtIndex(0), "Open in Safari");
        EXPECT_EQ(sheet->cancelButtonIndex(), 1);
        EXPECT_EQ(sheet->buttonTitleAtIndex(1), "Cancel");
        sheet->pressButtonAtIndex(open ? 0 : 1);
        EXPECT_TRUE(ActionSheet::visibleSheets().empty());
        EXPECT_EQ(Application::sharedApplication()->openedURLs(),
                  open ? std::vector<std::string>{server.url("/one")} : std::vector<std::string>{});
    }
    // Leaving makes the view's window key again.
    web->shareAction();
    // viewWillDisappear is called while the sheet is still up; afterwards the page's window must
    // be key again.
    web->viewWillDisappear(false);
    EXPECT_TRUE(window->isKeyWindow());
}

TEST_F(TTWebControllerTest, TheToolbarTakesTheOrientationsHeight) {
    View* root = web->view();
    // The root height is read once and reused, because rotation here changes only the bar and the
    // page inside the root.
    float height = root->bounds().size.height;
    struct Case {
        InterfaceOrientation orientation;
        float bar;
    };
    // Landscape in either direction gives a bar 33 high and portrait gives 44. Returning to
    // portrait in between shows the height is set from the orientation each time. For example, a
    // root 460 high puts a landscape bar at y 427, and the page is 427 high.
    for (Case c : {Case{InterfaceOrientation::LandscapeLeft, 33}, Case{InterfaceOrientation::Portrait, 44},
                   Case{InterfaceOrientation::LandscapeRight, 33}}) {
        web->willAnimateRotationToInterfaceOrientation(c.orientation, 0.3);
        EXPECT_EQ(web->toolbar()->frame().size.height, c.bar);
        EXPECT_EQ(web->toolbar()->frame().origin.y, height - c.bar);
        EXPECT_EQ(web->webView()->frame().size.height, height - c.bar);
    }
    EXPECT_TRUE(web->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft));
    // Landscape is accepted, while upside-down portrait is refused.
    EXPECT_FALSE(web->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::PortraitUpsideDown));

    // Unloading lets go of the parts.
    web->viewDidUnload();
    EXPECT_EQ(web->webView(), nullptr);
    EXPECT_EQ(web->toolbar(), nullptr);
    EXPECT_EQ(web->backButton(), nullptr);
    EXPECT_EQ(web->activityItem(), nullptr);
}

} // namespace tt_web_controller_test
