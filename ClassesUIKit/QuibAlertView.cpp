#include "ClassesUIKit/QuibAlertView.h"

#include <algorithm>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Color.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using platform::Rect;
using platform::Ref;

QuibAlertView::~QuibAlertView() {
    if (beganOrientationNotifications_)
        platform::Device::currentDevice()->endGeneratingDeviceOrientationNotifications();
    platform::NotificationCenter::defaultCenter().removeObserver(
        this, platform::kDeviceOrientationDidChangeNotification, nullptr);
}

void QuibAlertView::addTextFieldWithValue(const std::string& value, const std::string& label) {
    Ref<platform::TextField> field = platform::makeView<platform::TextField>(platform::RectZero);
    field->setBackgroundColor(platform::Color::whiteColor().get());
    field->setText(value);
    field->setPlaceholder(label);
    field->setDelegate(this);
    field->setTag(numberOfTextFields());
    // Right above the panel: each new field comes before the earlier ones, which the layout counts on.
    for (const Ref<platform::View>& subview : subviews()) {
        if (dynamic_cast<platform::Label*>(subview.get()) ||
            dynamic_cast<platform::TextField*>(subview.get()))
            continue;
        insertSubviewAboveSubview(field.get(), subview.get());
        break;
    }
    if (textFields_.empty()) field->becomeFirstResponder();
    textFields_.push_back(field);
    layoutDone_ = false;
    setNeedsLayout();
    watchOrientation();
}

platform::TextField* QuibAlertView::textFieldAtIndex(int index) const {
    return index >= 0 && index < numberOfTextFields() ? textFields_[size_t(index)].get() : nullptr;
}

bool QuibAlertView::textFieldShouldReturn(platform::TextField* textField) {
    Ref<QuibAlertView> keep(this);
    Ref<platform::AlertViewDelegate> delegate(this->delegate());
    if (delegate) delegate->alertView(this, numberOfButtons() + textField->tag());
    return true;
}

void QuibAlertView::watchOrientation() {
    platform::Device* device = platform::Device::currentDevice();
    if (!beganOrientationNotifications_) {
        device->beginGeneratingDeviceOrientationNotifications();
        beganOrientationNotifications_ = true;
    }
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(this, platform::kDeviceOrientationDidChangeNotification, nullptr);
    center.addObserver(this, SEL(QuibAlertView, orientationChanged),
                       platform::kDeviceOrientationDidChangeNotification, nullptr);
}

void QuibAlertView::orientationChanged(platform::Notification*) {
    layoutDone_ = false;
    Rect frame = this->frame();
    frame.origin.y = 0;
    View::animateWithDuration(kMoveDuration, [&] { setFrame(frame); });
    setNeedsLayout();
    watchOrientation();
}

void QuibAlertView::show() {
    // The alert places its title, message and buttons afresh: the fields are laid out again over that.
    layoutDone_ = false;
    AlertView::show();
}

float QuibAlertView::maxLabelYCoordinate() const {
    float maxY = 0;
    // The alert keeps a title and a message label even when it has neither: an empty one is no label.
    for (const Ref<platform::View>& subview : subviews()) {
        auto* label = dynamic_cast<platform::Label*>(subview.get());
        if (label && !label->text().empty() && !label->isHidden())
            maxY = std::max(maxY, platform::rectMaxY(label->frame()));
    }
    return maxY;
}

void QuibAlertView::layoutSubviews() {
    AlertView::layoutSubviews();
    Rect frame = this->frame();
    // The alert re-placed its own views (a show, a new title): that is the base to grow from again.
    if (frame.size.height != laidOutHeight_) {
        layoutDone_ = false;
        baseHeight_ = frame.size.height;
        buttonShift_ = 0;
    }
    if (layoutDone_) return;
    const float n = float(numberOfTextFields());
    const float grow = kFieldSpacing * n;
    // A message longer than the standard alert's keeps its room: the fields never cover the buttons.
    frame.size.height = std::max(kHeight, baseHeight_) + grow;
    setFrame(frame);
    laidOutHeight_ = frame.size.height;
    float top = maxLabelYCoordinate() + kFieldTopGap;
    int counter = numberOfTextFields() - 1;
    for (const Ref<platform::View>& subview : subviews()) {
        platform::View* view = subview.get();
        Rect f = view->frame();
        if (dynamic_cast<platform::TextField*>(view)) {
            view->setFrame(
                platform::makeRect(kFieldX, top + kFieldSpacing * float(counter), kFieldWidth, kFieldHeight));
            --counter;
        } else if (dynamic_cast<platform::ImageView*>(view)) {
            f.size.height = frame.size.height;
            view->setFrame(f);
        } else if (!dynamic_cast<platform::Label*>(view)) {
            f.origin.y += grow - buttonShift_;
            view->setFrame(f);
        }
    }
    buttonShift_ = grow;
    layoutDone_ = true;
}
