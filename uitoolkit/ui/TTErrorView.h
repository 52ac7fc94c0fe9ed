// The centred block of an image, a title and a subtitle that a screen shows when it has nothing to show
// (empty, or failed). The image is left out when the view is too short for all three. Colours and fonts
// come from the global style sheet at creation. Main thread only.
#pragma once

#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class TTErrorView : public platform::View {
public:
    ~TTErrorView() override;
    // Builds the image view and the two labels.
    bool initWithFrame(platform::Rect frame) override;
    // A zero frame, then the three setters.
    bool initWithTitle(std::string title, std::string subtitle, platform::Image* image);

    // The image view's image (kept) and the labels' texts.
    platform::Image* image() const;
    void setImage(platform::Image* image);
    const std::string& title() const { return titleView_->text(); }
    void setTitle(std::string title);
    const std::string& subtitle() const { return subtitleView_->text(); }
    void setSubtitle(std::string subtitle);

    // The subviews, owned by the view.
    platform::ImageView* imageView() const { return imageView_.get(); }
    platform::Label* titleView() const { return titleView_.get(); }
    platform::Label* subtitleView() const { return subtitleView_.get(); }

    // Sizes the three to fit (the subtitle within the width less 20) and stacks them in the middle: 30
    // points under the image, 20 under the title. A label without text keeps its old place.
    void layoutSubviews() override;

private:
    platform::Ref<platform::ImageView> imageView_;
    platform::Ref<platform::Label> titleView_;
    platform::Ref<platform::Label> subtitleView_;
};
