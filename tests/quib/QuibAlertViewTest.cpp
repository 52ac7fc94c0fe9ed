/*
 * Tests an alert that puts a column of text fields between its labels and buttons. Each field
 * grows the panel and moves the buttons down by 35 points. A rotation moves the alert to the top
 * and lays it out again. The Return key in field k presses button k + 2. The fixture shows a key
 * window and records the delegate's calls. Its helpers build the prompt, then show it and run the
 * run loop once so the layout pass happens. While an alert with fields exists, it turns device
 * orientation notifications on.
 */
#include "ClassesUIKit/QuibAlertView.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace quib_alert_view_test {

using namespace platform;

// Keeps every button index the delegate is told of, and whether the alert was still visible at
// that moment, which tells Return-key presses apart from button presses.
struct Recorder : Object, AlertViewDelegate {
    void alertView(AlertView* alert, int index) override {
        pressed.push_back(index);
        stillVisible = alert->isVisible();
    }
    std::vector<int> pressed;
    bool stillVisible = false;
};

class QuibAlertViewTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        main = makeView<Window>(Screen::mainScreen()->bounds());
        main->setBackgroundColor(Color::colorWithRed(0.35f, 0.6f, 0.3f, 1).get());
        main->makeKeyAndVisible();
    }
    // The window is dropped before the base teardown, and observers are cleared last.
    void TearDown() override {
        main = nullptr;
        UITest::TearDown();
        NotificationCenter::defaultCenter().reset();
    }

    // The personal-information question: title, a one-line message, two buttons, `fields` fields.
    Ref<QuibAlertView> prompt(int fields, const std::string& title = "Personal Information",
                              const std::string& message = "Hear first about our new games.") {
        Ref<QuibAlertView> alert = make<QuibAlertView>();
        EXPECT_TRUE(alert->initWithTitle(title, message, delegate.get(), "No Thanks", {"Done"}));
        const char* labels[] = {"First Name", "Last Name", "Email Address"};
        for (int i = 0; i < fields; ++i)
            alert->addTextFieldWithValue(i == 0 ? "Sam" : "", labels[i % 3]);
        return alert;
    }
    // Shows the alert and runs the layout pass that follows.
    void showAndLayOut(QuibAlertView* alert) {
        alert->show();
        RunLoop::main().runOnce();
    }
    void advance(double seconds) {
        clock.advance(seconds);
        RunLoop::main().runOnce();
    }

    Ref<Window> main;
    Ref<Recorder> delegate = make<Recorder>();
};

TEST_F(QuibAlertViewTest, ThreeFieldsGrowTheAlertAndStackInTheOrderAdded) {
    // A title alone fits the standard alert's 105 points; a title and a message need a little more here,
    // and the alert keeps that room: it grows by 105 either way.
    struct Case {
        const char* message;
        float height;
    } cases[] = {{"", 210}, {"Hear first about our new games.", 0}};
    for (const Case& c : cases) {
        Ref<QuibAlertView> plain = prompt(0, "Personal Information", c.message);
        showAndLayOut(plain.get());
        Rect plainFrame = plain->frame();
        Rect plainDone = plain->buttonAtIndex(1)->frame();
        plain->dismissWithClickedButtonIndex(0, false);

        Ref<QuibAlertView> alert = prompt(3, "Personal Information", c.message);
        showAndLayOut(alert.get());
        EXPECT_TRUE(alert->layoutDone());
        // A height of 0 means the expected height comes from the plain alert: its height plus 105,
        // three fields of 35. With no message the plain alert is the standard 105, so three fields
        // give 210.
        float height = c.height ? c.height : plainFrame.size.height + 105;
        EXPECT_EQ(alert->frame().size.height, height) << c.message;
        EXPECT_EQ(alert->frame().origin.y, plainFrame.origin.y) << "the alert grows downwards";
        EXPECT_EQ(alert->subviews()[0]->frame().size.height, height) << "the panel grows with it";
        // Done moves down by exactly the three fields, 3 × 35 = 105, and No Thanks stays on its
        // row.
        EXPECT_EQ(alert->buttonAtIndex(1)->frame().origin.y, plainDone.origin.y + 105);
        EXPECT_EQ(alert->buttonAtIndex(0)->frame().origin.y, alert->buttonAtIndex(1)->frame().origin.y);
        EXPECT_LE(rectMaxY(alert->buttonAtIndex(1)->frame()) + 8, height) << "the buttons stay on the panel";
        alert->dismissWithClickedButtonIndex(0, false);
    }

    Ref<QuibAlertView> alert = prompt(3);
    showAndLayOut(alert.get());
    // The first field starts 10 below the message label's bottom, and each later one is 35 lower,
    // at x 13 and 258 × 25 in size.
    float top = rectMaxY(alert->messageLabel()->frame()) + 10;
    EXPECT_EQ(alert->maxLabelYCoordinate() + 10, top);
    for (int k = 0; k < 3; ++k) {
        TextField* field = alert->textFieldAtIndex(k);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->tag(), k);
        EXPECT_EQ(field->frame(), makeRect(13, top + 35 * k, 258, 25)) << k;
    }
    EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "Sam");
    EXPECT_EQ(alert->textFieldAtIndex(2)->placeholder(), "Email Address");
    EXPECT_EQ(alert->textFieldAtIndex(3), nullptr);
    EXPECT_EQ(alert->textFieldAtIndex(-1), nullptr);

    // Each field went in right above the panel: newest first, before the labels and buttons.
    const auto& subviews = alert->subviews();
    // Panel image first, then the three fields newest first, then the title label and the other
    // views.
    ASSERT_EQ(subviews.size(), 8u);
    EXPECT_TRUE(dynamic_cast<ImageView*>(subviews[0].get()));
    EXPECT_EQ(subviews[1].get(), alert->textFieldAtIndex(2));
    EXPECT_EQ(subviews[3].get(), alert->textFieldAtIndex(0));
    EXPECT_EQ(subviews[4].get(), alert->titleLabel());

    EXPECT_TRUE(alert->textFieldAtIndex(0)->isEditing()) << "the first field takes the keyboard";

    Ref<Image> screen = Renderer::renderScreen();
    fixtures::saveRender(screen.get(), "QuibAlertView-three-fields");
    // The fields are white on the dark panel.
    Point inField = alert->convertPointToView(Point{200, top + 35 * 2 + 12}, nullptr);
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(screen.get(), int(inField.x), int(inField.y)),
                               {255, 255, 255, 255}));
}

// With no labels, maxLabelYCoordinate is 0, so the fields sit at 0 + 10 and 10 + 35 = 45.
TEST_F(QuibAlertViewTest, WithoutTitleOrMessageTheFirstFieldIsTenFromTheTop) {
    Ref<QuibAlertView> alert = prompt(2, "", "");
    showAndLayOut(alert.get());
    EXPECT_EQ(alert->maxLabelYCoordinate(), 0);
    EXPECT_EQ(alert->textFieldAtIndex(0)->frame().origin.y, 10);
    EXPECT_EQ(alert->textFieldAtIndex(1)->frame().origin.y, 45);
}

// Return in fields 0, 1 and 2 reports buttons 2, 3 and 4 and leaves the alert up; only a real
// button press hides it.
TEST_F(QuibAlertViewTest, ReturnKeysPressButtonsPastTheLastAndKeepTheAlertUp) {
    Ref<QuibAlertView> alert = prompt(3);
    showAndLayOut(alert.get());
    for (int k = 0; k < 3; ++k) {
        TextField* field = alert->textFieldAtIndex(k);
        ASSERT_TRUE(field->becomeFirstResponder());
        field->returnKey();
        EXPECT_TRUE(delegate->stillVisible);
    }
    EXPECT_EQ(delegate->pressed, (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(alert->isVisible());
    alert->pressButtonAtIndex(1);
    EXPECT_EQ(delegate->pressed.back(), 1);
    EXPECT_FALSE(alert->isVisible());
}

// A rotation moves the frame to y 0 at once and marks layout as not done. The next run-loop pass
// lays out again without moving any subview, and the alert is still at 0 after the move time.
TEST_F(QuibAlertViewTest, ARotationMovesItToTheTopAndLaysOutOnce) {
    Ref<QuibAlertView> alert = prompt(3);
    showAndLayOut(alert.get());
    Rect frame = alert->frame();
    std::vector<Rect> before;
    for (const Ref<View>& subview : alert->subviews())
        before.push_back(subview->frame());

    Device::currentDevice()->setOrientation(DeviceOrientation::LandscapeRight);
    EXPECT_FALSE(alert->layoutDone());
    EXPECT_EQ(alert->frame(), makeRect(frame.origin.x, 0, frame.size.width, frame.size.height));
    RunLoop::main().runOnce();
    EXPECT_TRUE(alert->layoutDone());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(alert->subviews()[i]->frame(), before[i]) << "subview " << i << " moved";
    advance(QuibAlertView::kMoveDuration);
    EXPECT_EQ(alert->frame().origin.y, 0);

    // A second turn does the same, and a field added later moves the buttons by one more step only.
    Device::currentDevice()->setOrientation(DeviceOrientation::LandscapeLeft);
    RunLoop::main().runOnce();
    float doneY = alert->buttonAtIndex(1)->frame().origin.y;
    // A field added after two rotations adds one 35-point step to the height and to the buttons,
    // not one per rotation.
    alert->addTextFieldWithValue("", "Phone");
    RunLoop::main().runOnce();
    EXPECT_EQ(alert->frame().size.height, before[0].size.height + 35);
    EXPECT_EQ(alert->buttonAtIndex(1)->frame().origin.y, doneY + 35);
    EXPECT_EQ(alert->textFieldAtIndex(3)->frame().origin.y,
              alert->textFieldAtIndex(2)->frame().origin.y + 35);
}

// With notifications off and then already on: a fielded alert has them on while it lives, and once
// it is gone the state is what it was before. In the second case a single end turns them off, so
// the alert's own begin was matched.
TEST_F(QuibAlertViewTest, OrientationNotificationsAreAsBeforeOnceTheAlertIsGone) {
    for (bool alreadyOn : {false, true}) {
        Device* device = Device::currentDevice();
        if (alreadyOn) device->beginGeneratingDeviceOrientationNotifications();
        {
            Ref<QuibAlertView> alert = prompt(3);
            EXPECT_TRUE(device->isGeneratingDeviceOrientationNotifications());
            showAndLayOut(alert.get());
            device->setOrientation(DeviceOrientation::LandscapeRight);
            device->setOrientation(DeviceOrientation::LandscapeLeft);
            RunLoop::main().runOnce();
            alert->pressButtonAtIndex(0);
        }
        EXPECT_EQ(device->isGeneratingDeviceOrientationNotifications(), alreadyOn) << alreadyOn;
        if (alreadyOn) {
            device->endGeneratingDeviceOrientationNotifications();
            EXPECT_FALSE(device->isGeneratingDeviceOrientationNotifications())
                << "one begin of the alert's own";
        }
    }
    // An alert without fields never asks for them.
    Ref<QuibAlertView> plain = prompt(0);
    EXPECT_FALSE(Device::currentDevice()->isGeneratingDeviceOrientationNotifications());
}

} // namespace quib_alert_view_test
