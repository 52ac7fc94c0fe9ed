// A page about one application of the more-apps feed: its name, release text, description and icon, and a
// button that leaves for its store page after the user agrees. Nothing opens it yet. Main thread.
#pragma once

#include "ClassesUIKit/AppInfo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

class AppsDetailsViewController : public platform::ViewController, public platform::AlertViewDelegate {
public:
    AppInfo* item() const { return item_.get(); }
    void setItem(AppInfo* item) { item_.reset(item); }
    platform::Label* date() const { return date_.get(); }
    platform::Label* name() const { return name_.get(); }
    platform::Label* duration() const { return duration_.get(); }
    platform::TextView* details() const { return details_.get(); }
    platform::ImageView* thumbnail() const { return thumbnail_.get(); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void iTunesTouchUpInside(platform::Object* sender);
    // "OK" (index 1) opens the store page.
    void alertView(platform::AlertView* alertView, int buttonIndex) override;

private:
    platform::Ref<AppInfo> item_;
    platform::Ref<platform::Label> date_, name_, duration_;
    platform::Ref<platform::TextView> details_;
    platform::Ref<platform::ImageView> thumbnail_;
};
