// What the Facebook controls drawn as a picture share: a centred picture from the bundle named by the
// subclass for its style and state, its "_down" twin while pressed (the plain one dimmed when there is
// none), a clear background, and the picture's size for an empty frame. Main thread only.
#pragma once

#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

namespace platform {
class Image;
} // namespace platform

class FacebookPictureButton : public platform::Control {
public:
    // An empty frame takes the picture's size.
    bool initWithFrame(platform::Rect frame) override;
    void awakeFromNib();
    // Back to style 0 with a fresh picture view; subclasses add their own state and call updateImage.
    virtual void initButton();

    int style() const { return style_; }
    void setStyle(int style);

    void updateImage();
    // The picture's name for the style and the state ("" for none).
    virtual std::string buttonImageName() const = 0;
    std::string buttonHighlightedImageName() const;
    platform::Ref<platform::Image> buttonImage() const;
    platform::Ref<platform::Image> buttonHighlightedImage() const;
    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;
    platform::Size sizeThatFits(platform::Size size) const override;
    platform::ImageView* imageView() const { return imageView_.get(); }

protected:
    int style_ = 0;

private:
    platform::Ref<platform::ImageView> imageView_;
};
