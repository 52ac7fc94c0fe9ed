// The search field's own platform delegate: it lets the field schedule its searches around every change,
// the clear button and the return key, and passes each callback on to the client's delegate.
#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/TextField.h"

class TTSearchTextField;

class TTSearchTextFieldInternal : public platform::Object, public platform::TextFieldDelegate {
public:
    bool initWithTextField(TTSearchTextField* textField);

    TTSearchTextField* textField() const { return textField_; }
    platform::TextFieldDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(platform::TextFieldDelegate* delegate) { delegate_ = delegate; }

    bool textFieldShouldBeginEditing(platform::TextField* textField) override;
    void textFieldDidBeginEditing(platform::TextField* textField) override;
    bool textFieldShouldEndEditing(platform::TextField* textField) override;
    void textFieldDidEndEditing(platform::TextField* textField) override;
    bool textFieldShouldChangeCharactersInRange(platform::TextField* textField, platform::Range range,
                                                const std::string& string) override;
    bool textFieldShouldClear(platform::TextField* textField) override;
    bool textFieldShouldReturn(platform::TextField* textField) override;

private:
    TTSearchTextField* textField_ = nullptr; // owns this object
    platform::Weak<platform::TextFieldDelegate> delegate_;
};
