/*
 * Tests the login button on the shared dialog fixture. It checks which generated picture the
 * button shows for each style, session state and highlight, and that an empty frame takes the
 * picture's size. It checks that a press opens a login dialog when logged out and a logout alert
 * when logged in, and which session's delegate list holds the button. makeButton attaches every
 * button to the fixture session. The press tests move the fixture listener off the session and
 * onto the button, so every event the listener records has come through the button.
 */
#include "social/FBLoginButton.h"

#include <gtest/gtest.h>

#include "platform/ui/AlertView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/social/FBDialogTesting.h"

namespace fb_login_button_test {

using fixtures::FakeFacebook;
using platform::make;
using platform::Ref;

class FBLoginButtonTest : public test::FBDialogFixture {
protected:
    Ref<FBLoginButton> makeButton() {
        // A zero frame lets the button size itself from its picture; setSession also puts the
        // button in that session's delegate list, as the last test checks.
        Ref<FBLoginButton> button = platform::makeView<FBLoginButton>(platform::RectZero);
        button->setSession(session.get());
        return button;
    }
};

TEST_F(FBLoginButtonTest, ThePictureFollowsStyleConnectionAndHighlight) {
    struct Case {
        int style;
        bool connected, highlighted;
        const char* image;
    };
    // Each row gives a style, a session state, a highlight and the expected file under
    // kImageFolder. Styles 0 and 1 share the logout pictures. Style 7 has no logged-out picture,
    // so its name is empty and nothing is shown, yet logged in and pressed it still gives
    // logout_down.png.
    const Case cases[] = {
        {0, false, false, "login.png"},
        {0, false, true, "login_down.png"},
        {1, false, false, "login2.png"},
        {1, false, true, "login2_down.png"},
        {2, false, false, "loginsq.png"},
        {2, false, true, "loginsq_down.png"},
        {0, true, false, "logout.png"},
        {0, true, true, "logout_down.png"},
        {1, true, false, "logout.png"},
        {1, true, true, "logout_down.png"},
        {2, true, false, "logoutsq.png"},
        {2, true, true, "logoutsq_down.png"},
        {7, false, false, ""},
        {7, true, true, "logout_down.png"},
    };
    // One button runs through every row, so each row sets the session state, style and highlight
    // afresh rather than relying on the row before.
    Ref<FBLoginButton> button = makeButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + (c.connected ? " connected" : "") +
                     (c.highlighted ? " down" : ""));
        if (c.connected)
            session->begin(5, "SK", std::nullopt, std::nullopt);
        else
            session->logout();
        button->setStyle(c.style);
        button->setHighlighted(c.highlighted);
        const std::string name =
            c.highlighted ? button->buttonHighlightedImageName() : button->buttonImageName();
        // An empty expected file means an empty name, not the folder prefix alone.
        EXPECT_EQ(name, *c.image ? std::string(FBLoginButton::kImageFolder) + c.image : "");
        platform::Image* shown = button->imageView()->image();
        // Asserts that an image is shown exactly when a name is expected, so the loop stops before
        // comparing a missing picture.
        ASSERT_EQ(shown != nullptr, *c.image != 0);
        if (shown) {
            // The picture shown is the generated one of that name.
            Ref<platform::Image> expected = FBDialog::bundleImage(name);
            ASSERT_TRUE(expected);
            EXPECT_EQ(shown->size().width, expected->size().width);
            // Comparing the PNG encodings checks that it is the very picture generated for that
            // name, not just one of the same size.
            EXPECT_EQ(shown->pngRepresentation(), expected->pngRepresentation());
        }
    }
}

TEST_F(FBLoginButtonTest, AnEmptyFrameTakesThePicturesSizeAndTheImageFillsTheButton) {
    Ref<FBLoginButton> button = makeButton();
    const platform::Size size = button->imageView()->image()->size();
    EXPECT_GT(size.width, 0);
    EXPECT_EQ(button->sizeThatFits(platform::SizeZero).width, size.width);
    // This second button never gets a session, yet its zero frame still grows to the picture's
    // width and height.
    Ref<FBLoginButton> sized = platform::makeView<FBLoginButton>(platform::RectZero);
    EXPECT_EQ(sized->bounds().size.width, size.width);
    EXPECT_EQ(sized->bounds().size.height, size.height);
    // Forces layout so the image view's frame is final before its width is compared with the
    // picture's.
    sized->layoutIfNeeded();
    EXPECT_EQ(sized->imageView()->frame().size.width, size.width);
}

TEST_F(FBLoginButtonTest, PressingLoggedOutShowsALoginDialogThatSignsIn) {
    Ref<FBLoginButton> button = makeButton();
    button->setDelegate(listener.get());
    // With the listener off the session, anything it hears must have been passed on by the button.
    session->delegates().removeObject(listener.get());
    window->addSubview(button.get());
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    FBLoginDialog* dialog = button->dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->superview(), window.get());
    EXPECT_EQ(dialog->session(), session.get());
    ASSERT_TRUE(waitForTitle(dialog, FakeFacebook::kLoginTitle));
    // Presses allow on the fake's login page, which signs the session in.
    ASSERT_TRUE(dialog->webView()->submitForm(0, "allow"));
    ASSERT_TRUE(waitFor([&] { return !listener->events.empty(); }));
    // Heard through the button, which passed it on after showing the logout picture.
    EXPECT_EQ(listener->events, (std::vector<std::string>{"login 1001"}));
    EXPECT_EQ(button->buttonImageName(), std::string(FBLoginButton::kImageFolder) + "logout.png");
}

TEST_F(FBLoginButtonTest, PressingLoggedInAsksBeforeLoggingOut) {
    Ref<FBLoginButton> button = makeButton();
    button->setDelegate(listener.get());
    session->delegates().removeObject(listener.get());
    session->begin(5, "SK", std::nullopt, std::nullopt);
    // Index 0 is Cancel and keeps the session connected; index 1 is Logout and ends it. Cancel
    // goes first, so the session is still connected for the second press and the alert appears
    // again.
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        EXPECT_FALSE(button->dialog());
        auto alerts = platform::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "Logout Confirmation");
        EXPECT_EQ(alerts[0]->message(), "Are you sure you wish to log out of Facebook Connect?");
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "Cancel");
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1), "Logout");
        alerts[0]->pressButtonAtIndex(index);
        EXPECT_EQ(session->isConnected(), index == 0);
        // Clears the list of shown alerts, so the size check on the next press counts only the new
        // alert.
        platform::AlertView::resetVisibleAlerts();
    }
    EXPECT_EQ(listener->events, (std::vector<std::string>{"logout"}));
    EXPECT_EQ(button->buttonImageName(), std::string(FBLoginButton::kImageFolder) + "login.png");
}

TEST_F(FBLoginButtonTest, TheButtonListensToOneSessionAtATimeAndLeavesItWhenItGoes) {
    Ref<FBLoginButton> button = makeButton();
    EXPECT_TRUE(session->delegates().containsObject(button.get()));
    // The second session gets no delegate of its own, so its delegate list holds only what is
    // added to it.
    Ref<FBSession> other = FBSession::sessionForApplication("KEY2", "S2", nullptr);
    button->setSession(other.get());
    EXPECT_FALSE(session->delegates().containsObject(button.get()));
    EXPECT_TRUE(other->delegates().containsObject(button.get()));
    const size_t before = other->delegates().count();
    // Dropping the test's only reference to the button must remove it from the session it listens
    // to, so the count falls by exactly one.
    button = nullptr;
    EXPECT_EQ(other->delegates().count(), before - 1);
}

} // namespace fb_login_button_test
