// The brand's About screen over the game: opened by the brand button on the placeholder scene, one button
// sound per button, sharing and prompts through the seams, the two layouts by orientation, the version, and
// the back button leaving no controller behind.
#include <gtest/gtest.h>

#include "ClassesUIKit/AppsViewController.h"
#include "ClassesUIKit/QuibAlertView.h"
#include "ClassesUIKit/QuibConfiguration.h"
#include "game/MainMenu.h"
#include "game/QuibServices.h"
#include "game/TamblewickFakeScene.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/ui/AlertView.h"
#include "tests/game/MenuTesting.h"

namespace about_tamblewick_controller_test {

// Records share calls by name and keeps the delegate as a weak Object, so tests can compare it
// with the controllers without keeping it alive.
struct FakeShare : game::QuibShareManager {
    platform::Weak<platform::Object> delegate;
    std::vector<std::string> calls;
    void setDelegate(game::QuibShareManagerDelegate* d) override {
        delegate = dynamic_cast<platform::Object*>(d);
    }
    void setFacebookAllowEdit(bool allow) override { calls.push_back(allow ? "allow edit" : "no edit"); }
    void shareViaTwitter() override { calls.push_back("twitter"); }
    void shareViaFacebook() override { calls.push_back("facebook"); }
    void shareViaEmail() override { calls.push_back("email"); }
};

// Records which prompt the configuration was asked to present.
struct FakePrompts : game::QuibConfiguration {
    std::vector<std::string> calls;
    void presentRatingPrompt() override { calls.push_back("rating"); }
    void presentUserInfoPrompt() override { calls.push_back("user info"); }
};

// Reads the hand-written layout from the source tree, giving an empty string when the file cannot
// be read.
std::string layoutFile() {
    std::optional<platform::Bytes> bytes =
        platform::readFile(std::string(PARKDASH_SOURCE_DIR) + "/resources/AboutTamblewickController.plist");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

class AboutTamblewickControllerTest : public test::MenuFixture {
protected:
    // The hand-written layout sits beside the drawn resources, as in the game's bundle.
    void SetUp() override {
        MenuFixture::SetUp();
        ASSERT_TRUE(platform::fileExists(test::generatedBundle() + "/AboutTamblewickController.plist"));
    }
    // Visible alerts are cleared before the fixture ends, and the configuration's shared instance
    // is purged last so a fake installed by one test does not reach the next.
    void TearDown() override {
        platform::AlertView::resetVisibleAlerts();
        MenuFixture::TearDown();
        QuibConfiguration::purgeSharedInstance();
    }

    // The main menu's onOrvo handler is the brand button's action; after the fade the controller
    // exists only if its layout file was accepted.
    void openAbout() {
        launch();
        screen<MainMenu>()->onOrvo(nullptr);
        afterFade();
        ASSERT_TRUE(AboutTamblewickController::current()) << "the layout file was refused";
    }
    AboutTamblewickController* about() const { return AboutTamblewickController::current(); }

    // The button of the landscape layout with that title.
    platform::Button* button(const std::string& title) const {
        for (const platform::Ref<platform::View>& view : about()->landscapeView()->subviews())
            if (auto* b = dynamic_cast<platform::Button*>(view.get()); b && b->titleForState(0) == title)
                return b;
        return nullptr;
    }
    void tap(platform::Button* b) {
        ASSERT_TRUE(b);
        // Converting to a null view gives window coordinates, and the tap lands at the centre of
        // the button's frame.
        platform::Rect frame = b->convertRectToView(b->bounds(), nullptr);
        touches.tap(
            platform::Point{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    }
};

TEST_F(AboutTamblewickControllerTest, TheBrandButtonOpensTheScreenOverThePlaceholderScene) {
    openAbout();
    EXPECT_TRUE(screen<TamblewickFakeScene>());
    EXPECT_EQ(about()->view()->superview(), app->controller()->view());
    EXPECT_EQ(about()->versionLabel()->text(), "v1.0");
    // With this setting only the values 3 and 4 rotate.
    EXPECT_EQ(about()->orientationSupport(), 0) << "the bundle's orientation is landscape";
    EXPECT_FALSE(about()->landscapeView()->isHidden());
    EXPECT_TRUE(about()->portraitView()->isHidden());
    for (int o = 1; o <= 4; ++o)
        EXPECT_EQ(about()->shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation(o)), o >= 3);
}

TEST_F(AboutTamblewickControllerTest, EachButtonMakesExactlyOneSoundAndWithDefaultSeamsNothingElse) {
    auto prompts = platform::make<FakePrompts>();
    game::QuibConfiguration::install(prompts);
    openAbout();
    struct Case {
        const char* title;
        std::vector<std::string> prompts;
        bool showsApps;
    } cases[] = {
        {"Rate this game", {"rating"}, false},
        {"Subscribe", {"user info"}, false},
        {"More games", {}, true},
        {"E-mail", {}, false},
        {"Facebook", {}, false},
        {"Twitter", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        sounds->effects.clear();
        prompts->calls.clear();
        tap(button(c.title));
        // Every button plays exactly one sound; only the rating and subscribe buttons reach the
        // prompts, and only More games presents a controller.
        EXPECT_EQ(sounds->buttonSounds(), 1);
        EXPECT_EQ(prompts->calls, c.prompts);
        platform::ViewController* shown = app->controller()->modalViewController();
        EXPECT_EQ(dynamic_cast<AppsViewController*>(shown) != nullptr, c.showsApps);
        if (!c.showsApps) {
            EXPECT_EQ(shown, nullptr) << "nothing shown it cannot show";
        }
        // Dismissing the modal and clearing alerts between cases keeps each tap from finding the
        // previous one's screen.
        app->controller()->dismissModalViewControllerAnimated(false);
        platform::AlertView::resetVisibleAlerts();
    }
    sounds->effects.clear();
    tap(button("Back"));
    EXPECT_EQ(sounds->buttonSounds(), 1) << "back posts once";
}

TEST_F(AboutTamblewickControllerTest,
       MoreGamesPresentsTheAppsScreenWithTheOrientationsAndItsBackDismissesIt) {
    openAbout();
    tap(button("More games"));
    auto* apps = dynamic_cast<AppsViewController*>(app->controller()->modalViewController());
    ASSERT_TRUE(apps);
    // The apps screen takes the About screen's orientation setting and shows as a form sheet.
    EXPECT_EQ(apps->orientationSupport(), about()->orientationSupport());
    EXPECT_EQ(apps->modalPresentationStyle(), platform::ViewController::ModalPresentationStyle::FormSheet);
    EXPECT_TRUE(apps->TableView()) << "its layout file is in the bundle";
    platform::AlertView::resetVisibleAlerts();
    apps->backButtonPressed(nullptr);
    afterFade();
    EXPECT_EQ(app->controller()->modalViewController(), nullptr);
    EXPECT_TRUE(AboutTamblewickController::current()) << "the About screen stays";
}

TEST_F(AboutTamblewickControllerTest, EmailThenTwitterLeaveTheRootControllerAsShareDelegate) {
    auto share = platform::make<FakeShare>();
    game::QuibShareManager::install(share);
    openAbout();
    share->calls.clear(); // start-up's own setting
    // E-mail makes the About controller the share delegate, Twitter hands the role to the root
    // controller, and Facebook leaves it in place; Facebook alone asks to allow editing first.
    tap(button("E-mail"));
    EXPECT_EQ(share->delegate.get(), static_cast<platform::Object*>(about()));
    tap(button("Twitter"));
    EXPECT_EQ(share->delegate.get(), static_cast<platform::Object*>(app->controller()));
    tap(button("Facebook"));
    EXPECT_EQ(share->delegate.get(), static_cast<platform::Object*>(app->controller()))
        << "Facebook keeps it";
    EXPECT_EQ(share->calls, (std::vector<std::string>{"email", "twitter", "allow edit", "facebook"}));

    auto composer = platform::make<platform::ViewController>();
    // The composer is presented modally on the root controller; after the pop, some refreshes pass
    // before the modal slot is empty.
    about()->pushEmailShareViewController(composer.get());
    EXPECT_EQ(app->controller()->modalViewController(), composer.get());
    about()->popEmailShareViewController(composer.get());
    refreshes(30);
    EXPECT_EQ(app->controller()->modalViewController(), nullptr);
}

TEST_F(AboutTamblewickControllerTest, WithoutAnOrientationKeyThePortraitLayoutFollowsARotation) {
    std::string layout = layoutFile();
    {
        fixtures::TempSandbox bare;
        // The sandbox holds only the layout and an info dictionary with a version and no
        // orientation key.
        bare.addBundleFile("AboutTamblewickController.plist", layout);
        platform::Value info = platform::Value::dictionary();
        info.set("CFBundleShortVersionString", platform::Value("2.5"));
        bare.setInfoDictionary(info);
        auto controller = AboutTamblewickController::controllerFromLayout();
        ASSERT_TRUE(controller);
        // Without the key the setting is 2, all four orientations rotate, and the rotation
        // callback shows the layout that matches the new orientation.
        EXPECT_EQ(controller->orientationSupport(), 2);
        EXPECT_EQ(controller->versionLabel()->text(), "v2.5");
        for (int o = 1; o <= 4; ++o)
            EXPECT_TRUE(
                controller->shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation(o)));
        controller->willAnimateRotationToInterfaceOrientation(platform::InterfaceOrientation::Portrait, 0.3);
        EXPECT_FALSE(controller->portraitView()->isHidden());
        EXPECT_TRUE(controller->landscapeView()->isHidden());
        controller->willAnimateRotationToInterfaceOrientation(platform::InterfaceOrientation::LandscapeLeft,
                                                              0.3);
        EXPECT_TRUE(controller->portraitView()->isHidden());
        EXPECT_FALSE(controller->landscapeView()->isHidden());
    }
    // Points the main bundle back at the generated bundle for the rest of the test and the
    // fixture's TearDown.
    platform::Bundle::setMainBundlePath(test::generatedBundle());
}

TEST_F(AboutTamblewickControllerTest, BackFadesToTheMainMenuAndFreesTheController) {
    openAbout();
    platform::Weak<AboutTamblewickController> weak = about();
    platform::View* root = app->controller()->view();
    tap(button("Back"));
    // The view leaves the root at once, while the controller lives until one refresh later, after
    // the button's handling has ended.
    EXPECT_EQ(root->subviews().size(), 0u) << "the About view is removed";
    refreshes(1);
    EXPECT_EQ(weak.get(), nullptr) << "released once the button had finished";
    EXPECT_EQ(AboutTamblewickController::current(), nullptr);
    afterFade();
    EXPECT_TRUE(screen<MainMenu>());
}

// On the real services the rate and subscribe buttons put the property-list configuration's prompts up.
TEST_F(AboutTamblewickControllerTest, OnTheAppServicesRateAndSubscribeShowTheirPrompts) {
    // The app's own services take the place of the fakes, so the prompts come from the
    // property-list configuration as real alerts.
    game::installQuibServices();
    openAbout();
    struct Case {
        const char* title;
        std::string lastButton;
        int textFields;
    } cases[] = {{"Rate this game", "Rate It!", 0}, {"Subscribe", "Maybe Later", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        tap(button(c.title));
        std::vector<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        platform::AlertView* alert = alerts[0];
        // The rating alert ends with "Rate It!" and has no text fields; the subscribe alert ends
        // with "Maybe Later" and has three, with text fields counted only for a QuibAlertView.
        EXPECT_EQ(alert->buttonTitleAtIndex(alert->numberOfButtons() - 1), c.lastButton);
        auto* prompt = dynamic_cast<QuibAlertView*>(alert);
        EXPECT_EQ(prompt ? prompt->numberOfTextFields() : 0, c.textFields);
        // Each alert is dismissed and the list cleared, so the next tap finds only its own alert.
        alert->dismissWithClickedButtonIndex(0, false);
        platform::AlertView::resetVisibleAlerts();
    }
}

} // namespace about_tamblewick_controller_test
