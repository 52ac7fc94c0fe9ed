/*
 * Drives Facebook login and logout from a button press and runs the follow-up work a login needs.
 * A press shows the login dialog or a logout confirmation. The session then calls sessionDidLogin,
 * which copies the configured permissions. processPermissionsPending asks for them one at a time,
 * and each manager callback calls it again. The same pattern then walks the fan pages through
 * processBecomeFanPending, and the chain ends in loginComplete. Each dialog callback re-enables
 * the button that the press disabled.
 */
#include "social/FacebookLoginButton.h"

#include "ClassesUIKit/QuibMetrics.h"
#include "ClassesUIKit/QuibNetworkActivity.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "social/FBLoginDialog.h"
#include "social/FacebookConnect.h"
#include "social/FacebookFanDialog.h"
#include "social/FacebookSessionManager.h"

using platform::Ref;
using platform::Value;

namespace {
// Only styles 0 and 1 use this folder prefix; style 2 picture names have none.
const char* const kFolder = "Facebook.bundle/images/";

// Looks the text up as a key in the main bundle's localized strings.
std::string localized(const char* text) {
    return platform::Bundle::main()->localizedStringForKey(text, "", "");
}

// Both titles count as the login page's; dialogDidCancel uses this to tell a cancelled login from
// a closed fan page.
bool isLoginPageTitle(const std::string& title) {
    return title == "Connect to Facebook" || title == "Facebook Login";
}
} // namespace

FacebookLoginButton::FacebookLoginButton() = default;

// Undoes setSession's addObject, so the session's delegate list no longer holds this button.
FacebookLoginButton::~FacebookLoginButton() {
    if (session_) session_->delegates().removeObject(this);
}

// initButton can run more than once (initWithFrame, then awakeFromNib), so the dialog and delegate
// are cleared each time.
void FacebookLoginButton::initButton() {
    FacebookPictureButton::initButton();
    addTarget(this, SEL(FacebookLoginButton, touchUpInside), platform::ControlEventTouchUpInside);
    setSession(FBSession::session());
    dialog_ = nullptr;
    delegate_ = nullptr;
    updateImage();
}

void FacebookLoginButton::setSession(FBSession* session) {
    // Setting the same session does nothing, so facebookReadyToAct first sets nullptr to force a
    // re-attach.
    if (session == session_.get()) return;
    if (session_) session_->delegates().removeObject(this);
    session_.reset(session);
    if (session_) {
        // Only the newest button runs the work after a login.
        for (auto& delegate : session_->delegates().snapshot())
            if (auto* other = dynamic_cast<FacebookLoginButton*>(delegate.get()); other && other != this)
                session_->delegates().removeObject(delegate.get());
        // Added after the pruning above, so this is the only FacebookLoginButton in the list;
        // delegates of other kinds stay.
        session_->delegates().addObject(this);
    }
    updateImage();
}

// ---- pictures

std::string FacebookLoginButton::buttonImageName() const {
    // For example, when connected, style 2 gives "logout.png" and style 3 gives the folder path.
    // When not connected, style 3 gives "", which means no picture.
    const bool connected = session_ && session_->isConnected();
    const std::string folder = kFolder;
    if (connected) return style_ == 2 ? "logout.png" : folder + "logout.png";
    switch (style_) {
    case 0:
        return folder + "login.png";
    case 1:
        return folder + "login2.png";
    case 2:
        return "login.png";
    default:
        return {};
    }
}

// ---- pressing

void FacebookLoginButton::touchUpInside(platform::Object*) {
    // Keeps the button alive through the delegate call below, even if that call drops the last
    // other reference.
    Ref<FacebookLoginButton> self(this);
    // When offline, only the network alert appears; buttonPressed is not called.
    if (!QuibNetworkActivity::sharedInstance()->isNetworkReachableWithAlertMessage()) return;
    // A button made before the layer had a session (or left without one) logs in on the user's session:
    // a press must never come to nothing.
    if (!session_) {
        FBSession* session = FBSession::session();
        setSession(session ? session : FacebookSessionManager::sharedInstance()->session());
    }
    // True only when the login dialog opened; the logout confirmation counts as not shown.
    bool shown = false;
    if (session_ && session_->isConnected()) {
        Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
        alert->initWithTitle(localized("Logout Confirmation"),
                             localized("Are you sure you wish to log\nout of Facebook Connect?"), this,
                             localized("Cancel"), {localized("OK")});
        alert->show();
    } else if (session_) {
        // Stays disabled until one of the dialog callbacks re-enables it, so a second press cannot
        // stack a second login dialog.
        setUserInteractionEnabled(false);
        dialog_ = platform::make<FBLoginDialog>();
        dialog_->initWithSession(session_.get());
        dialog_->setDelegate(this);
        dialog_->show();
        shown = true;
    }
    // Called even when no session could be found; in that case shown is false.
    if (Ref<FacebookLoginButtonDelegate> delegate = delegate_.lock()) delegate->buttonPressed(this, shown);
}

void FacebookLoginButton::logout() {
    if (session_) session_->logout();
}

// Index 1 is OK, since Cancel was given first at index 0.
void FacebookLoginButton::alertView(platform::AlertView*, int buttonIndex) {
    if (buttonIndex == 1) logout();
}

// ---- after a login

void FacebookLoginButton::sessionDidLogin(FBSession*, std::uint64_t) {
    Ref<FacebookLoginButton> self(this);
    updateImage();
    // Copies the configured permissions fresh for each login. The fan list is filled only after
    // the permissions run out.
    permissionsPending_ = FacebookConnect::sharedInstance()->loginPermissions();
    becomeFanPending_.reset();
    processPermissionsPending();
}

FacebookPermissionManager* FacebookLoginButton::permissionManager() {
    // Created on first use and then reused for every permission of every login.
    if (!fbPermissionMgr_) {
        fbPermissionMgr_ = platform::make<FacebookPermissionManager>();
        fbPermissionMgr_->init();
        fbPermissionMgr_->setDelegate(this);
    }
    return fbPermissionMgr_.get();
}

FacebookFanManager* FacebookLoginButton::fanManager() {
    if (!fbFanMgr_) {
        fbFanMgr_ = platform::make<FacebookFanManager>();
        fbFanMgr_->setDelegate(this);
    }
    return fbFanMgr_.get();
}

void FacebookLoginButton::processPermissionsPending() {
    // One permission per call: the front is removed before asking. The manager's succeed or cancel
    // callback then calls back in here. For example, [a, b] asks a, then after its callback asks
    // b, and after that the fan pages begin.
    if (permissionsPending_ && !permissionsPending_->empty()) {
        std::string permission = permissionsPending_->front();
        permissionsPending_->erase(permissionsPending_->begin());
        permissionManager()->obtainPermissions(permission);
        return;
    }
    const auto& pages = FacebookConnect::sharedInstance()->becomeFanArray();
    // With no configured pages the list is empty, and processBecomeFanPending goes straight to
    // loginComplete.
    becomeFanPending_ = pages ? *pages : std::vector<std::string>{};
    processBecomeFanPending();
}

void FacebookLoginButton::processBecomeFanPending() {
    // Same pattern as the permissions: isFanResult, or a fan dialog's succeed, cancel or fail
    // callback, brings control back here for the next page.
    if (becomeFanPending_ && !becomeFanPending_->empty()) {
        std::string page = becomeFanPending_->front();
        becomeFanPending_->erase(becomeFanPending_->begin());
        fanManager()->becomeFan(page);
        return;
    }
    becomeFanPending_.reset();
    loginComplete();
}

void FacebookLoginButton::loginComplete() {
    Ref<FacebookLoginButton> self(this);
    // The delegate is told before the notification is posted.
    if (Ref<FacebookLoginButtonDelegate> delegate = delegate_.lock()) delegate->facebookLoginButtonDidLogin();
    platform::NotificationCenter::defaultCenter().postNotificationName(kDidLoginNotification, nullptr);
}

void FacebookLoginButton::obtainPermissionsSucceedResults(const Value&) {
    processPermissionsPending();
}

void FacebookLoginButton::obtainPermissionsCancelResults(const Value&) {
    processPermissionsPending();
}

// If the user is already a fan, the next page is checked at once. Otherwise the fan dialog's own
// callbacks move on when it closes.
void FacebookLoginButton::isFanResult(bool isFan, const std::string& fanId) {
    if (isFan) {
        processBecomeFanPending();
        return;
    }
    Ref<FacebookFanDialog> dialog = platform::make<FacebookFanDialog>();
    dialog->initWithFanId(fanId);
    dialog->setDelegate(this);
    dialog->show();
}

void FacebookLoginButton::obtainFanCancelResults(const Value&) {
    processBecomeFanPending();
}

// ---- after a logout

void FacebookLoginButton::sessionDidLogout(FBSession*) {
    Ref<FacebookLoginButton> self(this);
    updateImage();
    Ref<FacebookLoginButtonDelegate> delegate = delegate_.lock();
    // A delegate marked FacebookLoginButtonForgetsOnLogout is dropped and not told of the logout.
    // Any other delegate gets facebookLoginButtonDidLogout.
    if (delegate && dynamic_cast<FacebookLoginButtonForgetsOnLogout*>(delegate.get())) {
        delegate_ = nullptr;
        delegate = nullptr;
    }
    if (delegate) delegate->facebookLoginButtonDidLogout();
    platform::NotificationCenter::defaultCenter().postNotificationName(kDidLogoutNotification, nullptr);
}

// ---- dialogs

void FacebookLoginButton::dialogDidSucceed(FBDialog* dialog) {
    Ref<FacebookLoginButton> self(this);
    setUserInteractionEnabled(true);
    // Metrics record only the login dialog's success. A fan dialog's success moves on to the next
    // page after the delegate has heard of it.
    const bool fanPage = dynamic_cast<FacebookFanDialog*>(dialog) != nullptr;
    if (!fanPage) QuibMetrics::defaultMetrics()->socialMediaAction(kSocialMediaFacebookLogin);
    if (Ref<FacebookLoginButtonDelegate> delegate = delegate_.lock()) delegate->dialogDidSucceed(dialog);
    if (fanPage) processBecomeFanPending();
}

void FacebookLoginButton::dialogDidCancel(FBDialog* dialog) {
    Ref<FacebookLoginButton> self(this);
    setUserInteractionEnabled(true);
    const std::string title = dialog->title();
    // A fan dialog closed before its page loaded still shows the dialog's default title, which is also
    // the login page's: it is a fan page all the same, and the login it follows succeeded.
    const bool fanPage = dynamic_cast<FacebookFanDialog*>(dialog) != nullptr;
    if (isLoginPageTitle(title) && !fanPage) {
        Ref<FacebookLoginButtonDelegate> delegate = delegate_.lock();
        if (delegate) delegate->dialogDidCancel(dialog);
        if (delegate) delegate->facebookLoginButtonDidLoginFailed();
    } else if (title == "Facebook" || fanPage) {
        processBecomeFanPending();
    } else {
        // Any other title brings no delegate call; interaction was already re-enabled above.
        platform::log("Warning, unknown dialogDidCancel");
    }
}

void FacebookLoginButton::dialogDidFailWithError(FBDialog* dialog, platform::Error* error) {
    Ref<FacebookLoginButton> self(this);
    setUserInteractionEnabled(true);
    Ref<FacebookLoginButtonDelegate> delegate = delegate_.lock();
    if (delegate) delegate->dialogDidFailWithError(dialog, error);
    // A failed fan dialog moves on to the next page; a failed login dialog reports the login as
    // failed.
    if (dynamic_cast<FacebookFanDialog*>(dialog)) {
        processBecomeFanPending();
    } else if (delegate) {
        delegate->facebookLoginButtonDidLoginFailed();
    }
}

bool FacebookLoginButton::dialogShouldOpenURLInExternalBrowser(FBDialog* dialog, const std::string& url) {
    Ref<FacebookLoginButtonDelegate> delegate = delegate_.lock();
    // With no delegate, URLs open in the external browser.
    return delegate ? delegate->dialogShouldOpenURLInExternalBrowser(dialog, url) : true;
}

bool facebookReadyToAct(FacebookLoginButton* loginButton, FacebookLoginButtonDelegate* waiting,
                        const std::string& needLogin) {
    // Network reachability is checked before login state.
    if (!QuibNetworkActivity::sharedInstance()->isNetworkReachableWithAlertMessage()) return false;
    if (FacebookSessionManager::sharedInstance()->isLogin()) return true;
    // If logins may not be prompted, or no button was given, only the needLogin alert is shown.
    if (FacebookConnect::sharedInstance()->promptLogin() && loginButton) {
        Ref<FacebookLoginButton> button(loginButton);
        button->setDelegate(waiting);
        // Only the login button attached last to the session runs the work after a login: attach this
        // one again, since another button may have been attached since.
        button->setSession(nullptr);
        button->setSession(FBSession::session());
        // Runs the same path as a user's press, which opens the login dialog while the session is
        // not connected.
        button->touchUpInside(button.get());
    } else {
        Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
        alert->initWithTitle(localized("Facebook Connect"), localized(needLogin.c_str()), nullptr,
                             localized("OK"), {});
        alert->show();
    }
    // Returns false even when a login started; the caller learns of the finished login through
    // waiting.
    return false;
}
