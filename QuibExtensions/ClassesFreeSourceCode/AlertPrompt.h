// An alert that asks for a line of text: a message of blank space makes room for a text field below the
// title, and the alert sits 95 points lower than usual so the keyboard does not cover it. Main thread only.
#pragma once

#include <string>

#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"

class AlertPrompt : public platform::AlertView {
public:
    // The field's frame in the alert (points).
    static constexpr platform::Rect kTextFieldFrame{{12, 66}, {260, 25}};

    // The cancel button, then one button titled `okButtonTitle`; the field shows `textFieldText`.
    bool initWithTitle(const std::string& title, platform::AlertViewDelegate* delegate,
                       const std::string& cancelButtonTitle, const std::string& okButtonTitle,
                       const std::string& textFieldText);

    platform::TextField* textField() const { return textField_.get(); }
    // The field's text as it stands.
    std::string enteredText() const;

    // Starts editing the field, then shows the alert.
    void show() override;
    // Keeps the buttons below the field, growing the alert when the message's blank line is too short for
    // it.
    void layoutSubviews() override;

private:
    platform::Ref<platform::TextField> textField_;
};
