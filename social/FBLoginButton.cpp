/*
 * Picks the button's picture from its style and whether its session is connected, and acts on
 * presses: a login dialog while not connected, a logout confirmation while connected. The button
 * joins its session's delegate list on `setSession` and leaves it on replacement or destruction,
 * so session logins and logouts reach `sessionDidLogin` and `sessionDidLogout`, which refresh the
 * picture and forward to the delegate.
 */
#include "social/FBLoginButton.h"

#include "platform/foundation/Bundle.h"
#include "social/FBDialog.h"
#include "social/FBLoginDialog.h"

using platform::Ref;

namespace {
std::string localized(const char* text) {
    return platform::Bundle::main()->localizedStringForKey(text, "", "");
}
} // namespace

FBLoginButton::FBLoginButton() = default;

FBLoginButton::~FBLoginButton() {
    if (session_) session_->delegates().removeObject(this);
}

void FBLoginButton::initButton() {
    FacebookPictureButton::initButton();
    addTarget(this, SEL(FBLoginButton, touchUpInside), platform::ControlEventTouchUpInside);
    // Joining the session's delegate list happens here, after the touch target is set.
    setSession(FBSession::session());
    updateImage();
}

void FBLoginButton::setSession(FBSession* session) {
    // Setting the same session again changes nothing, and the picture is not redrawn.
    if (session == session_.get()) return;
    if (session_) session_->delegates().removeObject(this);
    session_.reset(session);
    if (session_) session_->delegates().addObject(this);
    updateImage();
}

std::string FBLoginButton::buttonImageName() const {
    const bool connected = session_ && session_->isConnected();
    const char* name = nullptr;
    if (connected) {
        // When connected, only style 2 has its own logout picture; every other style, even one
        // outside 0 to 2, shows "logout.png".
        name = style_ == 2 ? "logoutsq.png" : "logout.png";
    } else {
        switch (style_) {
        case 0:
            name = "login.png";
            break;
        case 1:
            name = "login2.png";
            break;
        case 2:
            name = "loginsq.png";
            break;
        default:
            // When not connected, a style outside 0 to 2 has no picture: the name is empty, with
            // no folder prefix.
            return {};
        }
    }
    return std::string(kImageFolder) + name;
}

void FBLoginButton::touchUpInside(platform::Object*) {
    // Holds the button for the whole call, so that showing the dialog or alert cannot free it
    // mid-method.
    Ref<FBLoginButton> self(this);
    if (!session_) return;
    if (!session_->isConnected()) {
        // Each press makes a new dialog on this button's session, replacing and releasing the one
        // shown before.
        dialog_ = platform::make<FBLoginDialog>();
        dialog_->initWithSession(session_.get());
        dialog_->show();
        return;
    }
    Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
    // "Cancel" becomes button index 0 and "Logout" index 1, the index `alertView` tests.
    alert->initWithTitle(localized("Logout Confirmation"),
                         localized("Are you sure you wish to log out of Facebook Connect?"), this,
                         localized("Cancel"), {localized("Logout")});
    alert->show();
}

void FBLoginButton::alertView(platform::AlertView*, int buttonIndex) {
    // Only "Logout" (index 1) logs out; Cancel and any other index do nothing.
    if (buttonIndex == 1 && session_) session_->logout();
}

void FBLoginButton::sessionDidLogin(FBSession* session, std::uint64_t uid) {
    // Held so that the delegate call cannot free the button before this method returns.
    Ref<FBLoginButton> self(this);
    updateImage();
    if (Ref<FBSessionDelegate> delegate = delegate_.lock()) delegate->sessionDidLogin(session, uid);
}

void FBLoginButton::sessionDidLogout(FBSession* session) {
    Ref<FBLoginButton> self(this);
    updateImage();
    if (Ref<FBSessionDelegate> delegate = delegate_.lock()) delegate->sessionDidLogout(session);
}
