// A row of the Twitter feed screen: the status text, a retweet button and a background, laid out by the
// layout file "TwitterViewControllerTableTemplateItem" (see TwitterViewController). Main thread.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

class TwitterViewControllerTableTemplateItem : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TemplateCell";

    platform::TextView* Body() const { return Body_.get(); }
    platform::Button* RetweetButton() const { return RetweetButton_.get(); }
    platform::ImageView* Background() const { return Background_.get(); }
    void setBody(platform::TextView* view) { Body_.reset(view); }
    void setRetweetButton(platform::Button* button) { RetweetButton_.reset(button); }
    void setBackground(platform::ImageView* view) { Background_.reset(view); }

private:
    platform::Ref<platform::TextView> Body_;
    platform::Ref<platform::Button> RetweetButton_;
    platform::Ref<platform::ImageView> Background_;
};
