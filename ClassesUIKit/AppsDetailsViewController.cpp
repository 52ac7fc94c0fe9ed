/*
 * Shows one AppInfo on a page built in code. loadView creates fixed-frame views and a store
 * button. viewWillAppear fills those views from item_. The button opens a confirmation alert whose
 * delegate callback opens the item's store URL.
 */
#include "ClassesUIKit/AppsDetailsViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;

void AppsDetailsViewController::loadView() {
    ViewController::loadView();
    // No layout file names this page: its views are placed here.
    thumbnail_ = makeView<ImageView>(makeRect(10, 10, 57, 57));
    name_ = makeView<Label>(makeRect(77, 10, 233, 24));
    date_ = makeView<Label>(makeRect(77, 36, 233, 20));
    duration_ = makeView<Label>(makeRect(77, 56, 233, 20));
    details_ = makeView<TextView>(makeRect(10, 80, 300, 300));
    // Read-only, so the description can be scrolled but not changed.
    details_->setEditable(false);
    Ref<Button> store = Button::buttonWithType(ButtonType::RoundedRect);
    store->setFrame(makeRect(10, 390, 300, 40));
    store->setTitle("View in Store", ControlStateNormal);
    // The button is held by its superview only; no member keeps it.
    store->addTarget(this, SEL(AppsDetailsViewController, iTunesTouchUpInside), ControlEventTouchUpInside);
    for (View* v : std::initializer_list<View*>{thumbnail_.get(), name_.get(), date_.get(), duration_.get(),
                                                details_.get(), store.get()})
        view()->addSubview(v);
}

void AppsDetailsViewController::viewWillAppear(bool animated) {
    // Reading view() loads the view first, so the outlet members exist before they are filled.
    view();
    if (item_) {
        date_->setText(item_->Released());
        name_->setText(item_->Title());
        details_->setText(item_->Description().value_or(""));
        std::optional<Bytes> icon = item_->GetIconData();
        // A missing path, a missing file or unreadable bytes all leave the thumbnail empty.
        Ref<Image> picture = icon ? Image::imageWithData(*icon) : nullptr;
        thumbnail_->setImage(picture.get());
    }
    ViewController::viewWillAppear(animated);
}

void AppsDetailsViewController::iTunesTouchUpInside(Object*) {
    Ref<AlertView> alert = make<AlertView>();
    alert->initWithTitle("Open Safari", "Are you sure you wish to exit the application and open Safari?",
                         this, "Cancel", {"OK"});
    alert->show();
}

void AppsDetailsViewController::alertView(AlertView*, int buttonIndex) {
    // Index 1 is the first of the other buttons ("OK"); index 0 is Cancel.
    if (buttonIndex == 1 && item_) Application::sharedApplication()->openURL(item_->StoreUrl());
}
