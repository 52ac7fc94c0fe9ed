/*
 * Tests for FBDialog and its login, permission, stream and fan subclasses, run against a fake
 * site. The fake site serves pages, records requests and answers API calls. A recording delegate
 * collects each outcome as "succeed", "cancel" or "fail <code>", and a session listener records
 * logins. A controllable clock drives the bounce and fade animations. Together the tests cover how
 * navigations are handled, how page URLs are built, how a sign-in token becomes a saved session,
 * how load errors are shown, the layout in each orientation and with the keyboard, the animations,
 * and the rendered pixels.
 */
#include "social/FBDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieStorage.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "social/FBEndpoints.h"
#include "social/FBFanDialog.h"
#include "social/FBLoginDialog.h"
#include "social/FBPermissionDialog.h"
#include "social/FBStreamDialog.h"
#include "social/SocialLoadErrorView.h"
#include "tests/social/FBDialogTesting.h"
#include "tests/support/RenderFixtures.h"

namespace fb_dialog_test {

using fixtures::FakeFacebook;
using platform::make;
using platform::Ref;
using platform::Value;

// The unqualified names used below come from test::FBDialogFixture: session, recorder, listener,
// fake, clock, window, waitFor, waitForTitle, showLogin, advanceAndRun and dismissAll.
class FBDialogTest : public test::FBDialogFixture {};

platform::AffineTransform scale(float s) {
    return platform::affineTransformMakeScale(s, s);
}

// Only the linear part a, b, c, d is compared, within 1e-4, so translation is ignored. Float
// rotations do not give exact zeros: cos(pi/2) comes out near -4.4e-8, so an exact comparison
// would fail.
bool near(const platform::AffineTransform& a, const platform::AffineTransform& b) {
    return std::fabs(a.a - b.a) < 1e-4 && std::fabs(a.b - b.b) < 1e-4 && std::fabs(a.c - b.c) < 1e-4 &&
           std::fabs(a.d - b.d) < 1e-4;
}

TEST_F(FBDialogTest, FbconnectURLsEndTheDialogAndAreNeverLoaded) {
    struct Case {
        const char* url;
        const char* outcome;
    };
    // The scheme is matched without regard to case. Only the opaque form fbconnect:cancel counts
    // as a cancel. The //cancel form, and any other fbconnect URL including one with a query, ends
    // as a success.
    const Case cases[] = {
        {"fbconnect:cancel", "cancel"},     {"FBConnect:cancel", "cancel"},
        {"fbconnect://success", "succeed"}, {"fbconnect:success", "succeed"},
        {"fbconnect://cancel", "succeed"},  {"fbconnect:anything?x=1", "succeed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Ref<FBDialog> dialog = make<FBDialog>();
        ASSERT_TRUE(dialog->initWithSession(session.get()));
        // Events are cleared before the delegate is attached, so only this case's outcome is
        // counted.
        recorder->events.clear();
        dialog->setDelegate(recorder.get());
        // Both a clicked link and another navigation type are refused, so the web view never loads
        // an fbconnect URL.
        for (int type : {platform::WebViewNavigationTypeLinkClicked, platform::WebViewNavigationTypeOther})
            EXPECT_FALSE(dialog->webViewShouldStartLoadWithRequest(
                dialog->webView(), platform::URLRequest::make(c.url).get(), type));
        // The second navigation finds the dialog ended: one outcome only.
        EXPECT_EQ(recorder->events, (std::vector<std::string>{c.outcome}));
        EXPECT_TRUE(dialog->isDismissed());
    }
}

TEST_F(FBDialogTest, AClickedLinkOpensOutsideWhileTheDialogsOwnLoadsAndRedirectsStay) {
    Ref<FBFanDialog> dialog = make<FBFanDialog>();
    ASSERT_TRUE(dialog->initWithFanId("42"));
    dialog->setDelegate(recorder.get());
    dialog->show();
    ASSERT_TRUE(waitForTitle(dialog.get(), FakeFacebook::kFanTitle));
    const std::string loading = *dialog->loadingURL();
    EXPECT_EQ(loading, fake.siteURL() + "connect/connect.php?id=42");

    // A real click on the page's help link.
    ASSERT_TRUE(dialog->webView()->clickLink("Help"));
    // The click goes to the application's URL opener rather than into the web view, which is why
    // no load starts.
    EXPECT_EQ(platform::Application::sharedApplication()->openedURLs(),
              (std::vector<std::string>{fake.siteURL() + "help.php"}));
    EXPECT_FALSE(dialog->webView()->isLoading());

    struct Case {
        std::string url;
        int type;
        bool refuse, loads, opens;
    };
    const std::string other = "http://elsewhere.test/page";
    // The dialog's own loading URL is loaded even when clicked. Non-click navigations to other
    // sites load, which covers redirects and form posts. A clicked link to another site is opened
    // outside. When the delegate refuses external opening, the link is neither opened nor loaded.
    const Case cases[] = {
        {loading, platform::WebViewNavigationTypeLinkClicked, false, true, false},
        {other, platform::WebViewNavigationTypeOther, false, true, false},
        {other, platform::WebViewNavigationTypeFormSubmitted, false, true, false},
        {other, platform::WebViewNavigationTypeLinkClicked, false, false, true},
        {other, platform::WebViewNavigationTypeLinkClicked, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " " + std::to_string(c.type) + (c.refuse ? " refused" : ""));
        // The opener's count before each case is kept, so each case is checked by the difference,
        // not by the total.
        const size_t opened = platform::Application::sharedApplication()->openedURLs().size();
        recorder->refuseExternal = c.refuse;
        EXPECT_EQ(dialog->webViewShouldStartLoadWithRequest(dialog->webView(),
                                                            platform::URLRequest::make(c.url).get(), c.type),
                  c.loads);
        EXPECT_EQ(platform::Application::sharedApplication()->openedURLs().size() - opened,
                  c.opens ? 1u : 0u);
    }
    // None of these navigations ends the dialog.
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(FBDialogTest, PagesCarryTheirParametersAndTitles) {
    // The session is begun with a key and secret before the dialogs are built, so each page
    // request runs against a connected session.
    session->begin(1001, "fakesessionkey", std::string("fakesessionsecret"), std::nullopt);
    Ref<FBPermissionDialog> permission = make<FBPermissionDialog>();
    ASSERT_TRUE(permission->init());
    permission->setPermission("publish_stream");
    Ref<FBStreamDialog> stream = make<FBStreamDialog>();
    ASSERT_TRUE(stream->initWithSession(session.get()));
    stream->setAttachment("{\"name\":\"Park Dash\"}");
    stream->setUserMessagePrompt("Say something");
    Ref<FBLoginDialog> login = make<FBLoginDialog>();
    ASSERT_TRUE(login->initWithSession(session.get()));

    struct Case {
        FBDialog* dialog;
        const char* title;
        const char* method;
    };
    const Case cases[] = {
        {login.get(), FakeFacebook::kLoginTitle, "GET"},
        {permission.get(), FakeFacebook::kPermissionTitle, "GET"},
        {stream.get(), FakeFacebook::kStreamTitle, "POST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Until its page has loaded, each dialog shows the default title; afterwards it shows the
        // page's title.
        EXPECT_EQ(c.dialog->title(), FBDialog::kDefaultTitle);
        c.dialog->show();
        ASSERT_TRUE(waitForTitle(c.dialog, c.title));
        // The stream page is posted while the login and permission pages use GET, so the last
        // recorded request's method tells them apart.
        EXPECT_EQ(fake.pageRequests().back().method, c.method);
        // The spinner is hidden once the page has finished loading.
        EXPECT_TRUE(c.dialog->spinner()->isHidden());
    }
    EXPECT_EQ(fake.problems(), std::vector<std::string>{});
    // The site's cookie check finds its cookie.
    bool testCookie = false;
    for (auto& cookie : platform::CookieStorage::sharedCookieStorage()->cookies())
        testCookie = testCookie || (cookie->name() == "test_cookie" && cookie->value() == "1");
    EXPECT_TRUE(testCookie);
}

TEST_F(FBDialogTest, AMissingPageParameterDropsOnlyItsOwnPair) {
    using P = FBDialog::Params;
    struct Case {
        P params;
        std::string expected;
    };
    // An empty map gives no '?' at all. A nullopt value removes only its own pair, and a map with
    // nothing left also gives no '?'. Values are percent-escaped, so space becomes %20, & becomes
    // %26 and : becomes %3A.
    const Case cases[] = {
        {{}, "http://h/p"},
        {{{"a", "1"}, {"b", std::nullopt}, {"c", "x y&z"}}, "http://h/p?a=1&c=x%20y%26z"},
        {{{"next", "fbconnect:success"}}, "http://h/p?next=fbconnect%3Asuccess"},
        {{{"only", std::nullopt}}, "http://h/p"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FBDialog::generateURL("http://h/p", c.params), c.expected);

    // A permission page on a session without a key still carries the permission and both ends.
    Ref<FBPermissionDialog> permission = make<FBPermissionDialog>();
    ASSERT_TRUE(permission->initWithSession(session.get()));
    permission->setPermission("email");
    permission->load();
    // api_key is the session's KEY. next and cancel carry the escaped fbconnect:success and
    // fbconnect:cancel URLs, which the navigation rules above turn into outcomes.
    EXPECT_EQ(*permission->loadingURL(),
              fake.siteURL() + "connect/prompt_permission.php?display=touch&api_key=KEY&"
                               "ext_perm=email&next=fbconnect%3Asuccess&cancel=fbconnect%3Acancel");
}

TEST_F(FBDialogTest, LoginEndToEndBeginsAndSavesTheSessionAndTellsItsDelegates) {
    // Logs are captured from the start, so the secret check below covers the whole sign-in.
    platform::LogCapture logs;
    Ref<FBLoginDialog> dialog = showLogin();
    ASSERT_TRUE(dialog->webView()->submitForm(0, "allow"));
    // The exchange of token for session runs asynchronously, so the test waits for the delegate's
    // first event.
    ASSERT_TRUE(waitFor([&] { return !recorder->events.empty(); }));

    EXPECT_EQ(recorder->events, (std::vector<std::string>{"succeed"}));
    EXPECT_EQ(listener->events, (std::vector<std::string>{"login 1001"}));
    EXPECT_EQ(session->uid(), 1001u);
    EXPECT_EQ(session->sessionKey(), "fakesessionkey");
    EXPECT_EQ(session->sessionSecret(), "fakesessionsecret");
    // The fake's session has no expiry, so none is stored, and the saved FBSessionExpires key is
    // null rather than zero.
    EXPECT_FALSE(session->expirationDate());
    auto& defaults = *platform::UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.integerForKey("FBUserId"), 1001);
    EXPECT_EQ(defaults.stringForKey("FBSessionKey"), "fakesessionkey");
    EXPECT_EQ(defaults.stringForKey("FBSessionSecret"), "fakesessionsecret");
    EXPECT_TRUE(defaults.objectForKey("FBSessionExpires").isNull());

    // Exactly one API call is made. It carries the page's auth token and a valid signature. It
    // does not ask for generate_session_secret, because this session already holds the application
    // secret.
    auto calls = fake.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "facebook.auth.getSession");
    EXPECT_EQ(calls[0].params["auth_token"], FakeFacebook::kAuthToken);
    EXPECT_TRUE(calls[0].signatureValid);
    EXPECT_EQ(calls[0].params.count("generate_session_secret"), 0u);
    EXPECT_EQ(fake.problems(), std::vector<std::string>{});
    // None of the key, the secret or the auth token may appear in any log line.
    for (const char* secret : {"fakesessionkey", "fakesessionsecret", FakeFacebook::kAuthToken})
        EXPECT_FALSE(logs.contains(secret)) << secret << " in a log line";

    // Faded out over 0.3 s, then gone from the window.
    EXPECT_EQ(dialog->alpha(), 0);
    clock.advance(0.29);
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(dialog->superview(), window.get());
    clock.advance(0.01);
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(dialog->superview(), nullptr);
}

TEST_F(FBDialogTest, ASessionProxyAndAMissingSecretChangeHowTheTokenIsExchanged) {
    // A proxied session without an application secret makes no signed API call. It exchanges the
    // token through a request to the proxy that also asks for a session secret.
    session = FBSession::sessionForApplicationGetSessionProxy("KEY", fake.proxyURL(), listener.get());
    Ref<FBLoginDialog> dialog = showLogin();
    ASSERT_TRUE(dialog->webView()->submitForm(0, "allow"));
    ASSERT_TRUE(waitFor([&] { return !recorder->events.empty(); }));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"succeed"}));
    EXPECT_TRUE(session->isConnected());
    EXPECT_TRUE(fake.calls().empty());
    std::string proxyTarget;
    // The last proxy request seen is kept, so a retried exchange would be checked by its final
    // path.
    for (auto& request : fake.server().requests())
        if (request.path.rfind("/session_proxy", 0) == 0) proxyTarget = request.path;
    EXPECT_EQ(proxyTarget, "/session_proxy?auth_token=faketoken123&generate_session_secret=1");
}

TEST_F(FBDialogTest, TheSignInAnswerDecidesTheSessionOrEndsTheDialogWithAnError) {
    struct Case {
        const char* answer;
        bool connected;
        std::optional<double> expires;
    };
    // An expires of 0 means no expiry, and any other value is stored as given. A zero uid, an
    // absent session_key, a non-numeric uid, a uid of 2^63 (one past the largest int64) and an
    // answer without a session all leave the session unconnected.
    const Case cases[] = {
        {"<r><session_key>SK</session_key><uid>7</uid><expires>0</expires><secret>S</secret></r>", true,
         std::nullopt},
        {"<r><session_key>SK</session_key><uid>7</uid><expires>1767229230</expires></r>", true, 1767229230.0},
        {"<r><session_key>SK</session_key><uid>0</uid><expires>0</expires></r>", false, std::nullopt},
        {"<r><uid>7</uid><expires>0</expires></r>", false, std::nullopt},
        {"<r><session_key>SK</session_key><uid>x7</uid></r>", false, std::nullopt},
        {"<r><session_key>SK</session_key><uid>9223372036854775808</uid></r>", false, std::nullopt},
        {"<token>abc</token>", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The saved user id is removed so that a session restored from an earlier case cannot
        // count as connected.
        platform::UserDefaults::standardUserDefaults()->removeObjectForKey("FBUserId");
        // A new session is built for each case, so only this answer decides the result.
        session = FBSession::sessionForApplication("KEY", "APPSECRET", listener.get());
        listener->events.clear();
        recorder->events.clear();
        fake.answer("facebook.auth.getSession", c.answer);
        clock.advance(2);
        Ref<FBLoginDialog> dialog = showLogin();
        ASSERT_TRUE(dialog->webView()->submitForm(0, "allow"));
        ASSERT_TRUE(waitFor([&] { return !recorder->events.empty(); }));
        EXPECT_EQ(session->isConnected(), c.connected);
        if (c.connected) {
            EXPECT_EQ(recorder->events, (std::vector<std::string>{"succeed"}));
            EXPECT_EQ(listener->events, (std::vector<std::string>{"login 7"}));
            ASSERT_EQ(session->expirationDate().has_value(), c.expires.has_value());
            // Whole seconds survive: the expiry is read as a double.
            if (c.expires) {
                EXPECT_EQ(session->expirationDate()->unixSeconds, *c.expires);
            }
        } else {
            // A rejected answer ends the dialog as a failure with code 0, and the listener hears
            // "not" instead of a login.
            EXPECT_EQ(recorder->events, (std::vector<std::string>{"fail 0"}));
            EXPECT_EQ(listener->events, (std::vector<std::string>{"not"}));
        }
        // Each case's dialog is dismissed, so the next showLogin starts alone in the window.
        dismissAll();
    }
}

TEST_F(FBDialogTest, CancelAndAFailedExchangeEndTheDialogWithoutASession) {
    struct Case {
        const char* button;
        bool failExchange;
        std::vector<std::string> outcome;
    };
    // The cancel button reports cancel. A failed exchange passes the API's error code 100 to the
    // delegate and its message as the error's description.
    const Case cases[] = {
        {"cancel", false, {"cancel"}},
        {"allow", true, {"fail 100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        listener->events.clear();
        recorder->events.clear();
        if (c.failExchange) fake.fail("facebook.auth.getSession", 100, "Invalid parameter");
        clock.advance(2);
        Ref<FBLoginDialog> dialog = showLogin();
        ASSERT_TRUE(dialog->webView()->submitForm(0, c.button));
        ASSERT_TRUE(waitFor([&] { return !recorder->events.empty(); }));
        EXPECT_EQ(recorder->events, c.outcome);
        EXPECT_EQ(listener->events, (std::vector<std::string>{"not"}));
        EXPECT_FALSE(session->isConnected());
        if (c.failExchange) {
            EXPECT_EQ(recorder->error->localizedDescription(), "Invalid parameter");
        }
        dismissAll();
    }
}

TEST_F(FBDialogTest, ASuccessWithoutATokenLogsAndLeavesTheDialogOpen) {
    // The page's end URL is a success with no auth token, so there is nothing to exchange.
    fake.setPageEnd("login", "fbconnect://success?user=1");
    Ref<FBLoginDialog> dialog = showLogin();
    platform::LogCapture log;
    ASSERT_TRUE(dialog->webView()->submitForm(0, "allow"));
    ASSERT_TRUE(waitFor([&] { return log.contains("without a sign-in token"); }));
    // The clock is run on for a second so that any delayed outcome would have shown up before the
    // checks.
    advanceAndRun(1);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_FALSE(dialog->isDismissed());
    EXPECT_EQ(dialog->superview(), window.get());
    EXPECT_TRUE(fake.calls().empty());
}

TEST_F(FBDialogTest, OfflineAccessMovesToTheLoginPageAfterTenMilliseconds) {
    // The session begins with an expiry, and the fake is told which key to expect and which
    // session to hand out next, so the login that follows can be seen to replace the old session.
    session->begin(1001, "fakesessionkey", std::string("fakesessionsecret"), platform::Date{2e9});
    fake.setExpectedSessionKey("fakesessionkey");
    fake.setSession(1001, "newkey", "newsecret", "0");
    Ref<FBPermissionDialog> dialog = make<FBPermissionDialog>();
    ASSERT_TRUE(dialog->init());
    dialog->setDelegate(recorder.get());
    dialog->setPermission("offline_access");
    dialog->show();
    ASSERT_TRUE(waitForTitle(dialog.get(), FakeFacebook::kPermissionTitle));
    ASSERT_TRUE(dialog->webView()->submitForm(0, "allow"));
    // The count of page requests is kept so the 9 ms check can show that no new page has been
    // asked for yet.
    const size_t pages = fake.pageRequests().size();
    // The move to the login page is scheduled only after the end page has finished loading, so the
    // test waits for that before it starts the clock.
    ASSERT_TRUE(waitFor([&] {
        return fake.server().requests().back().path.rfind("/fake/end", 0) == 0 &&
               !dialog->webView()->isLoading();
    }));
    // At 9 ms no new page has been requested; at 10 ms the login page is requested.
    clock.advance(0.009);
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(fake.pageRequests().size(), pages);
    clock.advance(0.001);
    platform::RunLoop::main().runOnce();
    ASSERT_TRUE(waitForTitle(dialog.get(), FakeFacebook::kLoginTitle));
    EXPECT_EQ(fake.pageRequests().back().path.rfind("/login.php?", 0), 0u);

    ASSERT_TRUE(dialog->webView()->submitForm(0, "allow"));
    ASSERT_TRUE(waitFor([&] { return !recorder->events.empty(); }));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"succeed"}));
    // The login replaces the old key. The new expiry is "0", so the session no longer has an
    // expiry date.
    EXPECT_EQ(session->sessionKey(), "newkey");
    EXPECT_FALSE(session->expirationDate());
}

TEST_F(FBDialogTest, AnyOtherPermissionSucceedsWithoutTouchingTheSession) {
    session->begin(1001, "fakesessionkey", std::string("fakesessionsecret"), std::nullopt);
    Ref<FBPermissionDialog> dialog = make<FBPermissionDialog>();
    ASSERT_TRUE(dialog->init());
    dialog->setDelegate(recorder.get());
    dialog->setPermission("publish_stream");
    dialog->show();
    ASSERT_TRUE(waitForTitle(dialog.get(), FakeFacebook::kPermissionTitle));
    ASSERT_TRUE(dialog->webView()->submitForm(0, "allow"));
    ASSERT_TRUE(waitFor([&] { return !recorder->events.empty(); }));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"succeed"}));
    EXPECT_EQ(session->sessionKey(), "fakesessionkey");
    // Permissions other than offline_access make no API call and raise no listener event.
    EXPECT_TRUE(fake.calls().empty());
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(FBDialogTest, AnInterruptedLoadIsIgnoredAndAnyOtherFailureShowsWhyUntilTheDialogIsClosed) {
    struct Case {
        const char* domain;
        int code;
        bool shown;
    };
    // A WebKit interrupted frame load, such as a page replaced by a navigation, is ignored. Any
    // other WebKit code and any URL error shows the error view.
    const Case cases[] = {
        {platform::kWebKitErrorDomain, platform::kWebKitErrorFrameLoadInterrupted, false},
        {platform::kWebKitErrorDomain, 101, true},
        {platform::kURLErrorDomain, platform::kURLErrorCannotFindHost, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.domain) + " " + std::to_string(c.code));
        Ref<FBDialog> dialog = make<FBDialog>();
        ASSERT_TRUE(dialog->initWithSession(session.get()));
        recorder->events.clear();
        dialog->setDelegate(recorder.get());
        dialog->webViewDidFailLoadWithError(
            dialog->webView(), platform::Error::make(c.domain, c.code, "The page is gone").get());
        // The error does not end the dialog at once, so its message stays on screen until the
        // player closes the dialog.
        EXPECT_FALSE(dialog->isDismissed()) << "the player reads why first";
        EXPECT_TRUE(recorder->events.empty());
        EXPECT_EQ(dialog->errorView() && !dialog->errorView()->isHidden(), c.shown);
        if (c.shown) {
            EXPECT_EQ(dialog->errorView()->headline(), "Facebook could not be reached.");
            // The reason is the error's description with a full stop added, followed by the fixed
            // advice.
            EXPECT_EQ(dialog->errorView()->reason(),
                      "The page is gone. Please check your connection and try again.");
        }
        dialog->closeButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        // The close button reports the shown error's code as a failure, or a cancel when no error
        // was shown.
        EXPECT_EQ(recorder->events, c.shown ? std::vector<std::string>{"fail " + std::to_string(c.code)}
                                            : std::vector<std::string>{"cancel"});
        EXPECT_TRUE(dialog->isDismissed());
    }
}

// With the site unreachable the login dialog says so where its page would be; Try Again, once the site
// answers, loads the page and the sign-in goes on to its end.
TEST_F(FBDialogTest, AnUnreachableLoginPageShowsWhyAndTryAgainSignsIn) {
    // The current endpoints are saved and then reset, which leaves the site unreachable; they are
    // restored before Try Again.
    FBEndpoints endpoints = FBEndpoints::current();
    FBEndpoints::reset();
    Ref<FBLoginDialog> dialog = make<FBLoginDialog>();
    ASSERT_TRUE(dialog->initWithSession(session.get()));
    dialog->setDelegate(recorder.get());
    dialog->show();
    ASSERT_TRUE(waitFor([&] { return dialog->loadError() != nullptr; }));
    // The error arrives during the bounce, so the clock is run past it before the dialog is
    // checked.
    advanceAndRun(1); // the bounce is over
    EXPECT_FALSE(dialog->isDismissed());
    EXPECT_EQ(dialog->superview(), window.get());
    ASSERT_TRUE(dialog->errorView());
    EXPECT_FALSE(dialog->errorView()->isHidden());
    EXPECT_EQ(dialog->errorView()->headline(), "Facebook could not be reached.");
    EXPECT_EQ(dialog->errorView()->reason(),
              "A server with the specified hostname could not be found. Please "
              "check your connection and try again.");
    EXPECT_TRUE(dialog->spinner()->isHidden());
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(listener->events.empty());

    Ref<platform::Image> frame = platform::Renderer::renderView(window.get());
    ASSERT_TRUE(frame);
    fixtures::saveRender(frame.get(), "facebook-login-unreachable");
    // The message lies on white where the page would be, framed by the dialog's blue title bar.
    const platform::Rect web = dialog->convertRectToView(dialog->webView()->frame(), window.get());
    // The pixel 3 points inside the web view's frame, converted to window coordinates, must be
    // white.
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(frame.get(), int(web.origin.x) + 3, int(web.origin.y) + 3),
                               {255, 255, 255, 255}, 4));
    const platform::Rect headline =
        dialog->errorView()->convertRectToView(dialog->errorView()->subviews()[0]->frame(), window.get());
    // The headline counts as drawn if any pixel in its frame has red below 80, which a white
    // background does not.
    bool ink = false;
    for (int x = int(headline.origin.x); x < int(headline.origin.x + headline.size.width) && !ink; ++x)
        for (int y = int(headline.origin.y); y < int(headline.origin.y + headline.size.height) && !ink; ++y)
            ink = fixtures::pixelAt(frame.get(), x, y).r < 80;
    EXPECT_TRUE(ink) << "the headline is drawn";

    FBEndpoints::set(endpoints);
    // Try Again hides the error view and clears loadError at once, then reloads the page, which
    // now succeeds.
    dialog->errorView()->tryAgainButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_TRUE(dialog->errorView()->isHidden());
    EXPECT_EQ(dialog->loadError(), nullptr);
    ASSERT_TRUE(waitForTitle(dialog.get(), FakeFacebook::kLoginTitle));
    ASSERT_TRUE(dialog->webView()->submitForm(0, "allow"));
    ASSERT_TRUE(waitFor([&] { return !recorder->events.empty(); }));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"succeed"}));
    EXPECT_TRUE(session->isConnected());
}

TEST_F(FBDialogTest, TheDialogFitsTheApplicationFrameInEachOrientation) {
    struct Case {
        platform::InterfaceOrientation orientation;
        float width, height;
        float angle;
    };
    const float pi = std::numbers::pi_v<float>;
    // In landscape the 300 by 440 size swaps to 440 by 300. The center stays at 160, 250 and the
    // view is rotated instead. Upside down is -pi, whose linear part equals that of pi, so near
    // accepts either.
    const Case cases[] = {
        {platform::InterfaceOrientation::Portrait, 300, 440, 0},
        {platform::InterfaceOrientation::LandscapeRight, 440, 300, pi / 2},
        {platform::InterfaceOrientation::LandscapeLeft, 440, 300, 3 * pi / 2},
        {platform::InterfaceOrientation::PortraitUpsideDown, 300, 440, -pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        platform::Application::sharedApplication()->setStatusBarOrientation(c.orientation);
        Ref<FBDialog> dialog = make<FBDialog>();
        ASSERT_TRUE(dialog->initWithSession(session.get()));
        dialog->sizeToFitOrientation(true);
        EXPECT_EQ(dialog->bounds().size.width, c.width);
        EXPECT_EQ(dialog->bounds().size.height, c.height);
        EXPECT_EQ(dialog->center().x, 160);
        EXPECT_EQ(dialog->center().y, 250);
        EXPECT_TRUE(near(dialog->transform(), platform::affineTransformMakeRotation(c.angle)));
        // orientation() returns the status bar orientation as an int.
        EXPECT_EQ(dialog->orientation(), static_cast<int>(c.orientation));
    }
}

TEST_F(FBDialogTest, TheKeyboardGrowsTheWebViewInLandscapeOnlyAndHoldsTheLayout) {
    for (auto orientation :
         {platform::InterfaceOrientation::Portrait, platform::InterfaceOrientation::LandscapeRight}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        platform::Application::sharedApplication()->setStatusBarOrientation(orientation);
        Ref<FBFanDialog> dialog = make<FBFanDialog>();
        ASSERT_TRUE(dialog->initWithFanId("42"));
        dialog->show();
        const platform::Rect before = dialog->webView()->frame();
        const float title = dialog->titleLabel()->frame().size.height;
        platform::Keyboard::sharedKeyboard()->show();
        EXPECT_TRUE(dialog->isShowingKeyboard());
        const platform::Rect up = dialog->webView()->frame();
        const bool landscape = orientation != platform::InterfaceOrientation::Portrait;
        // In landscape the keyboard widens the web view by 20 on each side. It also grows the web
        // view by 20 plus the title bar's height above and below, so with a title bar t high the
        // origin moves up by 20 + t and the height grows by 40 + 2t. In portrait the frame is
        // unchanged.
        EXPECT_EQ(up.origin.x, before.origin.x - (landscape ? 20 : 0));
        EXPECT_EQ(up.size.width, before.size.width + (landscape ? 40 : 0));
        EXPECT_EQ(up.origin.y, before.origin.y - (landscape ? 20 + title : 0));
        EXPECT_EQ(up.size.height, before.size.height + (landscape ? 40 + 2 * title : 0));

        // Turning while the keyboard is up leaves the layout alone.
        const platform::Size size = dialog->bounds().size;
        platform::Application::sharedApplication()->setStatusBarOrientation(
            landscape ? platform::InterfaceOrientation::Portrait
                      : platform::InterfaceOrientation::LandscapeLeft);
        platform::NotificationCenter::defaultCenter().postNotificationName(
            platform::kDeviceOrientationDidChangeNotification, nullptr);
        // While the keyboard is up the orientation change is ignored, so the width stays the same.
        EXPECT_EQ(dialog->bounds().size.width, size.width);

        platform::Keyboard::sharedKeyboard()->hide();
        EXPECT_FALSE(dialog->isShowingKeyboard());
        EXPECT_EQ(dialog->webView()->frame().size.height, before.size.height);
        platform::NotificationCenter::defaultCenter().postNotificationName(
            platform::kDeviceOrientationDidChangeNotification, nullptr);
        // The next notification after the keyboard hides applies the held orientation, so the
        // dialog's width becomes its earlier height.
        EXPECT_EQ(dialog->bounds().size.width, size.height) << "turned once the keyboard went";
        dialog->dismiss(false);
        // The shared keyboard is reset so the next orientation starts with no keyboard shown.
        platform::Keyboard::resetSharedKeyboard();
    }
}

TEST_F(FBDialogTest, ShowBouncesInThreeStepsAndDismissFadesOut) {
    Ref<FBFanDialog> dialog = make<FBFanDialog>();
    ASSERT_TRUE(dialog->initWithFanId("42"));
    dialog->setDelegate(recorder.get());
    dialog->show();
    EXPECT_EQ(dialog->superview(), window.get());
    struct Step {
        double advance;
        float scale;
    };
    // Scale 1.1 is held for 0.2 s, then 0.9 for 0.15 s, then 1 for 0.15 s. The samples at
    // cumulative 0.19 s and 0.34 s still read the old step, and the samples at 0.20 s and 0.35 s
    // read the new one. The transform shows each step's target, never an in-between value.
    const Step steps[] = {{0, 1.1f}, {0.19, 1.1f}, {0.01, 0.9f}, {0.14, 0.9f}, {0.01, 1}, {0.15, 1}};
    for (const Step& s : steps) {
        clock.advance(s.advance);
        platform::RunLoop::main().runOnce();
        EXPECT_TRUE(near(dialog->transform(), scale(s.scale)))
            << "after " << s.advance << ": " << dialog->transform().a;
    }
    // Closing reports cancel and starts the same 0.3 s fade used after sign-in.
    dialog->closeButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(dialog->alpha(), 0);
    advanceAndRun(0.29);
    EXPECT_EQ(dialog->superview(), window.get());
    advanceAndRun(0.01);
    EXPECT_EQ(dialog->superview(), nullptr);
}

TEST_F(FBDialogTest, TheLoginDialogDrawsItsFrameTitleBarAndPage) {
    Ref<FBLoginDialog> dialog = showLogin();
    // The clock is run through every bounce step, so the dialog is drawn at scale 1 and the pixel
    // offsets below match its frame.
    for (double step : FBDialog::kBounceDurations)
        advanceAndRun(step);
    Ref<platform::Image> image = platform::Renderer::renderView(window.get());
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "fb_login_dialog");
    const platform::Rect frame = dialog->frame();
    const int left = int(frame.origin.x), top = int(frame.origin.y);
    // The title bar's blue, the translucent grey border, and the page's white.
    EXPECT_TRUE(
        fixtures::near(fixtures::pixelAt(image.get(), left + 230, top + 12), {109, 131, 179, 255}, 8));
    const fixtures::Rgba8 border = fixtures::pixelAt(image.get(), left + 5, top + 200);
    EXPECT_TRUE(fixtures::near(border, {77, 77, 77, 204}, 12)) << int(border.r) << " " << int(border.a);
    const fixtures::Rgba8 page = fixtures::pixelAt(image.get(), left + 150, top + 400);
    EXPECT_TRUE(fixtures::near(page, {255, 255, 255, 255}, 8))
        << int(page.r) << " " << int(page.g) << " " << int(page.b) << " " << int(page.a) << " "
        << image->size().width;
    EXPECT_EQ(dialog->title(), FakeFacebook::kLoginTitle);
}

} // namespace fb_dialog_test
