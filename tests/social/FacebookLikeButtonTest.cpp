/*
 * Drives a like button against the fake Facebook server through the shared controls fixture. Each
 * test logs in or not, builds a button wired to a recording delegate and the fixture's login
 * button, presses it, then checks the like state, the picture, any alerts and the API calls the
 * fake recorded. A confirmed answer flips the state between 1 and 0. Other answers and refusals
 * leave it at 1, and the refusal code decides whether the session is dropped and the press
 * repeated 0.4 s later. The fake, the clock, the logs and the listener outlive each loop
 * iteration, so looping tests clear what they read.
 */
#include "social/FacebookLikeButton.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/social/FacebookControlsTesting.h"

namespace facebook_like_button_test {

using fixtures::FakeFacebook;
using platform::make;
using platform::Ref;

// Method names as the fake records them and as answerXML matches them; any method other than
// kAddLike gets the removeLike response element.
const char* const kAddLike = "facebook.Stream.addLike";
const char* const kRemoveLike = "facebook.Stream.removeLike";

// Records every state the button hands to likePosted, in order, so a test can check both how many
// answers arrived and which state each carried.
struct LikeListener : platform::Object, FacebookLikeButtonDelegate {
    void likePosted(int state) override { states.push_back(state); }
    std::vector<int> states;
};

class FacebookLikeButtonTest : public test::FacebookControlsFixture {
protected:
    // Builds a button on post 111_222 with the recording listener as delegate and the fixture's
    // login button to log in through when needed; looping tests remove it from the window again so
    // only one button is live per iteration.
    Ref<FacebookLikeButton> makeButton() {
        Ref<FacebookLikeButton> button = platform::makeView<FacebookLikeButton>(platform::RectZero);
        button->setPostId("111_222");
        button->setDelegate(listener.get());
        button->setAutoLoginBtn(loginButton.get());
        window->addSubview(button.get());
        return button;
    }
    void press(FacebookLikeButton* button) {
        // Fires the touch-up-inside event that ends a tap, so the button runs its action without
        // waiting for the answer.
        button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    }
    // Presses and waits for the answer to reach the delegate.
    void pressAndSettle(FacebookLikeButton* button) {
        // Counts answers before the press so settle waits for a new one, not one left from an
        // earlier press; e.g. after one answer, before is 1 and settle ends once the size reaches
        // 2.
        const size_t before = listener->states.size();
        press(button);
        ASSERT_TRUE(settle([&] { return listener->states.size() > before; }));
    }
    // Compares pictures by their PNG bytes because the button's image is a different object from a
    // fresh bundleImage load; a missing image on either side counts as not shown.
    bool shows(FacebookLikeButton* button, const std::string& name) {
        platform::Image* shown = button->imageView()->image();
        Ref<platform::Image> expected = FBDialog::bundleImage(name);
        return shown && expected && shown->pngRepresentation() == expected->pngRepresentation();
    }
    // Wraps a body in the response element for the method, e.g. kAddLike with body 1 gives
    // <stream_addLike_response>1</stream_addLike_response>.
    std::string answerXML(const std::string& method, const std::string& body) {
        const std::string tag = method == kAddLike ? "stream_addLike_response" : "stream_removeLike_response";
        return "<" + tag + ">" + body + "</" + tag + ">";
    }

    Ref<LikeListener> listener = make<LikeListener>();
};

// A fresh logged-in button starts at state 1 with likesq; two confirmed presses move it to 0 with
// likegsq and back to 1, and each answer reaches the delegate.
TEST_F(FacebookLikeButtonTest, AConfirmedLikeAndUnlikeToggleTheStateAndPicture) {
    logIn();
    Ref<FacebookLikeButton> button = makeButton();
    EXPECT_EQ(button->likeState(), 1);
    EXPECT_TRUE(shows(button.get(), "Facebook.bundle/images/likesq.png"));
    pressAndSettle(button.get());
    EXPECT_EQ(button->likeState(), 0);
    EXPECT_TRUE(shows(button.get(), "Facebook.bundle/images/likegsq.png"));
    pressAndSettle(button.get());
    EXPECT_EQ(button->likeState(), 1);
    EXPECT_EQ(listener->states, (std::vector<int>{0, 1}));

    // One addLike and one removeLike must have gone out, each with the post id, the logged-in
    // session key and a signature the fake accepts.
    const auto likes = callsTo(kAddLike), unlikes = callsTo(kRemoveLike);
    ASSERT_EQ(likes.size(), 1u);
    ASSERT_EQ(unlikes.size(), 1u);
    for (const auto& call : {likes[0], unlikes[0]}) {
        EXPECT_EQ(call.params.at("post_id"), "111_222");
        EXPECT_EQ(call.params.at("session_key"), "fakesessionkey");
        EXPECT_TRUE(call.signatureValid) << call.method;
    }
    // The fake collects whatever it found malformed in the requests; an empty list means each one
    // passed its checks.
    EXPECT_EQ(fake.problems(), std::vector<std::string>{});
}

TEST_F(FacebookLikeButtonTest, AnAnswerOtherThanOneKeepsTheStateButStillTellsTheDelegate) {
    logIn();
    // Only a body of exactly 1 counts as success: 0, empty, true and 11 each keep state 1 and its
    // picture, still report 1 to the delegate, and log a failure for addLike.
    for (const char* answer : {"0", "", "true", "11"}) {
        SCOPED_TRACE(std::string("answer \"") + answer + "\"");
        listener->states.clear();
        logs.clear();
        fake.answer(kAddLike, answerXML(kAddLike, answer));
        Ref<FacebookLikeButton> button = makeButton();
        pressAndSettle(button.get());
        EXPECT_EQ(button->likeState(), 1);
        EXPECT_TRUE(shows(button.get(), "Facebook.bundle/images/likesq.png"));
        EXPECT_EQ(listener->states, std::vector<int>{1});
        EXPECT_TRUE(logs.contains("failure calling facebook.Stream.addLike"));
        // Takes this iteration's button off the window so the next one starts alone.
        button->removeFromSuperview();
    }
}

TEST_F(FacebookLikeButtonTest, RefusalsRouteByTheirCode) {
    // 102 and 200 log out and press again 0.4 s later; logged out without prompting, the second press
    // explains that a login is needed. 2001 carries "Code=200" in its text but is no such refusal.
    struct Case {
        int code;
        bool retried;
    };
    for (const Case& c : {Case{102, true}, Case{200, true}, Case{2001, false}, Case{1, false}}) {
        SCOPED_TRACE(c.code);
        advanceAndRun(3); // a fresh burst of calls
        // With prompting off, a repeated press cannot open a login and shows the explanation
        // instead, which is how the retried cases are told apart.
        FacebookConnect::sharedInstance()->setPromptLogin(false);
        logIn();
        platform::AlertView::resetVisibleAlerts();
        fake.fail(kAddLike, c.code, "Refused");
        Ref<FacebookLikeButton> button = makeButton();
        press(button.get());
        // Waits for the request's log line as the sign that the refusal was handled, then clears
        // the logs so the next iteration cannot match the old line.
        ASSERT_TRUE(waitFor([&] { return logs.contains("FacebookLikeButton FBRequest"); }));
        logs.clear();
        // Codes 102 and 200 end the session at once; 2001 and 1 leave it connected.
        EXPECT_EQ(session->isConnected(), !c.retried);
        EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
        // Steps to just under and then just past the 0.4 s delay: nothing at 0.39 s, and at 0.41 s
        // the retried cases show the login explanation.
        advanceAndRun(0.39);
        EXPECT_TRUE(platform::AlertView::visibleAlerts().empty()) << "not before 0.4 s";
        advanceAndRun(0.02);
        if (c.retried) {
            platform::AlertView* alert = onlyAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), "Facebook Connect");
            EXPECT_EQ(alert->message(), "You need to login into Facebook to like this posting.");
        } else {
            EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
        }
        // No refusal changes the state or reaches the delegate.
        EXPECT_EQ(button->likeState(), 1);
        EXPECT_TRUE(listener->states.empty());
        button->removeFromSuperview();
    }
}

TEST_F(FacebookLikeButtonTest, NotAFanOffersTheFanPagesAndBecomingOneLogsInAgainAndRetriesTheLike) {
    logIn();
    FacebookConnect::sharedInstance()->setPromptLogin(true);
    // Code 210 is the refusal that, with prompting on, offers the fan page through a Later or
    // Become a Fan alert.
    fake.fail(kAddLike, 210, "User not visible");
    Ref<FacebookLikeButton> button = makeButton();
    press(button.get());
    ASSERT_TRUE(waitFor([&] { return onlyAlert() != nullptr; }));
    platform::AlertView* alert = onlyAlert();
    EXPECT_EQ(alert->title(), "Facebook Connect");
    EXPECT_EQ(alert->message(),
              "You are currently not a fan of this Facebook page. Become a fan to write and like postings.");
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "Later");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "Become a Fan");
    EXPECT_TRUE(session->isConnected()) << "nothing happens before the answer";

    // The next addLike answer is set to success before Become a Fan is pressed, so the repeated
    // like is confirmed.
    fake.answer(kAddLike, answerXML(kAddLike, "1"));
    // Become a Fan logs out at once; 0.4 s later the button presses itself again, which logs in
    // through the login button.
    alert->pressButtonAtIndex(1);
    EXPECT_FALSE(session->isConnected());
    advanceAndRun(0.4);
    // The press made 0.4 s later logs in through the login button, then the like goes out again.
    ASSERT_TRUE(answerLogin());
    ASSERT_TRUE(settle([&] { return !listener->states.empty(); }));
    EXPECT_EQ(listener->states, std::vector<int>{0});
    // Two addLike calls: the refused one and the repeat after logging in.
    EXPECT_EQ(callsTo(kAddLike).size(), 2u);
}

// Later only closes the alert: a second on, the session is still connected and no second addLike
// has gone out.
TEST_F(FacebookLikeButtonTest, LaterLeavesTheSessionAlone) {
    logIn();
    fake.fail(kAddLike, 210, "User not visible");
    Ref<FacebookLikeButton> button = makeButton();
    press(button.get());
    ASSERT_TRUE(waitFor([&] { return onlyAlert() != nullptr; }));
    onlyAlert()->pressButtonAtIndex(0);
    advanceAndRun(1);
    EXPECT_TRUE(session->isConnected());
    EXPECT_EQ(callsTo(kAddLike).size(), 1u);
}

TEST_F(FacebookLikeButtonTest, NotLoggedInItLogsInThroughTheLoginButtonOrExplains) {
    // With prompting off and no session, a press only explains, through a plain OK alert that has
    // no delegate.
    FacebookConnect::sharedInstance()->setPromptLogin(false);
    Ref<FacebookLikeButton> button = makeButton();
    press(button.get());
    platform::AlertView* alert = onlyAlert();
    ASSERT_TRUE(alert) << "no prompting: an explanation";
    EXPECT_EQ(alert->message(), "You need to login into Facebook to like this posting.");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
    EXPECT_FALSE(alert->delegate());
    platform::AlertView::resetVisibleAlerts();

    // With prompting on, the press makes the like button the login button's delegate; once the
    // login is answered the like goes out and reports 0 without any alert.
    FacebookConnect::sharedInstance()->setPromptLogin(true);
    press(button.get());
    EXPECT_EQ(loginButton->delegate(), button.get());
    ASSERT_TRUE(answerLogin());
    ASSERT_TRUE(settle([&] { return !listener->states.empty(); }));
    EXPECT_EQ(listener->states, std::vector<int>{0});
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());

    // A button that goes lets go of the login button's delegate slot.
    button->removeFromSuperview();
    // Drops the test's reference as well as removing it from the window, after which the login
    // button must no longer hold it as delegate.
    button = nullptr;
    EXPECT_EQ(loginButton->delegate(), nullptr);
}

// Even when set as delegate by hand, the like button is removed from the login button once the
// session logs out.
TEST_F(FacebookLikeButtonTest, ALogoutForgetsItAsTheLoginButtonsDelegate) {
    logIn();
    Ref<FacebookLikeButton> button = makeButton();
    loginButton->setDelegate(button.get());
    session->logout();
    EXPECT_EQ(loginButton->delegate(), nullptr);
    button->removeFromSuperview();
}

// Offline, a press shows only the network alert, and no addLike goes out even a second later.
TEST_F(FacebookLikeButtonTest, OfflineAPressShowsTheNetworkAlertOnly) {
    logIn();
    Ref<FacebookLikeButton> button = makeButton();
    goOffline();
    press(button.get());
    platform::AlertView* alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QuibNetworkActivity::kDefaultAlertTitle);
    advanceAndRun(1);
    EXPECT_TRUE(callsTo(kAddLike).empty());
}

TEST_F(FacebookLikeButtonTest, ThePictureFollowsStyleStateAndPress) {
    struct Case {
        int style, state;
        bool pressed;
        const char* image;
    };
    // Style 2 uses plain names and any other style (0, 1, 5) the Facebook.bundle square set; state
    // 0 adds g and pressing adds _down, e.g. style 5, state 0, pressed gives likegsq_down.png.
    const Case cases[] = {
        {2, 1, false, "like.png"},
        {2, 1, true, "like_down.png"},
        {2, 0, false, "likeg.png"},
        {2, 0, true, "likeg_down.png"},
        {0, 1, false, "Facebook.bundle/images/likesq.png"},
        {0, 1, true, "Facebook.bundle/images/likesq_down.png"},
        {1, 0, false, "Facebook.bundle/images/likegsq.png"},
        {5, 0, true, "Facebook.bundle/images/likegsq_down.png"},
    };
    Ref<FacebookLikeButton> button = makeButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        button->setLikeState(c.state);
        button->setStyle(c.style);
        button->setHighlighted(c.pressed);
        EXPECT_TRUE(shows(button.get(), c.image));
        // Each case has its own pressed picture, so none is dimmed.
        EXPECT_FLOAT_EQ(button->imageView()->alpha(), 1.0f);
    }
    // Without a pressed picture the normal one dims.
    std::filesystem::remove(sandbox.bundle() + "/like_down.png");
    // With like_down.png gone, style 2 at state 1 pressed keeps like.png and shows it at alpha
    // 0.6.
    button->setLikeState(1);
    button->setStyle(2);
    button->setHighlighted(true);
    EXPECT_TRUE(shows(button.get(), "like.png"));
    EXPECT_FLOAT_EQ(button->imageView()->alpha(), 0.6f);
    button->setHighlighted(false);
    EXPECT_FLOAT_EQ(button->imageView()->alpha(), 1.0f);
}

} // namespace facebook_like_button_test
