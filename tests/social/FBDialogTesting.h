// What the dialog and login-button tests share: a fake Facebook on loopback that the endpoints point at,
// a temporary bundle holding the dialogs' generated pictures, a 320 x 480 portrait screen with a key
// window, the manual clock, a session ("KEY", "APPSECRET") with a recording delegate, and a recording
// dialog delegate.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/net/CookieStorage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "social/FBDialog.h"
#include "social/FBEndpoints.h"
#include "social/FBLoginDialog.h"
#include "tests/social/ThrottledWait.h"
#include "tests/support/social/FakeFacebook.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"
#include "tools/assetgen/images/FacebookImages.h"

namespace test {

// Records each delegate callback as a string in arrival order. A failure also appends its error
// code and keeps the error. refuseExternal flips the external-browser answer, which is yes until a
// test sets it.
struct DialogRecorder : platform::Object, FBDialogDelegate {
    void dialogDidSucceed(FBDialog*) override { events.push_back("succeed"); }
    void dialogDidCancel(FBDialog*) override { events.push_back("cancel"); }
    void dialogDidFailWithError(FBDialog*, platform::Error* e) override {
        events.push_back("fail " + std::to_string(e->code()));
        // Keeps the error so a test can inspect its code after the callback has returned; a later
        // failure replaces the earlier one.
        error.reset(e);
    }
    bool dialogShouldOpenURLInExternalBrowser(FBDialog*, const std::string&) override {
        return !refuseExternal;
    }
    std::vector<std::string> events;
    platform::Ref<platform::Error> error;
    bool refuseExternal = false;
};

// Records session callbacks in order; a login entry carries the uid, so a test can check which
// user signed in and that it happened once.
struct SessionListener : platform::Object, FBSessionDelegate {
    void sessionDidLogin(FBSession*, std::uint64_t uid) override {
        events.push_back("login " + std::to_string(uid));
    }
    void sessionDidNotLogin(FBSession*) override { events.push_back("not"); }
    void sessionDidLogout(FBSession*) override { events.push_back("logout"); }
    std::vector<std::string> events;
};

class FBDialogFixture : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Drops any shared session an earlier test left behind, before this test creates its own
        // at the end of SetUp.
        FBSession::setSession(nullptr);
        platform::CookieStorage::purgeSharedCookieStorage();
        assetgen::Output out(sandbox.bundle());
        assetgen::writeFacebookImages(out);
        // Aborts the test here if the pictures could not be written, since dialogs and login
        // buttons load them from this bundle.
        ASSERT_TRUE(out.ok());
        FBEndpoints endpoints;
        // The secure and video URLs point at the same fake REST URL as the plain one, so every
        // REST call reaches the fake whichever endpoint a request picks.
        endpoints.restURL = fake.restURL();
        endpoints.secureRestURL = fake.restURL();
        endpoints.videoURL = fake.restURL();
        endpoints.siteURL = fake.siteURL();
        FBEndpoints::set(endpoints);
        platform::Screen::mainScreen()->setBounds(platform::makeRect(0, 0, 320, 480));
        platform::Application::sharedApplication()->setStatusBarOrientation(
            platform::InterfaceOrientation::Portrait);
        window = platform::makeView<platform::Window>(platform::makeRect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        // Created last, once endpoints, screen and window are in place, with the listener as its
        // delegate.
        session = FBSession::sessionForApplication("KEY", "APPSECRET", listener.get());
    }
    void TearDown() override {
        // Iterates over a copy of the subview list, because removeFromSuperview changes the
        // window's own list while the loop runs.
        for (const auto& view : std::vector<platform::Ref<platform::View>>(window->subviews()))
            view->removeFromSuperview();
        window = nullptr;
        session = nullptr;
        FBSession::setSession(nullptr);
        FBEndpoints::reset();
        platform::CookieStorage::purgeSharedCookieStorage();
        UITest::TearDown();
    }

    // Returns runUntilAnswered's verdict so callers can assert on it and fail when the condition
    // never comes true.
    bool waitFor(const std::function<bool()>& done) { return runUntilAnswered(done); }
    bool waitForTitle(FBDialog* dialog, const std::string& title) {
        return waitFor([&] { return dialog->title() == title; });
    }
    // Moves the manual clock first, so the single run-loop pass sees every timer that became due
    // by the new time.
    void advanceAndRun(double seconds) {
        clock.advance(seconds);
        platform::RunLoop::main().runOnce();
    }
    // The newest dialog still open in the window.
    FBDialog* openDialog() {
        // Walks from the back, where the most recently added view sits, and skips dialogs already
        // dismissed but still in the window; returns null when none is open.
        for (auto it = window->subviews().rbegin(); it != window->subviews().rend(); ++it)
            if (auto* dialog = dynamic_cast<FBDialog*>(it->get()); dialog && !dialog->isDismissed())
                return dialog;
        return nullptr;
    }
    // Waits for an open dialog showing `title` and presses `button` ("allow" or "cancel") on its page.
    ::testing::AssertionResult answerDialog(const std::string& title, const std::string& button) {
        FBDialog* dialog = nullptr;
        // The lambda assigns dialog, so after a successful wait it holds the dialog that matched.
        if (!waitFor([&] { return (dialog = openDialog()) && dialog->title() == title; }))
            return ::testing::AssertionFailure() << "no open dialog titled " << title;
        // Keeps its own reference, so isDismissed can still be asked after the window lets go of
        // the dialog.
        platform::Ref<FBDialog> answered(dialog);
        if (!answered->webView()->submitForm(0, button)) return ::testing::AssertionFailure() << "no form";
        if (!waitFor([&] { return answered->isDismissed(); }))
            return ::testing::AssertionFailure() << "the dialog titled " << title << " stayed open";
        return ::testing::AssertionSuccess();
    }
    // Ends what is still fading.
    void dismissAll() { advanceAndRun(1); }
    // A login dialog on the session, shown, its page loaded.
    platform::Ref<FBLoginDialog> showLogin() {
        // The delegate is set before show, so no callback is missed. EXPECT is used rather than
        // ASSERT because gtest's ASSERT macros cannot appear in a function that returns a value.
        platform::Ref<FBLoginDialog> dialog = platform::make<FBLoginDialog>();
        dialog->initWithSession(session.get());
        dialog->setDelegate(recorder.get());
        dialog->show();
        EXPECT_TRUE(waitForTitle(dialog.get(), fixtures::FakeFacebook::kLoginTitle));
        return dialog;
    }

    fixtures::TempSandbox sandbox;
    fixtures::FakeFacebook fake;
    platform::Ref<platform::Window> window;
    // Both are made when the fixture is constructed, so the listener already exists when SetUp
    // hands it to the session.
    platform::Ref<SessionListener> listener = platform::make<SessionListener>();
    platform::Ref<DialogRecorder> recorder = platform::make<DialogRecorder>();
    platform::Ref<FBSession> session;
};

} // namespace test
