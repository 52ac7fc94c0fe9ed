// The game in its desktop window: launched as the program does, the main menu reaches the window's frames
// (the play button read back), a click plays, closing the window terminates the application, and SIGTERM
// ends it as closing does, with the run in progress saved.
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "ClassesUIKit/AppsViewController.h"
#include "ClassesUIKit/QuibConfig.h"
#include "ClassesUIKit/QuibConfiguration.h"
#include "ClassesUIKit/QuibGameCenterManager.h"
#include "ClassesUIKit/QuibMetrics.h"
#include "game/AboutTamblewickController.h"
#include "game/AppDelegate.h"
#include "game/ChooseLevelMenuu.h"
#include "game/MainMenu.h"
#include "game/GameScene.h"
#include "game/QuibServices.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gl/DisplayLink.h"
#include "platform/net/Reachability.h"
#include "platform/services/GameService.h"
#include "platform/services/MailComposeViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WindowHost.h"
#include "social/FBDialog.h"
#include "social/FBEndpoints.h"
#include "social/QJOAuthTwitterController.h"
#include "social/TwitterManager.h"
#include "social/TwitterSettings.h"
#include "tests/game/GameTesting.h"
#include "tests/game/GeneratedBundle.h"
#include "tests/support/social/FakeFacebook.h"
#include "tests/support/social/FakeTwitter.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/Signals.h"

namespace park_dash_window_test {

class ParkDashWindowTest : public test::GeneratedBundleFixture {
protected:
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        GameTesting::resetGameState();
    }
    void TearDown() override {
        platform::AlertView::resetVisibleAlerts();
        platform::Application::sharedApplication()->setDelegate(nullptr);
        app = nullptr;
        director = nullptr;
        host.reset();
        GameTesting::resetGameState();
        platform::GameService::reset();
        ::QuibGameCenterManager::purgeSharedManager();
        ::QuibMetrics::destroySingleton();
        ::QuibConfig::destroySingleton();
        ::QuibConfiguration::purgeSharedInstance();
        platform::ReachabilitySource::install(nullptr);
        platform::UserDefaults::resetStandardUserDefaults();
        GeneratedBundleFixture::TearDown();
    }
    void open(float scale) {
        CCDirector::purgeSharedDirector();
        view = nullptr;
        platform::Screen::mainScreen()->setScale(scale);
        host = platform::WindowHost::open("park dash test");
        ASSERT_TRUE(host) << "no window (is a display set?)";
        host->glWindow()->setCapturesFrames(true);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        app = platform::make<AppDelegate>();
        platform::Application::sharedApplication()->setDelegate(app.get());
        ASSERT_TRUE(platform::Application::sharedApplication()->launch());
        director = CCDirector::sharedDirector();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(platform::DisplayLink::kRefreshPeriod);
            ASSERT_TRUE(host->runFrame());
        }
    }
    SDL_Event event(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = host->glWindow()->windowID();
        return e;
    }
    void click(int x, int y) {
        SDL_Event e = event(SDL_MOUSEBUTTONDOWN);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        host->handleEvent(e);
        e.type = SDL_MOUSEBUTTONUP;
        host->handleEvent(e);
    }

    // Lets the game service answer and the main loop deliver what it answered.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            platform::GameService::shared()->waitForCompletions();
            frames(1);
        }
    }
    void clickView(platform::View* view) {
        platform::Rect r = view->convertRectToView(view->bounds(), nullptr);
        click(int(r.origin.x + r.size.width / 2), int(r.origin.y + r.size.height / 2));
    }
    // The button titled `title` in `root`'s tree, or null.
    static platform::Button* buttonTitled(platform::View* root, const std::string& title) {
        std::vector<platform::View*> pending{root};
        while (!pending.empty()) {
            platform::View* v = pending.back();
            pending.pop_back();
            if (auto* b = dynamic_cast<platform::Button*>(v); b && b->titleForState(0) == title) return b;
            for (const platform::Ref<platform::View>& child : v->subviews())
                pending.push_back(child.get());
        }
        return nullptr;
    }
    // Opens the About screen from the main menu (its layout file is in the bundle, as in the game's).
    void openAbout() {
        open(1);
        frames(3);
        click(240 + 2 * 61, 320 - 65); // the brand button, last of the row
        frames(70);
        ASSERT_TRUE(AboutTamblewickController::current());
    }
    // A run of level 1 that crashes at once, and its game-over overlay.
    void toGameOver() {
        ChooseLevelMenuu::setLevel(1);
        director->replaceScene(GameScene::scene().get());
        frames(5);
        ASSERT_TRUE(GameScene::instance());
        GameScene::instance()->onCrash();
        frames(200); // the overlay comes 3 s after the crash
    }
    // Frames, each with a short real wait for the fake services, until `done` holds.
    template <class F> bool framesUntil(F done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            frames(1);
            platform::RunLoop::main().runUntil(done, 0.05);
        }
        return done();
    }
    static bool near(platform::PixelBuffer::RGBA p, int r, int g, int b) {
        return std::abs(p.r - r) < 8 && std::abs(p.g - g) < 8 && std::abs(p.b - b) < 8;
    }
    static void savePNG(const platform::PixelBuffer& frame, const std::string& name) {
        const char* dir = std::getenv("PARKDASH_FRAME_DIR");
        if (!dir) return;
        auto png = fixtures::makePNG(frame.width, frame.height, [&](int x, int y, int, int) {
            platform::PixelBuffer::RGBA c = frame.at(x, y);
            return fixtures::Rgba8{c.r, c.g, c.b, 255};
        });
        std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    std::unique_ptr<platform::WindowHost> host;
    platform::Ref<AppDelegate> app;
};

TEST_F(ParkDashWindowTest, TheMainMenuShowsItsPlayButtonAndClosingEndsTheGame) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        open(scale);
        frames(5);
        const platform::PixelBuffer& frame = host->glWindow()->lastFrame();
        ASSERT_EQ(frame.width, int(480 * scale));
        // The play button, the first of the row of 56-point buttons 5 apart at y = 65 (GL): a green disc
        // with a cream triangle; read left of the triangle.
        int x = int((240 - 2 * 61) * scale), y = int((320 - 65) * scale);
        platform::PixelBuffer::RGBA p = frame.at(x - int(18 * scale), y);
        EXPECT_GT(p.g, p.r + 30) << "green at the play button";
        EXPECT_GT(p.g, p.b + 30);

        click(x, y);
        frames(70);
        EXPECT_TRUE(dynamic_cast<ChooseLevelMenuu*>(
            static_cast<CCNode*>(director->runningScene()->children()->objectAtIndex(0))));

        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.windowID = host->glWindow()->windowID();
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&close);
        host->run();
        EXPECT_TRUE(platform::Application::sharedApplication()->isTerminated());
        EXPECT_EQ(director->runningScene(), nullptr) << "the director has ended";

        platform::Application::sharedApplication()->setDelegate(nullptr);
        app = nullptr;
        host.reset();
        platform::Application::resetSharedApplication();
        purgeCaches();
    }
}

TEST_F(ParkDashWindowTest, SIGTERMInTheMiddleOfARunEndsTheGameWithTheRunSaved) {
    open(1);
    ChooseLevelMenuu::setLevel(2);
    GameTesting::loadStatistics(4, 2, 5);
    director->replaceScene(GameScene::scene().get());
    frames(5);
    ASSERT_TRUE(GameScene::instance());
    GameHUD::increaseScore();
    ASSERT_TRUE(test::raiseHandled(SIGTERM));
    host->run(); // returns once terminated
    EXPECT_TRUE(platform::Application::sharedApplication()->isTerminated());

    GameTesting::resetGameState(); // what a relaunch starts from
    ChooseLevelMenuu::setLevel(2);
    GameHUD::loadBestScore();
    EXPECT_EQ(GameHUD::runsPlayed(), 3u);
    EXPECT_EQ(GameHUD::loadsCompleted(), 6u);
}

// The About screen drawn over the GL frame, looked at as <PARKDASH_FRAME_DIR>/about.png when that is set.
TEST_F(ParkDashWindowTest, TheBrandButtonOpensTheAboutScreenOverTheGameAndBackReturns) {
    open(1);
    frames(3);
    click(240 + 2 * 61, 320 - 65); // the brand button, last of the row
    frames(70);
    ASSERT_TRUE(AboutTamblewickController::current());
    const platform::PixelBuffer& frame = host->glWindow()->lastFrame();
    platform::PixelBuffer::RGBA p = frame.at(470, 160);
    EXPECT_NEAR(p.r, 0x27, 8) << "the About screen's background over the GL frame";
    EXPECT_NEAR(p.g, 0x50, 8);
    EXPECT_NEAR(p.b, 0x7a, 8);
    if (const char* dir = std::getenv("PARKDASH_FRAME_DIR")) {
        auto png = fixtures::makePNG(frame.width, frame.height, [&](int x, int y, int, int) {
            platform::PixelBuffer::RGBA c = frame.at(x, y);
            return fixtures::Rgba8{c.r, c.g, c.b, 255};
        });
        std::ofstream(std::string(dir) + "/about.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    click(480 - 84 + 36, 12 + 17); // back
    frames(70);
    EXPECT_EQ(AboutTamblewickController::current(), nullptr);
    EXPECT_TRUE(dynamic_cast<MainMenu*>(
        static_cast<CCNode*>(director->runningScene()->children()->objectAtIndex(0))));
}

// On the app services the high-scores button shows the game service's leaderboard over the game and Done
// returns to the menu; looked at as <PARKDASH_FRAME_DIR>/leaderboard.png when that is set.
TEST_F(ParkDashWindowTest, HighScoresShowTheLeaderboardOverTheGameAndDoneReturns) {
    platform::GameService::reset();
    game::installQuibServices();
    open(1);
    frames(3);
    settle();
    frames(3);
    click(240 - 61, 320 - 65); // the high-scores button, second of the row
    settle();
    frames(30);
    platform::ViewController* board = app->controller()->modalViewController();
    ASSERT_TRUE(dynamic_cast<platform::LeaderboardViewController*>(board));
    const platform::PixelBuffer& frame = host->glWindow()->lastFrame();
    platform::PixelBuffer::RGBA p = frame.at(20, 300);
    EXPECT_NEAR(p.r, 41, 8) << "the leaderboard's background over the GL frame";
    EXPECT_NEAR(p.g, 51, 8);
    EXPECT_NEAR(p.b, 71, 8);
    savePNG(frame, "leaderboard.png");

    platform::Button* done = nullptr;
    for (const platform::Ref<platform::View>& view : board->view()->subviews())
        if (auto* b = dynamic_cast<platform::Button*>(view.get()); b && b->titleForState(0) == "Done")
            done = b;
    ASSERT_TRUE(done);
    platform::Rect r = done->convertRectToView(done->bounds(), nullptr);
    click(int(r.origin.x + r.size.width / 2), int(r.origin.y + r.size.height / 2));
    settle();
    frames(30);
    EXPECT_EQ(app->controller()->modalViewController(), nullptr);
    EXPECT_TRUE(dynamic_cast<MainMenu*>(
        static_cast<CCNode*>(director->runningScene()->children()->objectAtIndex(0))));
    p = host->glWindow()->lastFrame().at(20, 300);
    EXPECT_FALSE(std::abs(p.r - 41) < 8 && std::abs(p.g - 51) < 8 && std::abs(p.b - 71) < 8)
        << "the game is drawn again";
    savePNG(host->glWindow()->lastFrame(), "leaderboard-done.png");
}

// On the app services the About screen's rate button puts the rating prompt over it; looked at as
// <PARKDASH_FRAME_DIR>/about-prompt.png when that is set.
TEST_F(ParkDashWindowTest, TheRatePromptIsDrawnOverTheAboutScreenAndTakesTheMouse) {
    game::installQuibServices();
    open(1);
    frames(3);
    click(240 + 2 * 61, 320 - 65); // the brand button
    frames(70);
    ASSERT_TRUE(AboutTamblewickController::current());
    platform::Button* rate = nullptr;
    for (const platform::Ref<platform::View>& view :
         AboutTamblewickController::current()->landscapeView()->subviews())
        if (auto* b = dynamic_cast<platform::Button*>(view.get());
            b && b->titleForState(0) == "Rate this game")
            rate = b;
    ASSERT_TRUE(rate);
    platform::Rect r = rate->convertRectToView(rate->bounds(), nullptr);
    click(int(r.origin.x + r.size.width / 2), int(r.origin.y + r.size.height / 2));
    frames(30);
    std::vector<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    savePNG(host->glWindow()->lastFrame(), "about-prompt.png");

    // "No Thanks", the first button, closes it.
    platform::Button* noThanks = nullptr;
    std::vector<platform::View*> pending{alerts[0]};
    while (!pending.empty() && !noThanks) {
        platform::View* v = pending.back();
        pending.pop_back();
        if (auto* b = dynamic_cast<platform::Button*>(v); b && b->titleForState(0) == "No Thanks")
            noThanks = b;
        for (const platform::Ref<platform::View>& child : v->subviews())
            pending.push_back(child.get());
    }
    ASSERT_TRUE(noThanks);
    r = noThanks->convertRectToView(noThanks->bounds(), nullptr);
    click(int(r.origin.x + r.size.width / 2), int(r.origin.y + r.size.height / 2));
    frames(30);
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
    EXPECT_TRUE(AboutTamblewickController::current()) << "the About screen stays";
}

// On the real share manager, signed in by an earlier launch, the game-over overlay's tweet button puts
// the confirmation over the game; a click on its OK sends the tweet. Looked at as
// <PARKDASH_FRAME_DIR>/tweet-confirmation.png when that is set.
TEST_F(ParkDashWindowTest, TheTweetConfirmationLiesOverTheGameAndAClickOnOKSendsIt) {
    fixtures::FakeTwitter twitter;
    twitter.setConsumer("Qw7rTn2LpXa9KdVe4HsJ", "Zk3VnR8tPq2WmLx6Jd9HbYc4Fs7GaNe1Ur5Tk0Mw");
    platform::UserDefaults::standardUserDefaults()->setObject(
        platform::Value(std::string(fixtures::FakeTwitter::kAccessToken) + "&oauth_verifier=1234567"),
        TwitterManager::kAuthDataKey);
    auto reachability = platform::make<platform::FakeReachabilitySource>();
    platform::ReachabilitySource::install(reachability);
    reachability->setAddressFlags("0.0.0.0", platform::kReachabilityFlagReachable);
    game::installQuibServices();
    TwitterSettings::current().APIDomain = twitter.host();
    open(1);
    ASSERT_TRUE(TwitterManager::instance());
    TwitterManager::instance()->twitterEngine()->setUsesSecureConnection(false);
    toGameOver();

    click(153, 320 - 111); // the tweet button
    frames(10);
    std::vector<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "Tweet Confirmation");
    EXPECT_EQ(alerts[0]->message(), "I just delivered 0 loads in Park Dash! Can you beat me?");
    const platform::PixelBuffer& frame = host->glWindow()->lastFrame();
    platform::Rect box = alerts[0]->convertRectToView(alerts[0]->bounds(), nullptr);
    platform::PixelBuffer::RGBA inside =
        frame.at(int(box.origin.x + 6), int(box.origin.y + box.size.height / 2));
    platform::PixelBuffer::RGBA outside = frame.at(5, 5);
    EXPECT_FALSE(near(inside, outside.r, outside.g, outside.b)) << "the alert is drawn over the game";
    savePNG(frame, "tweet-confirmation.png");

    platform::Button* ok = buttonTitled(alerts[0], "OK");
    ASSERT_TRUE(ok);
    clickView(ok);
    auto sent = [&] {
        for (const auto& r : twitter.requests())
            if (r.path == "statuses/update.json") return true;
        return false;
    };
    ASSERT_TRUE(framesUntil(sent));
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
    EXPECT_TRUE(GameScene::instance()) << "the game stays under it";
}

// The About screen's e-mail button presents the composer over the game; Send waits for a recipient to be
// typed, then a click on it writes the message and the About screen is shown again. Looked at as
// <PARKDASH_FRAME_DIR>/mail-composer.png.
TEST_F(ParkDashWindowTest, TheComposerLiesOverTheAboutScreenAndAClickOnSendSendsIt) {
    game::installQuibServices();
    openAbout();
    platform::Button* email = buttonTitled(AboutTamblewickController::current()->landscapeView(), "E-mail");
    ASSERT_TRUE(email);
    clickView(email);
    frames(30);
    // Held: the dismissal releases it.
    platform::Ref<platform::MailComposeViewController> composer(
        dynamic_cast<platform::MailComposeViewController*>(app->controller()->modalViewController()));
    ASSERT_TRUE(composer);
    const platform::PixelBuffer& frame = host->glWindow()->lastFrame();
    EXPECT_TRUE(near(frame.at(300, 200), 255, 255, 255)) << "the composer's white body over the game";
    savePNG(frame, "mail-composer.png");

    platform::View* send = composer->navigationBar()->rightView();
    ASSERT_TRUE(send);
    clickView(send);
    frames(30);
    EXPECT_FALSE(composer->isFinished()) << "no recipient yet";
    clickView(composer->toField());
    SDL_Event typed = event(SDL_TEXTINPUT);
    typed.text.windowID = host->glWindow()->windowID();
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "friend@example.com");
    host->handleEvent(typed);
    frames(2);
    send = composer->navigationBar()->rightView();
    ASSERT_TRUE(send);
    clickView(send);
    frames(30);
    EXPECT_FALSE(composer->writtenPath().empty()) << "sent to the outbox";
    EXPECT_EQ(composer->message().to, std::vector<std::string>{"friend@example.com"});
    EXPECT_EQ(app->controller()->modalViewController(), nullptr);
    std::vector<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "Your email was sent.");
    clickView(buttonTitled(alerts[0], "OK"));
    frames(30);
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
    EXPECT_TRUE(near(host->glWindow()->lastFrame().at(470, 160), 0x27, 0x50, 0x7a))
        << "the About screen again";
}

// "More games" opens the more-apps screen over the About screen (looked at as more-games.png); its back
// button brings the About screen back.
TEST_F(ParkDashWindowTest, MoreGamesOpensTheAppsScreenOverTheAboutScreen) {
    openAbout();
    platform::Button* more =
        buttonTitled(AboutTamblewickController::current()->landscapeView(), "More games");
    ASSERT_TRUE(more);
    clickView(more);
    frames(30);
    auto* apps = dynamic_cast<AppsViewController*>(app->controller()->modalViewController());
    ASSERT_TRUE(apps);
    savePNG(host->glWindow()->lastFrame(), "more-games.png");
    platform::AlertView::resetVisibleAlerts();
    apps->backButtonPressed(nullptr);
    frames(30);
    EXPECT_EQ(app->controller()->modalViewController(), nullptr);
    EXPECT_TRUE(near(host->glWindow()->lastFrame().at(470, 160), 0x27, 0x50, 0x7a))
        << "the About screen again";
}

// The tweet's sign-in screen and the Facebook login dialog lie over the game-over overlay and take the
// clicks: Cancel and the close box end them, and the game is drawn again. Looked at as
// <PARKDASH_FRAME_DIR>/twitter-sign-in.png and facebook-login.png when that is set.
TEST_F(ParkDashWindowTest, TheSignInScreensLieOverTheGameAndTakeTheClicks) {
    fixtures::FakeTwitter twitter;
    twitter.setConsumer("Qw7rTn2LpXa9KdVe4HsJ", "Zk3VnR8tPq2WmLx6Jd9HbYc4Fs7GaNe1Ur5Tk0Mw");
    fixtures::FakeFacebook facebook;
    facebook.setApplication("", ""); // the shipped configuration has no application key
    auto reachability = platform::make<platform::FakeReachabilitySource>();
    platform::ReachabilitySource::install(reachability);
    reachability->setAddressFlags("0.0.0.0", platform::kReachabilityFlagReachable);
    game::installQuibServices();
    TwitterSettings& settings = TwitterSettings::current();
    settings.requestTokenURL = twitter.url("oauth/request_token");
    settings.accessTokenURL = twitter.url("oauth/access_token");
    settings.authorizeURL = twitter.url("oauth/authorize");
    FBEndpoints endpoints;
    endpoints.restURL = endpoints.secureRestURL = facebook.restURL();
    endpoints.siteURL = facebook.siteURL();
    FBEndpoints::set(endpoints);
    open(1);
    toGameOver();
    const platform::PixelBuffer::RGBA game = host->glWindow()->lastFrame().at(240, 200);

    click(153, 320 - 111); // the tweet button
    platform::Ref<QJOAuthTwitterController> signIn;
    ASSERT_TRUE(framesUntil([&] {
        signIn.reset(dynamic_cast<QJOAuthTwitterController*>(app->controller()->modalViewController()));
        return signIn && !signIn->webView()->isLoading() && !signIn->webView()->text().empty();
    }));
    frames(30);
    EXPECT_FALSE(near(host->glWindow()->lastFrame().at(240, 200), game.r, game.g, game.b))
        << "the sign-in screen covers the game";
    savePNG(host->glWindow()->lastFrame(), "twitter-sign-in.png");
    platform::BarButtonItemView* cancel = nullptr;
    std::vector<platform::View*> pending{signIn->view()};
    while (!pending.empty() && !cancel) {
        platform::View* v = pending.back();
        pending.pop_back();
        cancel = dynamic_cast<platform::BarButtonItemView*>(v);
        for (const platform::Ref<platform::View>& child : v->subviews())
            pending.push_back(child.get());
    }
    ASSERT_TRUE(cancel);
    clickView(cancel);
    frames(30);
    EXPECT_EQ(app->controller()->modalViewController(), nullptr) << "Cancel ends the sign-in";
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty()) << "and the share";

    click(147, 320 - 75); // the Facebook button
    FBDialog* login = nullptr;
    ASSERT_TRUE(framesUntil([&] {
        login = nullptr;
        for (const platform::Ref<platform::View>& view : app->window()->subviews())
            if (auto* d = dynamic_cast<FBDialog*>(view.get()); d && !d->isDismissed()) login = d;
        return login && login->title() == fixtures::FakeFacebook::kLoginTitle;
    }));
    frames(30);
    savePNG(host->glWindow()->lastFrame(), "facebook-login.png");
    platform::Ref<FBDialog> held(login);
    clickView(held->closeButton());
    frames(60);
    EXPECT_TRUE(held->isDismissed()) << "the close box takes the click";
    EXPECT_TRUE(near(host->glWindow()->lastFrame().at(240, 200), game.r, game.g, game.b)) << "the game again";
}

} // namespace park_dash_window_test
