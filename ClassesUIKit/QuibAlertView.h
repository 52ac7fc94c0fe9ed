// The platform's alert with text fields stacked between its message and its buttons. The alert grows by
// kFieldSpacing per field (never below kHeight plus that), the fields read top to bottom in the order
// added, and the return key of a field presses a button past the last real one: index = number of buttons
// + the field's index (with two buttons the fields report 2, 3 and 4), the alert staying on screen.
//
// While it has fields it watches the device's orientation: a turn moves it to the top of the screen and
// lays the fields out again. It begins the device's orientation notifications once and ends them when it
// goes. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"

namespace platform {
class Notification;
}

class QuibAlertView : public platform::AlertView, public platform::TextFieldDelegate {
public:
    // Points and seconds.
    static constexpr float kHeight = 105;
    static constexpr float kFieldSpacing = 35; // between field tops, and what each field adds
    static constexpr float kFieldX = 13, kFieldWidth = 258, kFieldHeight = 25;
    static constexpr float kFieldTopGap = 10; // below the lowest label
    static constexpr double kMoveDuration = 0.1;

    ~QuibAlertView() override;

    // A field showing `value`, with `label` as its placeholder; the first one added starts editing when the
    // alert shows.
    void addTextFieldWithValue(const std::string& value, const std::string& label);
    // Null when there is no field at `index`.
    platform::TextField* textFieldAtIndex(int index) const;
    int numberOfTextFields() const { return static_cast<int>(textFields_.size()); }

    bool textFieldShouldReturn(platform::TextField* textField) override;
    void show() override;
    void layoutSubviews() override;
    // The lowest bottom edge among the labels showing text (title, message), 0 without any.
    float maxLabelYCoordinate() const;
    void orientationChanged(platform::Notification* notification);
    bool layoutDone() const { return layoutDone_; }
    void setLayoutDone(bool done) { layoutDone_ = done; }

private:
    void watchOrientation();

    std::vector<platform::Ref<platform::TextField>> textFields_;
    bool layoutDone_ = false;
    // Whether this alert began the device's orientation notifications (it ends them when it goes).
    bool beganOrientationNotifications_ = false;
    // What the fields' layout last did, so that a second pass (a rotation, another field) moves the buttons
    // only by what changed, and a re-placing by the alert itself (its height differs) is noticed.
    float buttonShift_ = 0, laidOutHeight_ = -1, baseHeight_ = 0;
};
