/*
 * Shows the picture a subclass names in buttonImageName, in a centred image view that fills the
 * bounds. updateImage switches to the "_down" variant while the button is pressed. A zero frame
 * sizes the button to its picture.
 */
#include "social/FacebookPictureButton.h"

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "social/FBDialog.h"

using platform::Ref;

bool FacebookPictureButton::initWithFrame(platform::Rect frame) {
    if (!Control::initWithFrame(frame)) return false;
    initButton();
    // Runs only when both sides are zero; the size then comes from sizeThatFits, which is the
    // current picture's size.
    if (frame.size.width == 0 && frame.size.height == 0) sizeToFit();
    return true;
}

void FacebookPictureButton::awakeFromNib() {
    initButton();
}

void FacebookPictureButton::initButton() {
    style_ = 0;
    // On a repeated initButton the old image view is removed first, so only one image view stays.
    if (imageView_) imageView_->removeFromSuperview();
    imageView_ = platform::makeView<platform::ImageView>(platform::RectZero);
    imageView_->setContentMode(platform::ViewContentMode::Center);
    addSubview(imageView_.get());
    setBackgroundColor(platform::Color::clearColor().get());
    setOpaque(false);
}

void FacebookPictureButton::setStyle(int style) {
    style_ = style;
    updateImage();
}

std::string FacebookPictureButton::buttonHighlightedImageName() const {
    std::string name = buttonImageName();
    // Replaces the last four characters, the ".png", so "login.png" becomes "login_down.png".
    return name.empty() ? name : name.substr(0, name.size() - 4) + "_down.png";
}

Ref<platform::Image> FacebookPictureButton::buttonImage() const {
    std::string name = buttonImageName();
    return name.empty() ? nullptr : FBDialog::bundleImage(name);
}

Ref<platform::Image> FacebookPictureButton::buttonHighlightedImage() const {
    std::string name = buttonHighlightedImageName();
    return name.empty() ? nullptr : FBDialog::bundleImage(name);
}

void FacebookPictureButton::updateImage() {
    if (!imageView_) return;
    Ref<platform::Image> pressed = isHighlighted() ? buttonHighlightedImage() : nullptr;
    imageView_->setImage(pressed ? pressed.get() : buttonImage().get());
    // While highlighted with no "_down" picture, the normal picture is shown at 60% opacity
    // instead.
    imageView_->setAlpha(isHighlighted() && !pressed ? 0.6f : 1.0f);
    setNeedsLayout();
}

void FacebookPictureButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    updateImage();
}

void FacebookPictureButton::layoutSubviews() {
    Control::layoutSubviews();
    if (imageView_) imageView_->setFrame(bounds());
}

platform::Size FacebookPictureButton::sizeThatFits(platform::Size) const {
    platform::Image* image = imageView_ ? imageView_->image() : nullptr;
    return image ? image->size() : platform::SizeZero;
}
