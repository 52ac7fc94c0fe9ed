/*
 * Implements the brand's About screen. open() builds the controller from its layout, whose loader
 * fills the outlets through acceptsOutlet and setOutlet and binds the buttons through actionNamed,
 * then lays its view over the root controller's view and holds it in gOpen. viewDidLoad reads the
 * version and the bundle's declared orientation into orientationSupport_, which viewWillAppear,
 * shouldAutorotate and willAnimateRotation use to choose between the landscape and portrait views.
 * Each button handler posts the button notification first, then hands off to the share manager, a
 * configuration prompt or a modal apps screen. backButtonPressed fades to the main menu and
 * releases gOpen on a later run-loop turn.
 */
#include "game/AboutTamblewickController.h"

#include <cmath>

#include "ClassesUIKit/AppsViewController.h"
#include "game/AppDelegate.h"
#include "game/MainMenu.h"
#include "game/MenuSupport.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Device.h"

using platform::Ref;

namespace {
// The open screen: kept from the brand button to its back button.
Ref<AboutTamblewickController> gOpen;

// Posted with no sender object; the application delegate observes this name and plays the button
// sound.
void announce() {
    platform::NotificationCenter::defaultCenter().postNotificationName(kOrvoButtonPressedNotification,
                                                                       nullptr);
}

// Null when the application's delegate is not an AppDelegate, so every caller checks the result
// before presenting on it.
platform::ViewController* rootController() {
    AppDelegate* app = AppDelegate::current();
    return app ? app->controller() : nullptr;
}
} // namespace

// The controller is made before the layout so the loader can wire outlets and actions into it.
// viewDidLoad is called by hand after setView, so the version label it fills is already set.
// Returns null when the layout yields no root view.
Ref<AboutTamblewickController> AboutTamblewickController::controllerFromLayout() {
    auto controller = platform::make<AboutTamblewickController>();
    Ref<platform::View> root = platform::loadLayout("AboutTamblewickController", controller.get());
    if (!root) return nullptr;
    controller->setView(root.get());
    controller->viewDidLoad();
    return controller;
}

void AboutTamblewickController::open() {
    platform::ViewController* root = rootController();
    Ref<AboutTamblewickController> controller = controllerFromLayout();
    // Both a root controller and a loaded screen are needed; if either is missing nothing is shown
    // and gOpen keeps whatever it held.
    if (!root || !controller) return;
    controller->view()->setTransform(
        platform::affineTransformTranslate(platform::affineTransformMakeRotation(float(2 * M_PI)), 0, 0));
    // The appearance calls bracket addSubview, so viewWillAppear picks the landscape or portrait
    // layout before the view is on screen.
    controller->viewWillAppear(false);
    root->view()->addSubview(controller->view());
    controller->viewDidAppear(false);
    // This stored reference keeps the controller alive after this function returns, until close()
    // or the back button releases it.
    gOpen = controller;
}

AboutTamblewickController* AboutTamblewickController::current() {
    return gOpen.get();
}

void AboutTamblewickController::close() {
    // Moving out of gOpen first makes current() null at once. The isViewLoaded check avoids
    // loading a view only to remove it.
    Ref<AboutTamblewickController> open = std::move(gOpen);
    if (open && open->isViewLoaded()) open->view()->removeFromSuperview();
}

void AboutTamblewickController::viewDidLoad() {
    ViewController::viewDidLoad();
    const platform::Value& info = platform::Bundle::main()->infoDictionary();
    // For example, a short version string "1.2" shows as "v1.2".
    if (versionLabel_) versionLabel_->setText("v" + info["CFBundleShortVersionString"].stringValue());
    const platform::Value& orientation = info["UIInterfaceOrientation"];
    // No declared orientation gives 2 (any). LandscapeRight or LandscapeLeft gives 0 (landscape
    // only). Any other string, portrait for example, gives 1.
    if (orientation.isNull())
        orientationSupport_ = 2;
    else if (orientation.stringValue() == "UIInterfaceOrientationLandscapeRight" ||
             orientation.stringValue() == "UIInterfaceOrientationLandscapeLeft")
        orientationSupport_ = 0;
    else
        orientationSupport_ = 1;
}

void AboutTamblewickController::showLayout(bool landscape) {
    if (landscapeView_) landscapeView_->setHidden(!landscape);
    if (portraitView_) portraitView_->setHidden(landscape);
}

void AboutTamblewickController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The declared orientation decides the layout; only with support 2 does the device's current
    // orientation choose it.
    if (orientationSupport_ == 0) {
        showLayout(true);
    } else if (orientationSupport_ == 1) {
        showLayout(false);
    } else {
        int device = int(platform::Device::currentDevice()->orientation());
        // Device orientations 3 and 4 count as landscape; any other value shows the portrait
        // layout.
        showLayout(device == 3 || device == 4);
    }
}

bool AboutTamblewickController::shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation o) {
    bool landscape = o == platform::InterfaceOrientation::LandscapeRight ||
                     o == platform::InterfaceOrientation::LandscapeLeft;
    if (orientationSupport_ == 0) return landscape;
    if (orientationSupport_ == 1) return !landscape;
    // With support 2 every orientation is accepted, portrait included.
    return true;
}

void AboutTamblewickController::willAnimateRotationToInterfaceOrientation(platform::InterfaceOrientation o,
                                                                          double) {
    showLayout(o == platform::InterfaceOrientation::LandscapeRight ||
               o == platform::InterfaceOrientation::LandscapeLeft);
}

// Drops the button and container references so those views can go with the unloaded view, before
// the base class unloads.
void AboutTamblewickController::viewDidUnload() {
    emailButton_ = facebookButton_ = twitterButton_ = nullptr;
    moreGoodiesButton_ = subscribeButton_ = rateButton_ = nullptr;
    landscapeView_ = portraitView_ = nullptr;
    ViewController::viewDidUnload();
}

void AboutTamblewickController::ShareThisAppWithEmail(platform::Object*) {
    announce();
    game::QuibShareManager* share = game::QuibShareManager::sharedInstance();
    // This controller is the delegate here, so the mail composer is presented and dismissed on the
    // root controller through push/popEmailShareViewController.
    share->setDelegate(this);
    share->shareViaEmail();
}

void AboutTamblewickController::ShareThisAppWithFacebook(platform::Object*) {
    announce();
    game::QuibShareManager* share = game::QuibShareManager::sharedInstance();
    share->setFacebookAllowEdit(true);
    share->shareViaFacebook();
}

void AboutTamblewickController::ShareThisAppWithTwitter(platform::Object*) {
    announce();
    game::QuibShareManager* share = game::QuibShareManager::sharedInstance();
    // The root controller is the delegate for tweets; the cast gives null when the root is not a
    // share delegate.
    share->setDelegate(dynamic_cast<game::QuibShareManagerDelegate*>(rootController()));
    share->shareViaTwitter();
}

void AboutTamblewickController::SubscribeButtonPressed(platform::Object*) {
    announce();
    game::QuibConfiguration::sharedInstance()->presentUserInfoPrompt();
}

void AboutTamblewickController::RateButtonPressed(platform::Object*) {
    announce();
    game::QuibConfiguration::sharedInstance()->presentRatingPrompt();
}

void AboutTamblewickController::MoreGoodiesButtonPressed(platform::Object*) {
    announce();
    platform::ViewController* root = rootController();
    if (!root) return;
    // The screen loads its own layout and dismisses itself.
    Ref<AppsViewController> apps = platform::make<AppsViewController>();
    // Passing the support on keeps the apps screen to the same orientations as this screen.
    apps->setOrientationSupport(orientationSupport_);
    apps->setModalPresentationStyle(platform::ViewController::ModalPresentationStyle::FormSheet);
    root->presentModalViewController(apps.get(), true);
}

void AboutTamblewickController::backButtonPressed(platform::Object*) {
    // The scene change to the main menu starts before the view leaves, so the menu shows once this
    // screen is gone.
    game::fadeTo(MainMenu::scene());
    announce();
    view()->removeFromSuperview();
    // Released once the button has finished sending: its view tree belongs to this controller.
    if (gOpen.get() == this) platform::RunLoop::main().perform([] { gOpen = nullptr; });
}

// Presents only when both the composer and a root controller exist.
void AboutTamblewickController::pushEmailShareViewController(platform::ViewController* controller) {
    if (controller && rootController()) rootController()->presentModalViewController(controller, true);
}

void AboutTamblewickController::popEmailShareViewController(platform::ViewController*) {
    if (rootController()) rootController()->dismissModalViewControllerAnimated(true);
}

// Labels must be Labels and buttons must be Buttons, while the two containers may be any view; any
// other name is refused.
bool AboutTamblewickController::acceptsOutlet(const std::string& name, platform::View* view) const {
    if (name == "versionLabel" || name == "versionLabelPortrait") return dynamic_cast<platform::Label*>(view);
    if (name == "emailButton" || name == "facebookButton" || name == "twitterButton" ||
        name == "moreGoodiesButton" || name == "subscribeButton" || name == "rateButton")
        return dynamic_cast<platform::Button*>(view);
    return name == "landscapeView" || name == "portraitView";
}

// A view of the wrong kind resets that outlet to null through the failed cast; names matching no
// outlet change nothing.
void AboutTamblewickController::setOutlet(const std::string& name, platform::View* view) {
    auto* label = dynamic_cast<platform::Label*>(view);
    auto* button = dynamic_cast<platform::Button*>(view);
    if (name == "versionLabel") versionLabel_.reset(label);
    if (name == "versionLabelPortrait") versionLabelPortrait_.reset(label);
    if (name == "emailButton") emailButton_.reset(button);
    if (name == "facebookButton") facebookButton_.reset(button);
    if (name == "twitterButton") twitterButton_.reset(button);
    if (name == "moreGoodiesButton") moreGoodiesButton_.reset(button);
    if (name == "subscribeButton") subscribeButton_.reset(button);
    if (name == "rateButton") rateButton_.reset(button);
    if (name == "landscapeView") landscapeView_.reset(view);
    if (name == "portraitView") portraitView_.reset(view);
}

// Layout action names carry a trailing colon; an unknown name gives an empty action.
platform::Control::Action AboutTamblewickController::actionNamed(const std::string& name) const {
    using C = AboutTamblewickController;
    if (name == "ShareThisAppWithEmail:") return SEL(C, ShareThisAppWithEmail);
    if (name == "ShareThisAppWithFacebook:") return SEL(C, ShareThisAppWithFacebook);
    if (name == "ShareThisAppWithTwitter:") return SEL(C, ShareThisAppWithTwitter);
    if (name == "SubscribeButtonPressed:") return SEL(C, SubscribeButtonPressed);
    if (name == "MoreGoodiesButtonPressed:") return SEL(C, MoreGoodiesButtonPressed);
    if (name == "RateButtonPressed:") return SEL(C, RateButtonPressed);
    if (name == "backButtonPressed:") return SEL(C, backButtonPressed);
    return {};
}
