#include "social/FBLoginButton.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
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

bool FBLoginButton::initWithFrame(platform::Rect frame) {
    if (!Control::initWithFrame(frame)) return false;
    initButton();
    if (frame.size.width == 0 && frame.size.height == 0) sizeToFit();
    return true;
}

void FBLoginButton::awakeFromNib() {
    initButton();
}

void FBLoginButton::initButton() {
    style_ = 0;
    if (imageView_) imageView_->removeFromSuperview();
    imageView_ = platform::makeView<platform::ImageView>(platform::RectZero);
    imageView_->setContentMode(platform::ViewContentMode::Center);
    addSubview(imageView_.get());
    setBackgroundColor(platform::Color::clearColor().get());
    setOpaque(false);
    addTarget(this, SEL(FBLoginButton, touchUpInside), platform::ControlEventTouchUpInside);
    setSession(FBSession::session());
    updateImage();
}

void FBLoginButton::setStyle(int style) {
    style_ = style;
    updateImage();
}

void FBLoginButton::setSession(FBSession* session) {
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
            return {};
        }
    }
    return std::string(kImageFolder) + name;
}

std::string FBLoginButton::buttonHighlightedImageName() const {
    std::string name = buttonImageName();
    if (name.empty()) return name;
    return name.substr(0, name.size() - 4) + "_down.png";
}

Ref<platform::Image> FBLoginButton::buttonImage() const {
    std::string name = buttonImageName();
    return name.empty() ? nullptr : FBDialog::bundleImage(name);
}

Ref<platform::Image> FBLoginButton::buttonHighlightedImage() const {
    std::string name = buttonHighlightedImageName();
    return name.empty() ? nullptr : FBDialog::bundleImage(name);
}

void FBLoginButton::updateImage() {
    if (!imageView_) return;
    imageView_->setImage((isHighlighted() ? buttonHighlightedImage() : buttonImage()).get());
    setNeedsLayout();
}

void FBLoginButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    updateImage();
}

void FBLoginButton::layoutSubviews() {
    Control::layoutSubviews();
    if (imageView_) imageView_->setFrame(bounds());
}

platform::Size FBLoginButton::sizeThatFits(platform::Size) const {
    platform::Image* image = imageView_ ? imageView_->image() : nullptr;
    return image ? image->size() : platform::SizeZero;
}

void FBLoginButton::touchUpInside(platform::Object*) {
    Ref<FBLoginButton> self(this);
    if (!session_) return;
    if (!session_->isConnected()) {
        dialog_ = platform::make<FBLoginDialog>();
        dialog_->initWithSession(session_.get());
        dialog_->show();
        return;
    }
    Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
    alert->initWithTitle(localized("Logout Confirmation"),
                         localized("Are you sure you wish to log out of Facebook Connect?"), this,
                         localized("Cancel"), {localized("Logout")});
    alert->show();
}

void FBLoginButton::alertView(platform::AlertView*, int buttonIndex) {
    if (buttonIndex == 1 && session_) session_->logout();
}

void FBLoginButton::sessionDidLogin(FBSession* session, std::uint64_t uid) {
    Ref<FBLoginButton> self(this);
    updateImage();
    if (Ref<FBSessionDelegate> delegate = delegate_.lock()) delegate->sessionDidLogin(session, uid);
}

void FBLoginButton::sessionDidLogout(FBSession* session) {
    Ref<FBLoginButton> self(this);
    updateImage();
    if (Ref<FBSessionDelegate> delegate = delegate_.lock()) delegate->sessionDidLogout(session);
}
