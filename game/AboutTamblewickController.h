// The brand's About screen: a view controller laid over the GL view (the director runs an empty scene
// meanwhile), loaded from the layout file "AboutTamblewickController", with a landscape and a portrait
// layout, the version, and buttons to rate, subscribe, see more applications, share by e-mail, Facebook
// or Twitter, and go back. Each button posts "orvoButtonPressedNotification" exactly once, which the
// application delegate answers with the button sound. The main menu keeps it alive from the brand
// button until its back button releases it. Main thread only.
#pragma once

#include "game/ServiceSeams.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/ViewController.h"

class AboutTamblewickController : public platform::ViewController,
                                  public platform::LayoutOwner,
                                  public game::QuibShareManagerDelegate {
public:
    // Null (logged) when its layout file is refused.
    static platform::Ref<AboutTamblewickController> controllerFromLayout();
    // Opens the screen over the root controller's view; it stays until its back button.
    static void open();
    // The open screen, or null.
    static AboutTamblewickController* current();
    // Drops the open screen without going back (the application ends; tests).
    static void close();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) override;
    void willAnimateRotationToInterfaceOrientation(platform::InterfaceOrientation orientation,
                                                   double duration);
    void viewDidUnload() override;

    void ShareThisAppWithEmail(platform::Object* sender);
    void ShareThisAppWithFacebook(platform::Object* sender);
    void ShareThisAppWithTwitter(platform::Object* sender);
    void SubscribeButtonPressed(platform::Object* sender);
    void MoreGoodiesButtonPressed(platform::Object* sender);
    void RateButtonPressed(platform::Object* sender);
    void backButtonPressed(platform::Object* sender);

    void pushEmailShareViewController(platform::ViewController* controller) override;
    void popEmailShareViewController(platform::ViewController* controller) override;

    // 0 landscape only, 1 portrait only, 2 every orientation.
    int orientationSupport() const { return orientationSupport_; }

    platform::Label* versionLabel() const { return versionLabel_.get(); }
    platform::Label* versionLabelPortrait() const { return versionLabelPortrait_.get(); }
    platform::View* landscapeView() const { return landscapeView_.get(); }
    platform::View* portraitView() const { return portraitView_.get(); }
    platform::Button* emailButton() const { return emailButton_.get(); }

    bool acceptsOutlet(const std::string& name, platform::View* view) const override;
    void setOutlet(const std::string& name, platform::View* view) override;
    platform::Object* actionTarget() override { return this; }
    platform::Control::Action actionNamed(const std::string& name) const override;

private:
    void showLayout(bool landscape);

    platform::Ref<platform::Label> versionLabel_, versionLabelPortrait_;
    platform::Ref<platform::Button> emailButton_, facebookButton_, twitterButton_;
    platform::Ref<platform::Button> moreGoodiesButton_, subscribeButton_, rateButton_;
    platform::Ref<platform::View> landscapeView_, portraitView_;
    int orientationSupport_ = 2;
};
