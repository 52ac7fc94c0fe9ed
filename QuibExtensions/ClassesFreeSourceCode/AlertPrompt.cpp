/*
 * Builds a text-entry alert on the platform alert view. The padded message reserves space, a white
 * field is added at a fixed frame and the whole alert is shifted down. Layout then pushes the
 * buttons below the field when they would overlap it.
 */
#include "QuibExtensions/ClassesFreeSourceCode/AlertPrompt.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"

using namespace platform;

bool AlertPrompt::initWithTitle(const std::string& title, AlertViewDelegate* delegate,
                                const std::string& cancelButtonTitle, const std::string& okButtonTitle,
                                const std::string& textFieldText) {
    // 44 spaces keep a line of room for the field.
    if (!AlertView::initWithTitle(title, std::string(44, ' '), delegate, cancelButtonTitle, {okButtonTitle}))
        return false;
    textField_ = makeView<TextField>(kTextFieldFrame);
    textField_->setText(textFieldText);
    textField_->setBackgroundColor(Color::whiteColor().get());
    addSubview(textField_.get());
    setTransform(affineTransformMakeTranslation(0, 95));
    return true;
}

std::string AlertPrompt::enteredText() const {
    return textField_ ? textField_->text() : std::string();
}

void AlertPrompt::show() {
    if (textField_) textField_->becomeFirstResponder();
    AlertView::show();
}

void AlertPrompt::layoutSubviews() {
    AlertView::layoutSubviews();
    // top is the highest button edge, and nothing moves when it lies at least 8 points below the
    // field. With the field's bottom at 91, below is 99, so a button at 90 moves every button 9
    // points down and the alert grows by 9.
    if (!textField_ || numberOfButtons() == 0) return;
    float top = buttonAtIndex(0)->frame().origin.y;
    for (int i = 1; i < numberOfButtons(); ++i)
        top = std::min(top, buttonAtIndex(i)->frame().origin.y);
    float below = rectMaxY(textField_->frame()) + 8;
    if (top >= below) return;
    float grow = below - top;
    for (int i = 0; i < numberOfButtons(); ++i) {
        Rect f = buttonAtIndex(i)->frame();
        f.origin.y += grow;
        buttonAtIndex(i)->setFrame(f);
    }
    // The background fills the alert; it grows with it.
    Rect old = bounds();
    Rect grown{old.origin, {old.size.width, old.size.height + grow}};
    // Subviews are matched by exact equality of their frame with the old bounds.
    for (const auto& subview : subviews())
        if (subview->frame() == old) subview->setFrame(grown);
    setBounds(grown);
}
