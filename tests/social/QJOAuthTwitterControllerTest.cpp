/*
 * Drives QJOAuthTwitterController, the sign-in screen, against a local fake Twitter server. The
 * fixture points TwitterSettings at the fake and builds an engine whose delegate is a Keeper.
 * openScreen() then creates the screen and waits until its authorize page has loaded. Tests fill
 * in and submit the page's form, copy text to the pasteboard or press controls, then read the
 * Outcomes lines, the engine's state and the fake's recorded requests. Others cover the PIN
 * scanner, the layout per orientation, the please-wait box, the error panel with Try Again, and
 * closing when embedded or presented modally.
 */
#include "social/QJOAuthTwitterController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/CookieStorage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "social/NSString_TwitterOAuth.h"
#include "social/SocialLoadErrorView.h"
#include "social/TwitterSettings.h"
#include "tests/support/social/FakeTwitter.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"
#include "tools/assetgen/images/Output.h"
#include "tools/assetgen/images/TwitterImages.h"

namespace qj_oauth_twitter_controller_test {

using namespace platform;

// Keeps the engine's access-token answer, as the manager does, under one account.
struct Keeper : Object, QJTwitterEngineDelegate, QJOAuthTwitterEngineDelegate {
    // The user name is ignored, so the last data stored wins.
    void storeCachedTwitterOAuthData(const std::string& data, const std::optional<std::string>&) override {
        kept = data;
    }
    // This always returns a value, possibly an empty string, never nullopt.
    std::optional<std::string> cachedTwitterOAuthDataForUsername(const std::optional<std::string>&) override {
        return kept;
    }
    std::string kept;
};

struct Outcomes : Object, QJOAuthTwitterControllerDelegate {
    void QJOAuthTwitterControllerAuthenticatedWithUsername(QJOAuthTwitterController*,
                                                           const std::optional<std::string>& name) override {
        // "(none)" marks a sign-in reported without a user name.
        lines.push_back("authenticated " + name.value_or("(none)"));
    }
    void QJOAuthTwitterControllerFailed(QJOAuthTwitterController*) override { lines.push_back("failed"); }
    void QJOAuthTwitterControllerCanceled(QJOAuthTwitterController*) override { lines.push_back("canceled"); }
    std::vector<std::string> lines;
};

class SignInScreenTest : public test::UITest {
protected:
    void SetUp() override {
        test::UITest::SetUp();
        // Notifications and cookies from earlier tests are cleared, so they cannot affect this
        // one.
        NotificationCenter::defaultCenter().reset();
        CookieStorage::purgeSharedCookieStorage();
        TwitterSettings::current().requestTokenURL = fake.url("oauth/request_token");
        TwitterSettings::current().accessTokenURL = fake.url("oauth/access_token");
        TwitterSettings::current().authorizeURL = fake.url("oauth/authorize");
        // The settings are set first, so the engine made here uses the fake's endpoints.
        engine = QJOAuthTwitterEngine::OAuthTwitterEngineWithDelegate(keeper.get());
        engine->setConsumerKey("consumer");
        engine->setConsumerSecret("consumersecret");
    }
    void TearDown() override {
        // The screen and window are released before the settings and shared stores are reset.
        controller = nullptr;
        window = nullptr;
        TwitterSettings::reset();
        CookieStorage::purgeSharedCookieStorage();
        NotificationCenter::defaultCenter().reset();
        test::UITest::TearDown();
    }

    // A controller whose authorize page has loaded.
    void openScreen(int orientation = 1) {
        controller = QJOAuthTwitterController::controllerToEnterCredentialsWithTwitterEngine(
            engine.get(), outcomes.get(), orientation);
        ASSERT_TRUE(controller);
        // Touching view() builds the screen and starts its load; the tests below read loadError()
        // right after it.
        controller->view();
        ASSERT_TRUE(waitForPage());
    }
    bool waitForPage() {
        WebView* web = controller->webView();
        // A page counts as loaded once it has stopped loading and shows some text; the wait gives
        // up after 30.
        return RunLoop::main().runUntil([&] { return !web->isLoading() && !web->text().empty(); }, 30);
    }
    bool waitForOutcome() {
        return RunLoop::main().runUntil([&] { return !outcomes->lines.empty(); }, 30);
    }
    // Signs in on the page and allows the application.
    void allow() {
        WebView* web = controller->webView();
        ASSERT_TRUE(web->setValueForField("username", "parkfan"));
        ASSERT_TRUE(web->setValueForField("password", "secret"));
        // This submits form 0 through its "allow" button, after filling in the two fields.
        ASSERT_TRUE(web->submitForm(0, "allow"));
    }
    // The presenter of the sign-in screen, in a window.
    void present() {
        window = makeView<Window>(Screen::mainScreen()->bounds());
        presenter = make<ViewController>();
        window->setRootViewController(presenter.get());
        window->makeKeyAndVisible();
        // The second argument false presents the screen without animation.
        presenter->presentModalViewController(controller.get(), false);
    }
    int requestsTo(const std::string& path, const std::string& method) {
        int n = 0;
        for (const auto& r : fake.requests())
            n += r.path == path && r.method == method;
        return n;
    }

    fixtures::TempSandbox sandbox;
    fixtures::FakeTwitter fake;
    Ref<Keeper> keeper = make<Keeper>();
    Ref<Outcomes> outcomes = make<Outcomes>();
    Ref<QJOAuthTwitterEngine> engine;
    Ref<QJOAuthTwitterController> controller;
    Ref<Window> window;
    Ref<ViewController> presenter;
};

TEST_F(SignInScreenTest, AllowingOnThePageFindsThePinAndSignsIn) {
    openScreen();
    // The authorize page holds seven digits of its own: the first load never completes sign-in.
    EXPECT_NE(controller->webView()->text().find("5550123"), std::string::npos);
    EXPECT_TRUE(outcomes->lines.empty());
    // Exactly one authorize page was fetched, carrying the request token in its query.
    EXPECT_EQ(requestsTo("oauth/authorize", "GET"), 1);
    EXPECT_EQ(fake.requests().back().query, "oauth_token=fakerequest");
    allow();
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(outcomes->lines, std::vector<std::string>{"authenticated parkfan"});
    // The PIN was read from the page shown after allowing.
    EXPECT_EQ(engine->pin(), "1234567");
    EXPECT_TRUE(engine->isAuthorized());
    // The stored answer is the fake's access-token body with the verifier appended.
    EXPECT_EQ(keeper->kept, std::string(fixtures::FakeTwitter::kAccessToken) + "&oauth_verifier=1234567");
}

TEST_F(SignInScreenTest, DenyingIsNeverLoadedAndFails) {
    openScreen();
    // Submitting through the page's cancel button fails straight away.
    ASSERT_TRUE(controller->webView()->submitForm(0, "cancel"));
    EXPECT_EQ(outcomes->lines, std::vector<std::string>{"failed"});
    // The denied form is never posted to the fake.
    EXPECT_EQ(requestsTo("oauth/authorize", "POST"), 0);
    EXPECT_FALSE(engine->isAuthorized());
}

TEST_F(SignInScreenTest, CancelInTheNavigationBarCancels) {
    openScreen();
    controller->navigationBar()->layoutIfNeeded();
    // The bar is laid out first so that its left view, the cancel control, is in place.
    auto* cancel = dynamic_cast<Control*>(controller->navigationBar()->leftView());
    ASSERT_TRUE(cancel);
    cancel->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(outcomes->lines, std::vector<std::string>{"canceled"});
    // Cancelling leaves the bar's title as it was.
    EXPECT_EQ(controller->navigationBar()->topItem()->title(), "Twitter Info");
}

TEST_F(SignInScreenTest, AFailedAccessTokenExchangeStillReportsThePinFound) {
    // With the fake's PIN changed, the access-token exchange fails: nothing is kept and the engine
    // is not authorized. Yet the delegate is still told it authenticated, with no user name.
    fake.setPin("7654321");
    openScreen();
    allow();
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(outcomes->lines, std::vector<std::string>{"authenticated (none)"});
    EXPECT_FALSE(engine->isAuthorized());
    EXPECT_EQ(keeper->kept, "");
}

TEST_F(SignInScreenTest, ASecondScreenReusesTheRequestToken) {
    openScreen();
    controller->cancel(nullptr);
    openScreen();
    // The second screen reuses the request token, so only one token request is made, yet each
    // screen fetches its own authorize page.
    EXPECT_EQ(requestsTo("oauth/request_token", "POST"), 1);
    EXPECT_EQ(requestsTo("oauth/authorize", "GET"), 2);
}

TEST_F(SignInScreenTest, APageWithoutFormsOrPinSlidesOutTheCopyPrompt) {
    // The page shown after allowing has no form and no seven-digit run, so the screen cannot find
    // a PIN.
    fake.setAuthorizedPage("<html><body><p>Access granted. Your code was sent to you.</p></body></html>");
    openScreen();
    allow();
    ASSERT_TRUE(waitForPage());
    ASSERT_TRUE(controller->webView()->text().find("Access granted") != std::string::npos);
    Toolbar* bar = controller->pinCopyPromptBar();
    // The prompt bar sits in the root view at y 44, just under a 44-point navigation bar.
    ASSERT_EQ(bar->superview(), controller->view());
    const auto& siblings = controller->view()->subviews();
    const auto index = [&](View* v) {
        return std::find(siblings.begin(), siblings.end(), v) - siblings.begin();
    };
    // A lower subview index draws first, so the bar lies behind the navigation bar.
    EXPECT_LT(index(bar), index(controller->navigationBar()));
    EXPECT_EQ(bar->frame().origin.y, 44);
    // The bar holds three items; the middle one carries the instruction.
    ASSERT_EQ(bar->items().size(), 3u);
    EXPECT_EQ(bar->items()[1]->title(), "Select and Copy the PIN");
    EXPECT_TRUE(outcomes->lines.empty());
    controller->showPinCopyPrompt();
    // Showing the prompt again does not add a second copy.
    EXPECT_EQ(std::count(siblings.begin(), siblings.end(), bar), 1);
    // Copying the code from elsewhere completes the sign-in.
    Pasteboard::generalPasteboard()->setString("1234567");
    // The change is handled at once, with no run-loop wait.
    EXPECT_EQ(outcomes->lines, std::vector<std::string>{"authenticated parkfan"});
}

TEST_F(SignInScreenTest, FindsOnlyASevenDigitRunFollowedByMore) {
    auto web = makeView<WebView>(makeRect(0, 0, 320, 416));
    struct Case {
        std::string text;
        std::optional<std::string> pin;
    } cases[] = {{"PIN 1234567 now", "1234567"},        {"code 12345678 here", std::nullopt},
                 {"12345678 then 7654321.", "7654321"}, {"123456789 only", std::nullopt},
                 {"ends with 1234567", std::nullopt},   {"", std::nullopt}};
    // A PIN is exactly seven digits with more text after it. A longer run is skipped and the
    // search goes on ("12345678 then 7654321." gives 7654321). Seven digits at the very end are
    // not taken.
    for (const auto& c : cases) {
        web->showPage(Bytes(c.text.begin(), c.text.end()), "http://127.0.0.1/pin");
        EXPECT_EQ(QJOAuthTwitterController::locateAuthPinInWebView(web.get()), c.pin) << c.text;
    }
}

TEST_F(SignInScreenTest, OnlySevenCopiedDigitsCompleteSignIn) {
    openScreen();
    struct Case {
        std::string copied;
        bool completes;
    } cases[] = {{"123456", false}, {"123a567", false}, {"12345678", false}, {"1234567", true}};
    // Each copied text is checked at once. The six-digit, non-digit and eight-digit texts add no
    // line; only "1234567" adds the single line.
    for (const auto& c : cases) {
        Pasteboard::generalPasteboard()->setString(c.copied);
        EXPECT_EQ(outcomes->lines.size(), c.completes ? 1u : 0u) << c.copied;
    }
    EXPECT_TRUE(engine->isAuthorized());
    struct Numeric {
        std::string text;
        bool numeric;
    } numerics[] = {{"", true}, {"0123456789", true}, {"12 3", false}, {"١٢٣", false}};
    // oauthtwitter_isNumeric accepts empty text and ASCII digits only; a space or Arabic-Indic
    // digits fail.
    for (const auto& n : numerics)
        EXPECT_EQ(oauthtwitter_isNumeric(n.text), n.numeric) << n.text;
}

TEST_F(SignInScreenTest, AnEmbeddedScreenClosesAtOnceInEveryOutcome) {
    for (const std::string outcome : {"allow", "deny", "cancel"}) {
        // The access token is cleared each round so every screen starts a fresh sign-in.
        engine->clearAccessToken();
        openScreen();
        auto host = makeView<View>(makeRect(0, 0, 320, 460));
        host->addSubview(controller->view());
        // This tag marks the screen as embedded, so closing it removes its view from the host. The
        // check below runs without turning the run loop.
        controller->view()->setTag(QJOAuthTwitterController::kEmbeddedTag);
        if (outcome == "allow") {
            allow();
            ASSERT_TRUE(waitForOutcome());
        } else if (outcome == "deny") {
            controller->webView()->submitForm(0, "cancel");
        } else {
            controller->cancel(nullptr);
        }
        EXPECT_FALSE(controller->view()->superview()) << outcome;
        // Done: a PIN copied afterwards changes nothing.
        Pasteboard::generalPasteboard()->setString("1234567");
        EXPECT_EQ(outcomes->lines.size(), 1u) << outcome;
        outcomes->lines.clear();
    }
}

TEST_F(SignInScreenTest, AModalScreenIsDismissedAfterItsDelay) {
    // Allowing and denying wait 1.0 before the modal screen is dismissed; cancelling dismisses it
    // with no wait.
    struct Case {
        std::string outcome;
        double delay;
    } cases[] = {{"allow", 1.0}, {"deny", 1.0}, {"cancel", 0.0}};
    for (const auto& c : cases) {
        outcomes->lines.clear();
        openScreen();
        present();
        ASSERT_EQ(presenter->modalViewController(), controller.get());
        if (c.outcome == "allow") {
            allow();
            ASSERT_TRUE(waitForOutcome());
        } else if (c.outcome == "deny") {
            controller->webView()->submitForm(0, "cancel");
        } else {
            controller->cancel(nullptr);
        }
        EXPECT_EQ(outcomes->lines.size(), 1u) << c.outcome;
        // One turn lets the screen schedule its dismissal.
        RunLoop::main().runOnce();
        if (c.delay > 0) {
            // Just short of the delay, the screen is still presented.
            clock.advance(c.delay - 0.01);
            RunLoop::main().runOnce();
            EXPECT_EQ(presenter->modalViewController(), controller.get()) << c.outcome;
        }
        // Reaching the delay dismisses it. After the transition duration, its view has also left
        // the window.
        clock.advance(0.01);
        RunLoop::main().runOnce();
        EXPECT_EQ(presenter->modalViewController(), nullptr) << c.outcome;
        clock.advance(ViewController::kTransitionDuration);
        RunLoop::main().runOnce();
        EXPECT_FALSE(controller->view()->window()) << c.outcome;
        engine->clearAccessToken();
    }
}

TEST_F(SignInScreenTest, LaysOutEachOrientationAndRendersIt) {
    assetgen::Output out(sandbox.bundle());
    // Twitter images are written into the sandbox bundle, and the main bundle is purged so they
    // are read from there.
    assetgen::writeTwitterImages(out);
    ASSERT_TRUE(out.ok());
    Bundle::purgeMain();
    struct Case {
        int orientation;
        Rect root, web, bar;
        bool background;
        const char* name;
    } cases[] = {{1, makeRect(0, 0, 320, 416), makeRect(0, 44, 320, 416), makeRect(0, 0, 320, 44), true,
                  "twitter_signin_portrait"},
                 {3, makeRect(0, 0, 480, 288), makeRect(0, 32, 480, 288), makeRect(0, 0, 480, 32), false,
                  "twitter_signin_landscape"}};
    for (const auto& c : cases) {
        engine->clearAccessToken();
        openScreen(c.orientation);
        EXPECT_EQ(controller->view()->frame(), c.root) << c.name;
        EXPECT_EQ(controller->webView()->frame(), c.web) << c.name;
        EXPECT_EQ(controller->navigationBar()->frame(), c.bar) << c.name;
        EXPECT_EQ(controller->backgroundView()->superview() != nullptr, c.background) << c.name;
        ASSERT_TRUE(controller->backgroundView()->image()) << c.name;
        View* blocker = controller->blockerView();
        // The please-wait box is centred in the root view: (160, 208) in portrait and (240, 144)
        // in landscape.
        EXPECT_EQ(blocker->center(), makePoint(c.root.size.width / 2, c.root.size.height / 2)) << c.name;
        // Loaded: the box is hidden and the page shows, scrolled past its header on the next turn.
        EXPECT_EQ(blocker->alpha(), 0) << c.name;
        EXPECT_EQ(controller->webView()->alpha(), 1) << c.name;
        RunLoop::main().runOnce();
        Ref<Image> frame = Renderer::renderView(controller->view());
        ASSERT_TRUE(frame);
        fixtures::saveRender(frame.get(), c.name);
        // The navigation bar across the top is drawn, not the page's white.
        EXPECT_FALSE(fixtures::near(fixtures::pixelAt(frame.get(), 5, 5), {255, 255, 255, 255}, 10))
            << c.name;
    }
}

TEST_F(SignInScreenTest, APageThatFailsToLoadHidesThePleaseWaitBox) {
    openScreen();
    fixtures::ClosedPort closed;
    View* blocker = controller->blockerView();
    WebView* web = controller->webView();
    // Loading from a closed port forces a failed load.
    web->loadRequest(URLRequest::make("http://127.0.0.1:" + std::to_string(closed.port()) + "/next").get());
    // The please-wait box shows as soon as the load starts.
    EXPECT_EQ(blocker->alpha(), 1);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !web->isLoading(); }, 30));
    // After the failure the box hides again, the page returns to full opacity and no outcome is
    // reported.
    EXPECT_EQ(blocker->alpha(), 0);
    EXPECT_EQ(web->alpha(), 1);
    EXPECT_TRUE(outcomes->lines.empty());
    // In place of the page, why it is missing.
    ASSERT_TRUE(controller->loadError());
    EXPECT_FALSE(controller->errorView()->isHidden());
    EXPECT_EQ(controller->errorView()->headline(), "Twitter could not be reached.");
}

// A token answer the engine refuses is explained as well as an unreachable service.
TEST_F(SignInScreenTest, ARefusedTokenAnswerIsExplained) {
    struct Case {
        int status;
        const char* body;
    } cases[] = {{401, "Invalid consumer"}, {200, "oauth_token=only-half"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The two cases are a refused status and a 200 answer that lacks the token secret.
        fake.answer("oauth/request_token", c.status, c.body);
        // A new engine each round means no request token is left over to reuse, as a second screen
        // would otherwise do.
        engine = QJOAuthTwitterEngine::OAuthTwitterEngineWithDelegate(keeper.get());
        engine->setConsumerKey("consumer");
        engine->setConsumerSecret("consumersecret");
        controller = QJOAuthTwitterController::controllerToEnterCredentialsWithTwitterEngine(engine.get(),
                                                                                             outcomes.get());
        ASSERT_TRUE(controller);
        controller->view();
        // The refusal is known as soon as the view is built, with no run-loop wait.
        ASSERT_TRUE(controller->loadError());
        EXPECT_FALSE(controller->errorView()->isHidden());
        EXPECT_EQ(controller->errorView()->reason(),
                  "Twitter did not accept the sign-in request. Please check your connection and try again.");
        EXPECT_TRUE(outcomes->lines.empty());
    }
}

// No request token, no page: the screen says why and offers Try Again, which asks for the token again and
// loads the authorize page once the service answers; the sign-in then goes on as usual.
TEST_F(SignInScreenTest, WithoutARequestTokenTheScreenSaysWhyAndTryAgainSignsIn) {
    assetgen::Output out(sandbox.bundle());
    assetgen::writeTwitterImages(out);
    Bundle::purgeMain();
    // An .invalid host never resolves, so the request token cannot be fetched.
    engine->setRequestTokenURL("https://api.twitter.invalid/oauth/request_token");
    controller =
        QJOAuthTwitterController::controllerToEnterCredentialsWithTwitterEngine(engine.get(), outcomes.get());
    ASSERT_TRUE(controller);
    controller->view();
    EXPECT_EQ(controller->webView()->text(), "");
    ASSERT_TRUE(controller->loadError());
    SocialLoadErrorView* panel = controller->errorView();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isHidden());
    // The error panel takes the web view's place, with the same frame.
    EXPECT_EQ(panel->frame(), controller->webView()->frame());
    EXPECT_EQ(panel->headline(), "Twitter could not be reached.");
    EXPECT_EQ(panel->reason(), "A server with the specified hostname could not be found. Please check your "
                               "connection and try again.");
    Ref<Image> frame = Renderer::renderView(controller->view());
    ASSERT_TRUE(frame);
    fixtures::saveRender(frame.get(), "twitter_signin_unreachable");
    // At (5, 60), just below a 44-point bar, the panel draws white.
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(frame.get(), 5, 60), {255, 255, 255, 255}, 4));
    // The Try Again button lies wholly inside the panel, vertically.
    const Rect button = panel->convertRectToView(panel->tryAgainButton()->frame(), controller->view());
    EXPECT_GT(button.origin.y, panel->frame().origin.y);
    EXPECT_LT(button.origin.y + button.size.height, panel->frame().origin.y + panel->frame().size.height);

    // A second press while still unreachable asks again and still says why.
    panel->tryAgainButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_TRUE(controller->loadError());
    // The URL still points at the unreachable host, so no token request reaches the fake.
    EXPECT_EQ(requestsTo("oauth/request_token", "POST"), 0);

    // The URL is pointed back at the fake, so the next press can succeed.
    engine->setRequestTokenURL(fake.url("oauth/request_token"));
    panel->tryAgainButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    // The error clears and the panel hides at the press, before the page arrives.
    EXPECT_EQ(controller->loadError(), nullptr);
    EXPECT_TRUE(panel->isHidden());
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(requestsTo("oauth/request_token", "POST"), 1);
    allow();
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(outcomes->lines, std::vector<std::string>{"authenticated parkfan"});
}

TEST_F(SignInScreenTest, ThePleaseWaitBoxShowsWhileAPageLoads) {
    assetgen::Output out(sandbox.bundle());
    assetgen::writeTwitterImages(out);
    openScreen();
    View* blocker = controller->blockerView();
    allow();
    // Right after the form is submitted, the box shows and the page is dimmed to 0.1.
    EXPECT_EQ(blocker->alpha(), 1);
    EXPECT_FLOAT_EQ(controller->webView()->alpha(), 0.1f);
    Ref<Image> frame = Renderer::renderView(controller->view());
    fixtures::saveRender(frame.get(), "twitter_signin_loading");
    // The dark box in the middle, over the backdrop.
    const fixtures::Rgba8 middle = fixtures::pixelAt(frame.get(), 160, 208 + 25);
    EXPECT_LT(middle.r + middle.g + middle.b, 3 * 90);
    // Turned, the screen is resized by its host; the box is centred again once the turn is done.
    controller->view()->setFrame(makeRect(0, 0, 480, 300));
    controller->rotateToInterfaceOrientation(InterfaceOrientation::LandscapeRight);
    // Landscape right is reported as orientation 3.
    EXPECT_EQ(controller->orientation(), 3);
    // (240, 150) is the centre of the new 480 × 300 frame.
    EXPECT_EQ(blocker->center(), makePoint(240, 150));
    // The sign-in that was started is let run to its end before the test finishes.
    ASSERT_TRUE(waitForOutcome());
}

} // namespace qj_oauth_twitter_controller_test
