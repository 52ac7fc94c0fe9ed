// The first row of the more-apps screen: the brand's banner. Laid out by the layout file
// "AppViewTitleCell" (an image view for the outlet "imageView"). Main thread.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"

class AppViewTitleCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AppViewTitleCell";

    // The layout's banner view (not the cell's built-in image view).
    platform::ImageView* imageView() const { return imageView_.get(); }
    void setImageView(platform::ImageView* view) { imageView_.reset(view); }

private:
    platform::Ref<platform::ImageView> imageView_;
};
