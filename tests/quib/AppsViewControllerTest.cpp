/*
 * UI tests for AppsViewController, presented modally without animation from a home controller in a
 * key window. The screen starts its own AppsRssParser for the feed on the host set in
 * QuibSettings. It fills a table whose row 0 is a title row, followed by one row per item, and
 * loads icons through the TTURLRequestQueue. When the feed fails it shows alerts and a load-error
 * page. The fixture serves the feed and icons from a loopback server, copies the layout plists
 * from the source tree, fakes reachability, and resets every shared object in TearDown. finishFeed
 * runs the main loop until the parser the test holds is done, so all callbacks have landed before
 * the checks.
 */
#include "ClassesUIKit/AppsViewController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClassesUIKit/QuibNetworkActivity.h"
#include "ClassesUIKit/QuibSettings.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/Window.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"
#include "tools/assetgen/images/AppsImages.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLRequestQueue.h"

namespace apps_view_controller_test {

using fixtures::LoopbackAnswer;
using namespace platform;

// The path of the feed request, on whichever host QuibSettings names.
constexpr const char* kFeedPath = "/com.example.parkdash/TamblewickApp.xml";
// A feed host no resolver knows, until a test sends it to the loopback server.
constexpr const char* kUnknownHost = "apps.parkdash.invalid";

// Where the feed's icons are served (the test's loopback server).
std::string iconBase = "http://127.0.0.1:1";

std::string feedItem(int i, const std::string& description) {
    std::string n = std::to_string(i);
    return "<item><title>Game " + n + "</title><description>" + description +
           "</description><released>Released 201" + n + "</released><category>Puzzle</category><image>" +
           iconBase + "/icons/" + n + ".png</image><storeurl>http://store/" + n + "</storeurl></item>";
}

std::string feedOf(int count) {
    std::string text = "<tamblewickapp>";
    for (int i = 0; i < count; ++i)
        text += feedItem(i, "A short game about item " + std::to_string(i) + ".");
    return text + "</tamblewickapp>";
}

// The application settings, with "UIInterfaceOrientation" when `orientation` is not null.
Value infoWith(const Value& orientation) {
    // The bundle identifier is always set; the orientation key is added only when one is given.
    Value info = Value::dictionary();
    info.set("CFBundleIdentifier", Value("com.example.parkdash"));
    if (!orientation.isNull()) info.set("UIInterfaceOrientation", orientation);
    return info;
}

// An item with no icon path, for handing straight to the screen's parser callback without a feed.
Ref<AppInfo> info(int i) {
    Ref<AppInfo> item = make<AppInfo>();
    item->initWithData("Game " + std::to_string(i), "r", "c", "", "http://store/" + std::to_string(i));
    return item;
}

class AppsScreenTest : public test::UITest {
protected:
    // The notification center is reset before any observer is added. The layout plists come from
    // the source resources, and the feed host points at the loopback server. An 8x8 grey
    // AppIcon.png is put in the bundle, which the icon checks later meet as the default image. The
    // window's root is the home controller that presents the screen.
    void SetUp() override {
        test::UITest::SetUp();
        NotificationCenter::defaultCenter().reset();
        ReachabilitySource::install(fake);
        fake->setAddressFlags("0.0.0.0", kReachabilityFlagReachable);
        TTURLCache::purgeSharedCaches();
        TTURLRequestQueue::purgeMainQueue();
        sandbox.setInfoDictionary(infoWith(Value()));
        for (const char* layout : {"AppsViewController.plist", "AppViewControllerTableTemplateItem.plist",
                                   "AppViewTitleCell.plist"})
            sandbox.addBundleFile(layout,
                                  readText(std::string(PARKDASH_SOURCE_DIR) + "/resources/" + layout));
        // Every feed request goes to this test's loopback server.
        QuibSettings::setAppsFeedHost("127.0.0.1:" + std::to_string(server.port()));
        iconBase = server.url("");
        std::vector<uint8_t> placeholder = fixtures::makePNG(8, 8, fixtures::solid({128, 128, 128, 255}));
        sandbox.addBundleFile("AppIcon.png", std::string(placeholder.begin(), placeholder.end()));
        Device::currentDevice()->setOrientation(DeviceOrientation::Portrait);
        window = makeView<Window>(Screen::mainScreen()->bounds());
        home = make<ViewController>();
        window->setRootViewController(home.get());
        window->makeKeyAndVisible();
    }
    // finishFeed runs first, so a parser still loading ends before the screen, queue, caches and
    // reachability source it uses are released.
    void TearDown() override {
        finishFeed();
        HostMap::remove(kUnknownHost);
        iconBase = "http://127.0.0.1:1";
        screen = nullptr;
        home = nullptr;
        window = nullptr;
        TTURLRequestQueue::purgeMainQueue();
        TTURLCache::purgeSharedCaches();
        QuibNetworkActivity::deleteSharedInstance();
        ReachabilitySource::install(nullptr);
        QuibSettings::reset();
        Device::resetCurrentDevice();
        NotificationCenter::defaultCenter().reset();
        test::UITest::TearDown();
    }
    static std::string readText(const std::string& path) {
        Bytes bytes = readFile(path).value_or(Bytes());
        return std::string(bytes.begin(), bytes.end());
    }
    void show(const std::string& feed) {
        server.answer("GET", kFeedPath, LoopbackAnswer::text(feed));
        show();
    }
    // The test keeps its own reference to the screen's parser, so finishFeed can wait for it even
    // after the screen has been released.
    void show() {
        screen = make<AppsViewController>();
        home->presentModalViewController(screen.get(), false);
        parser.reset(screen->parser());
    }
    // Runs the loop until the started parser has handed over everything.
    void finishFeed() {
        // With no parser started, there is nothing to wait for.
        if (!parser) return;
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return parser->done(); }, 30));
        while (RunLoop::main().runOnce()) {
        }
        parser = nullptr;
    }
    // The row is scrolled into view and laid out so its cell exists. Item rows start at index 1,
    // after the title row. The result is null for a row that is not an item cell.
    AppViewControllerTableTemplateItem* row(int index) {
        screen->TableView()->scrollToRowAtIndexPath(indexPathForRow(index, 0));
        screen->TableView()->layoutIfNeeded();
        return dynamic_cast<AppViewControllerTableTemplateItem*>(
            screen->TableView()->cellForRowAtIndexPath(indexPathForRow(index, 0)));
    }
    float rowHeight(int index) {
        return screen->TableView()->rectForRowAtIndexPath(indexPathForRow(index, 0)).size.height;
    }
    // The most recently shown alert, or null when none is visible.
    static AlertView* alert() {
        auto alerts = AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }

    fixtures::TempSandbox sandbox;
    fixtures::LoopbackServer server;
    Ref<FakeReachabilitySource> fake = make<FakeReachabilitySource>();
    Ref<Window> window;
    Ref<ViewController> home;
    Ref<AppsViewController> screen;
    Ref<AppsRssParser> parser;
};

TEST_F(AppsScreenTest, BeforeAnyItemOnlyTheTitleRowShows) {
    // A held answer keeps the request waiting until release(), so the screen can be checked while
    // it is still loading.
    server.answer("GET", kFeedPath, LoopbackAnswer::text(feedOf(0)).held());
    show();
    EXPECT_TRUE(QuibNetworkActivity::sharedInstance()->visible());
    screen->TableView()->layoutIfNeeded();
    EXPECT_EQ(screen->TableView()->numberOfRowsInSection(0), 1);
    // The title row is 50 points high in portrait and 30 in landscape, once the table reloads
    // after the turn.
    EXPECT_EQ(rowHeight(0), 50);
    Device::currentDevice()->setOrientation(DeviceOrientation::LandscapeRight);
    screen->TableView()->reloadData();
    EXPECT_EQ(rowHeight(0), 30);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !server.requests().empty(); }, 30));
    server.release();
    finishFeed();
    // An empty feed leaves only the title row, and the activity overlay is hidden once loading
    // ends.
    EXPECT_EQ(screen->TableView()->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(QuibNetworkActivity::sharedInstance()->visible());
}

TEST_F(AppsScreenTest, ItemsFillTheTableAndTheStoreButtonOpensItsOwnPage) {
    std::vector<uint8_t> icon = fixtures::makePNG(8, 8, fixtures::solid({200, 30, 30, 255}));
    LoopbackAnswer png = LoopbackAnswer::text(std::string(icon.begin(), icon.end()));
    png.contentType = "image/png";
    // Only item 2's icon is served, so item 0's icon load fails and keeps the placeholder.
    server.answer("GET", "/icons/2.png", png);
    show(feedOf(3));
    finishFeed();
    ASSERT_EQ(screen->Items().size(), 3u);
    // Three items plus the title row make 4 rows; row 3 holds item 2.
    EXPECT_EQ(screen->TableView()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(server.requests().at(0).path, kFeedPath);
    AppViewControllerTableTemplateItem* third = row(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Title()->text(), "Game 2");
    EXPECT_EQ(third->Released()->text(), "Released 2012");
    EXPECT_EQ(third->Category()->text(), "Puzzle");
    EXPECT_EQ(third->Description()->text(), "A short game about item 2.");
    // The store button and the release text sit 28 points left of their places in the row layout.
    EXPECT_EQ(third->ITunesButton()->frame().origin.x, 408 - 28);
    EXPECT_EQ(third->Released()->frame().origin.x, 100 - 28);
    // The layouts' outlets were taken over by the cells they filled.
    EXPECT_EQ(screen->TemplateTableViewCell(), nullptr);
    EXPECT_EQ(screen->appViewTitleCell(), nullptr);

    // Icons load over the placeholder, which stays where the load fails.
    ASSERT_TRUE(third->Icon()->defaultImage());
    EXPECT_EQ(third->Icon()->defaultImage()->size(), (Size{8, 8}));
    // The loop runs until no icon request is loading, so every icon has either arrived or failed.
    ASSERT_TRUE(
        RunLoop::main().runUntil([] { return TTURLRequestQueue::mainQueue()->totalLoading() == 0; }, 30));
    third = row(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Icon()->urlPath(), server.url("/icons/2.png"));
    EXPECT_TRUE(third->Icon()->isLoaded());
    AppViewControllerTableTemplateItem* first = row(1);
    ASSERT_TRUE(first);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !first->Icon()->isLoading(); }, 30));
    // Item 0's failed load leaves the cell's image equal to its placeholder.
    EXPECT_EQ(first->Icon()->image(), first->Icon()->defaultImage());
    third = row(3);
    ASSERT_TRUE(third);

    // One touch on the store button posts kButtonPressedNotification once and opens that item's
    // store URL.
    int pressed = 0;
    Ref<Object> token = NotificationCenter::defaultCenter().addObserverForName(
        AppsViewController::kButtonPressedNotification, nullptr, [&](Notification*) { ++pressed; });
    third->ITunesButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(Application::sharedApplication()->openedURLs(), std::vector<std::string>{"http://store/2"});

    // Offline the button only explains why.
    fake->setAddressFlags("0.0.0.0", 0);
    // One turn of the loop delivers the reachability change. The button then shows the default
    // offline alert, and the count of opened URLs stays at 1.
    RunLoop::main().runOnce();
    third->ITunesButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(Application::sharedApplication()->openedURLs().size(), 1u);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), QuibNetworkActivity::kDefaultAlertTitle);
}

TEST_F(AppsScreenTest, OnlyWebStoreLinksOpen) {
    // Four items are handed straight to the screen in rows 1 to 4. Only the https and http links
    // are opened, in row order; the file and javascript links open nothing.
    show(feedOf(0));
    finishFeed();
    std::vector<Ref<Object>> items;
    for (const char* link :
         {"https://store/a", "file:///etc/passwd", "javascript:alert(1)", "http://store/b"}) {
        Ref<AppInfo> item = make<AppInfo>();
        item->initWithData("Game", "r", "c", "", link);
        items.emplace_back(item.get());
    }
    screen->parser(nullptr, items);
    for (int r = 1; r <= 4; ++r) {
        AppViewControllerTableTemplateItem* cell = row(r);
        ASSERT_TRUE(cell);
        cell->ITunesButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    }
    EXPECT_EQ(Application::sharedApplication()->openedURLs(),
              (std::vector<std::string>{"https://store/a", "http://store/b"}));
}

// Back posts only kButtonPressedNotification, not the "orvo" name. The dismissal may take turns of
// the loop, so the test waits up to 5 before checking.
TEST_F(AppsScreenTest, BackPostsTheButtonNotificationAndDismisses) {
    show(feedOf(0));
    finishFeed();
    ASSERT_EQ(home->modalViewController(), screen.get());
    std::vector<std::string> heard;
    Ref<Object> plain = NotificationCenter::defaultCenter().addObserverForName(
        AppsViewController::kButtonPressedNotification, nullptr,
        [&](Notification*) { heard.push_back("k"); });
    Ref<Object> brand = NotificationCenter::defaultCenter().addObserverForName(
        "orvoButtonPressedNotification", nullptr, [&](Notification*) { heard.push_back("orvo"); });
    screen->backButtonPressed(nullptr);
    EXPECT_EQ(heard, std::vector<std::string>{"k"});
    RunLoop::main().runUntil([&] { return home->modalViewController() == nullptr; }, 5);
    EXPECT_EQ(home->modalViewController(), nullptr);
}

TEST_F(AppsScreenTest, RowsGrowWithTheirDescriptionUpToALimit) {
    // 120 repeats of the phrase wrap to more than 200 points at the description's width, which is
    // the table width minus 80 and minus 8.
    std::string longText;
    for (int i = 0; i < 120; ++i)
        longText += "words that wrap ";
    show("<tamblewickapp>" + feedItem(0, "Short.") + feedItem(1, longText) + "</tamblewickapp>");
    finishFeed();
    ASSERT_EQ(screen->Items().size(), 2u);
    AppViewControllerTableTemplateItem* cell = row(1);
    ASSERT_TRUE(cell);
    TextView* description = cell->Description();
    float width = screen->TableView()->bounds().size.width - (480 - 400) - 8;
    ASSERT_GT(sizeWithFont(longText, description->font(), Size{width, 1000}).height, 200);
    // The description height is capped at 95. The row is 120 and grows by the part of the
    // description beyond 70: 120 + (95 - 70) = 145. A description shorter than 70 leaves its row
    // at 120.
    EXPECT_EQ(rowHeight(2), 95 + (120 - 70));
    EXPECT_EQ(screen->Items()[1]->DescriptionHeight(), 95);
    float shortHeight = screen->Items()[0]->DescriptionHeight();
    EXPECT_GT(shortHeight, 8);
    EXPECT_LT(shortHeight, 70);
    EXPECT_EQ(rowHeight(1), 120);
    AppViewControllerTableTemplateItem* tall = row(2);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->Description()->frame().size.height, 95);
}

// A batch that arrives while a finger is on the table is added to Items, whether the finger is
// dragging or resting, but the table keeps its old rows. After the finger lifts, the next batch
// reloads the table with all three items plus the title row, 4 rows.
TEST_F(AppsScreenTest, ABatchArrivingUnderTheFingerWaitsForTheNextReload) {
    struct Case {
        const char* name;
        float move; // points the finger moves before the batch
        bool dragging;
    };
    const Case cases[] = {{"dragging", 30, true}, {"finger resting", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(feedOf(0));
        finishFeed();
        screen->TableView()->layoutIfNeeded();
        std::vector<Ref<Object>> first{info(0), info(1)}, second{info(2)};
        Point inside = screen->TableView()->convertPointToView(Point{100, 20}, nullptr);
        touches.down(inside);
        if (c.move > 0) touches.move(Point{inside.x, inside.y + c.move});
        ASSERT_EQ(screen->TableView()->isDragging(), c.dragging);
        ASSERT_TRUE(screen->TableView()->isTracking());
        screen->parser(nullptr, first);
        EXPECT_EQ(screen->Items().size(), 2u);
        EXPECT_EQ(screen->TableView()->numberOfRowsInSection(0), 1);
        touches.up();
        screen->parser(nullptr, second);
        EXPECT_EQ(screen->TableView()->numberOfRowsInSection(0), 4);
        // The screen is dismissed and released so the next case presents a fresh one.
        home->dismissModalViewControllerAnimated(false);
        screen = nullptr;
    }
}

// The screen is dismissed while its feed is held. The overlay goes at dismissal, and the weak
// reference shows nothing else keeps the screen alive. The parser then finishes with no screen to
// call, and no alert appears.
TEST_F(AppsScreenTest, AScreenDismissedWhileLoadingHearsNothing) {
    server.answer("GET", kFeedPath, LoopbackAnswer::text(feedOf(9)).held());
    show();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !server.requests().empty(); }, 30));
    ASSERT_TRUE(QuibNetworkActivity::sharedInstance()->visible());
    home->dismissModalViewControllerAnimated(false);
    EXPECT_FALSE(QuibNetworkActivity::sharedInstance()->visible()) << "no overlay left over what is under";
    Weak<AppsViewController> gone(screen);
    screen = nullptr;
    ASSERT_FALSE(gone.lock()) << "nothing else keeps the screen";
    server.release();
    // The parser goes on to its end with no one to tell: AddressSanitizer catches any call into the screen.
    finishFeed();
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(AppsScreenTest, AFailureExplainsItselfOnlineAndAsksForANetworkOffline) {
    struct Case {
        bool online;
        std::string title, message;
    };
    // Online, the alert is titled "Sorry" and quotes the HTTP status, with a single Dismiss button
    // and no delegate. Offline, it uses the default offline title and message.
    const Case cases[] = {
        {true, "Sorry", "The server answered with an error (HTTP 500 Internal Server Error)."},
        {false, QuibNetworkActivity::kDefaultAlertTitle, QuibNetworkActivity::kDefaultAlertMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.online);
        fake->setAddressFlags("0.0.0.0", c.online ? std::uint32_t{kReachabilityFlagReachable} : 0u);
        server.answer("GET", kFeedPath, LoopbackAnswer::text("boom", 500));
        show();
        finishFeed();
        EXPECT_FALSE(QuibNetworkActivity::sharedInstance()->visible());
        ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
        AlertView* shown = alert();
        EXPECT_EQ(shown->title(), c.title);
        EXPECT_EQ(shown->message(), c.message);
        if (c.online) {
            EXPECT_EQ(shown->buttonTitleAtIndex(shown->cancelButtonIndex()), "Dismiss");
            EXPECT_EQ(shown->numberOfButtons(), 1);
            EXPECT_EQ(shown->delegate(), nullptr);
        }
        // In both cases only the title row is left, and the page under it gives the HTTP reason
        // followed by a request to check the connection.
        EXPECT_EQ(screen->TableView()->numberOfRowsInSection(0), 1);
        // Online or not, the page says why the list is missing.
        ASSERT_TRUE(screen->loadErrorView());
        EXPECT_FALSE(screen->loadErrorView()->isHidden());
        EXPECT_EQ(screen->loadErrorView()->reason(),
                  "The server answered with an error (HTTP 500 Internal "
                  "Server Error). Please check your connection and try again.");
        shown->dismissWithClickedButtonIndex(0, false);
        home->dismissModalViewControllerAnimated(false);
        screen = nullptr;
    }
}

// The platform's alert goes, the page keeps saying why under the title row; once the host answers, Try
// Again brings the list and the message goes. Saved as apps_feed_unreachable.png when PARKDASH_SAVE_RENDERS
// names a folder.
TEST_F(AppsScreenTest, AFeedThatCannotLoadIsExplainedOnThePageAndTryAgainBringsTheList) {
    // The generator writes the screen's images into the bundle so the render uses real pictures.
    assetgen::Output out(sandbox.bundle());
    assetgen::writeAppsImages(out);
    ASSERT_TRUE(out.ok());
    Device::currentDevice()->setOrientation(DeviceOrientation::LandscapeRight);
    Application::sharedApplication()->setStatusBarHidden(true); // as the game has it
    // The host cannot be resolved, so no request reaches the server; the alert quotes the hostname
    // error.
    QuibSettings::setAppsFeedHost(kUnknownHost);
    server.answer("GET", kFeedPath, LoopbackAnswer::text(feedOf(2)));
    show();
    ASSERT_TRUE(screen->loadErrorView());
    EXPECT_TRUE(screen->loadErrorView()->isHidden()) << "nothing to explain while the feed loads";
    finishFeed();
    const std::string unknownHost = "A server with the specified hostname could not be found.";
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(alert()->title(), "Sorry");
    EXPECT_EQ(alert()->message(), unknownHost);
    alert()->dismissWithClickedButtonIndex(0, false);
    EXPECT_TRUE(server.requests().empty());

    QuibLoadErrorView* page = screen->loadErrorView();
    EXPECT_FALSE(page->isHidden());
    EXPECT_EQ(page->headline(), "The list of games could not be loaded.");
    EXPECT_EQ(page->reason(), unknownHost + " Please check your connection and try again.");
    EXPECT_EQ(page->tryAgainButton()->titleForState(ControlStateNormal), "Try Again");
    const Rect table = screen->TableView()->frame();
    // In landscape the title row is 30 high, so the page is the table's frame moved down 30 and
    // shortened by 30.
    EXPECT_EQ(page->frame(),
              makeRect(table.origin.x, table.origin.y + 30, table.size.width, table.size.height - 30))
        << "under the title row";
    EXPECT_EQ(screen->TableView()->numberOfRowsInSection(0), 1);

    window->layoutIfNeeded();
    Ref<Image> frame = Renderer::renderView(window.get());
    ASSERT_TRUE(frame);
    fixtures::saveRender(frame.get(), "apps_feed_unreachable");
    // A landscape window renders as 480x320. The banner, page and bar colours are then sampled at
    // fixed points, each within a tolerance.
    EXPECT_EQ(frame->size(), (Size{480, 320}));
    // The banner on top, the page in the list's colour, ink where the headline is, the bar with Back below.
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(frame.get(), 4, 15), {0x26, 0x69, 0x31, 255}, 24));
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(frame.get(), 4, 40), {0xf3, 0xf7, 0xef, 255}, 4));
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(frame.get(), 240, 300), {0x1c, 0x54, 0x26, 255}, 4));
    // Each of the page's first two subviews, the headline and reason labels, must lie between y 30
    // and 276 and contain some dark pixel, with green below 120.
    for (View* label : {static_cast<View*>(page->subviews()[0].get()), page->subviews()[1].get()}) {
        const Rect r = label->convertRectToView(label->bounds(), window.get());
        ASSERT_GT(r.size.height, 10);
        EXPECT_GE(r.origin.y, 30);
        EXPECT_LE(r.origin.y + r.size.height, 276);
        bool ink = false;
        for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width) && !ink; ++x)
            for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height) && !ink; ++y)
                ink = fixtures::pixelAt(frame.get(), x, y).g < 120;
        EXPECT_TRUE(ink) << "the text is drawn";
    }
    const Rect button =
        page->tryAgainButton()->convertRectToView(page->tryAgainButton()->bounds(), window.get());
    EXPECT_LE(button.origin.y + button.size.height, 276) << "clear of the button bar";

    // The unknown host is routed to the loopback server's port, and reachability reports it
    // reachable, so Try Again can now succeed.
    HostMap::set(kUnknownHost, server.port());
    fake->setHostFlags(kUnknownHost, kReachabilityFlagReachable);
    int pressed = 0;
    Ref<Object> token = NotificationCenter::defaultCenter().addObserverForName(
        AppsViewController::kButtonPressedNotification, nullptr, [&](Notification*) { ++pressed; });
    // Try Again posts the button notification, hides the page, clears loadError, shows the overlay
    // and starts a new parser.
    touches.tap(Point{button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2});
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(page->isHidden());
    EXPECT_EQ(screen->loadError(), nullptr);
    EXPECT_TRUE(QuibNetworkActivity::sharedInstance()->visible());
    // The new parser is the one the screen started on Try Again, so the test waits on it instead
    // of the first.
    parser.reset(screen->parser());
    finishFeed();
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests()[0].path, kFeedPath) << "the feed, asked for once";
    EXPECT_EQ(screen->Items().size(), 2u);
    // Two items plus the title row make 3 rows, and no alert remains.
    EXPECT_EQ(screen->TableView()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(page->isHidden());
    EXPECT_FALSE(QuibNetworkActivity::sharedInstance()->visible());
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    // The list is what the player sees now.
    AppViewControllerTableTemplateItem* first = row(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Title()->text(), "Game 0");
}

TEST_F(AppsScreenTest, OrientationSupportComesFromTheApplicationSettings) {
    struct Case {
        Value key;
        int support;
        bool landscapeInPortrait, landscapeInLandscape, turnsToPortrait, turnsToLandscape;
    };
    // With no key the support is 2, with either landscape key it is 0, and with portrait it is 1.
    // The preset value 7 shows that loading the view replaces any earlier setting.
    const Case cases[] = {
        {Value(), 2, false, true, true, true},
        {Value("UIInterfaceOrientationLandscapeLeft"), 0, true, true, false, true},
        {Value("UIInterfaceOrientationLandscapeRight"), 0, true, true, false, true},
        {Value("UIInterfaceOrientationPortrait"), 1, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.support);
        sandbox.setInfoDictionary(infoWith(c.key));
        server.answer("GET", kFeedPath, LoopbackAnswer::text(feedOf(0)));
        for (DeviceOrientation device : {DeviceOrientation::Portrait, DeviceOrientation::LandscapeLeft}) {
            Device::currentDevice()->setOrientation(device);
            screen = make<AppsViewController>();
            screen->setOrientationSupport(7);
            // Loading the view starts the screen's parser, which the test takes so each pass can
            // finish its feed.
            screen->view();
            parser.reset(screen->parser());
            EXPECT_EQ(screen->orientationSupport(), c.support);
            screen->viewWillAppear(false);
            // The background counts as turned when its transform is not the identity; a turned
            // background is centred at (160, 240).
            bool turned = !(screen->backgroundView()->transform() == AffineTransformIdentity);
            EXPECT_EQ(turned,
                      device == DeviceOrientation::Portrait ? c.landscapeInPortrait : c.landscapeInLandscape);
            if (turned) {
                EXPECT_EQ(screen->backgroundView()->center(), (Point{160, 240}));
            }
            EXPECT_EQ(screen->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::Portrait),
                      c.turnsToPortrait);
            EXPECT_EQ(screen->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft),
                      c.turnsToLandscape);
            finishFeed();
        }
    }
}

// Drawn with the generator's pictures; saved as apps_screen.png (the top) and apps_screen_end.png (scrolled
// to the last row) when PARKDASH_SAVE_RENDERS names a folder.
TEST_F(AppsScreenTest, AScreenOfThreeItemsDraws) {
    assetgen::Output out(sandbox.bundle());
    assetgen::writeAppsImages(out);
    ASSERT_TRUE(out.ok());
    // Held as the game holds it.
    Device::currentDevice()->setOrientation(DeviceOrientation::LandscapeRight);
    // A 57x57 four-colour icon is served for item 0 only.
    std::vector<uint8_t> icon =
        fixtures::makePNG(57, 57,
                          fixtures::quadrants({230, 90, 40, 255}, {250, 200, 40, 255}, {60, 140, 220, 255},
                                              {90, 190, 90, 255}));
    LoopbackAnswer png = LoopbackAnswer::text(std::string(icon.begin(), icon.end()));
    png.contentType = "image/png";
    server.answer("GET", "/icons/0.png", png);
    show("<tamblewickapp>" + feedItem(0, "Race the park keeper along the paths.") +
         feedItem(1,
                  "Stack the crates as high as they go before the whistle blows, then knock them all down.") +
         feedItem(2, "Three rings.") + "</tamblewickapp>");
    finishFeed();
    ASSERT_TRUE(
        RunLoop::main().runUntil([] { return TTURLRequestQueue::mainQueue()->totalLoading() == 0; }, 30));
    platform::TableView* table = screen->TableView();
    table->layoutIfNeeded();
    Ref<Image> frame = Renderer::renderView(screen->view());
    ASSERT_TRUE(frame);
    fixtures::saveRender(frame.get(), "apps_screen");
    // The first item's header strip is drawn by the cell from the header picture.
    int y = static_cast<int>(rowHeight(0)) + 12;
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(frame.get(), 460, y), {0xDC, 0xEB, 0xD3, 255}, 10));
    // The banner fills the title row.
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(frame.get(), 4, static_cast<int>(rowHeight(0)) / 2),
                               {0x26, 0x69, 0x31, 255}, 24));

    // No separator line: the header strips divide the rows.
    EXPECT_EQ(table->separatorStyle(), TableViewCellSeparatorStyle::None);
    // The last pixel line of the first item row is white, showing that no separator is drawn
    // between rows.
    int bottom = static_cast<int>(rowHeight(0) + rowHeight(1)) - 1;
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(frame.get(), 200, bottom), {255, 255, 255, 255}));

    // Scrolled to the largest offset, the last item, row 3, must have a cell.
    table->setContentOffset(table->maximumContentOffset());
    table->layoutIfNeeded();
    Ref<Image> end = Renderer::renderView(screen->view());
    ASSERT_TRUE(end);
    fixtures::saveRender(end.get(), "apps_screen_end");
    ASSERT_TRUE(table->cellForRowAtIndexPath(indexPathForRow(3, 0)));
}

} // namespace apps_view_controller_test
