// A text-entry view that starts as a one-line text field and becomes a scrolling multi-line text view
// once its text needs more than one line (on return, or when the text measures taller), growing its own
// height line by line between a minimum and a maximum number of lines; it goes back to the field when the
// text fits one line again. One delegate hears begin, end, change, return and resize whichever control is
// active, and the switch itself is not heard as an end and a begin.
//
// The text attributes and traits are the field's; set while the text view exists they go to both, so the
// text is measured and drawn alike. Main thread only; the steps below "internal steps" are public for the
// internal delegate object and for subclasses.
#pragma once

#include <string>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "uitoolkit/ui/TTTextEditorDelegate.h"
#include "uitoolkit/ui/TTTextEditorInternal.h"
#include "uitoolkit/ui/TTTextView.h"
#include "uitoolkit/ui/TTView.h"

class TTTextEditor : public TTView {
public:
    ~TTTextEditor() override;
    // Makes the internal object and the text field (a zero frame, laid out later).
    bool initWithFrame(platform::Rect frame) override;

    // ---- text attributes and traits (read from the field)
    platform::Color* textColor() const { return textField_->textColor(); }
    void setTextColor(platform::Color* color);
    platform::Font* font() const { return textField_->font(); }
    void setFont(platform::Font* font);
    const std::string& placeholder() const { return textField_->placeholder(); }
    void setPlaceholder(const std::string& placeholder);
    const platform::TextInputTraits& textInputTraits() const { return textField_->textInputTraits(); }
    void setTextInputTraits(const platform::TextInputTraits& traits);
    bool secureTextEntry() const { return textInputTraits().secureTextEntry; }
    void setSecureTextEntry(bool secure);
    platform::ReturnKeyType returnKeyType() const { return textInputTraits().returnKeyType; }
    void setReturnKeyType(platform::ReturnKeyType type);
    platform::KeyboardType keyboardType() const { return textInputTraits().keyboardType; }
    void setKeyboardType(platform::KeyboardType type);
    platform::KeyboardAppearance keyboardAppearance() const { return textInputTraits().keyboardAppearance; }
    void setKeyboardAppearance(platform::KeyboardAppearance appearance);
    bool enablesReturnKeyAutomatically() const { return textInputTraits().enablesReturnKeyAutomatically; }
    void setEnablesReturnKeyAutomatically(bool enables);
    platform::TextAutocorrectionType autocorrectionType() const {
        return textInputTraits().autocorrectionType;
    }
    void setAutocorrectionType(platform::TextAutocorrectionType type);
    platform::TextAutocapitalizationType autocapitalizationType() const {
        return textInputTraits().autocapitalizationType;
    }
    void setAutocapitalizationType(platform::TextAutocapitalizationType type);

    // The active control's text.
    const std::string& text() const;
    // Into both controls, then fits the editor to it when it resizes to its text.
    void setText(const std::string& text);

    bool autoresizesToText() const { return autoresizesToText_; }
    void setAutoresizesToText(bool autoresizes);
    bool showsExtraLine() const { return showsExtraLine_; }
    void setShowsExtraLine(bool shows) { showsExtraLine_ = shows; }
    int minNumberOfLines() const { return minNumberOfLines_; }
    void setMinNumberOfLines(int lines) { minNumberOfLines_ = lines; }
    // 0: no limit.
    int maxNumberOfLines() const { return maxNumberOfLines_; }
    void setMaxNumberOfLines(int lines) { maxNumberOfLines_ = lines; }
    bool editing() const { return editing_; }
    bool overflowed() const { return overflowed_; }
    TTTextEditorDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TTTextEditorDelegate* delegate);

    platform::TextField* textField() const { return textField_.get(); }
    // Null until the text first needs more than one line.
    TTTextView* textView() const { return textView_.get(); }
    // The text view while it exists and shows, else the field.
    platform::View* activeTextField() const;
    TTTextEditorInternal* internal() const { return internal_.get(); }

    // Forwarded to the active control, whose answer this is.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The height the editor wants for its text (points): the text wrapped within the width less 31, a
    // line more for a final line feed and for showsExtraLine, kept within the minimum and maximum lines,
    // plus 18. `overflowed` and `numberOfLines` (either may be null) receive the state before the clamp.
    float heightThatFits(bool* overflowed, int* numberOfLines) const;
    // The given width, the height above.
    platform::Size sizeThatFits(platform::Size size) const override;

    // ---- internal steps
    // Measures, switches control when the line count asks for it, and grows or shrinks the frame (not
    // while its height is 0, nor against the delegate's word).
    void constrainToText();
    void createTextView();
    // After a change; `insertedLine` for a return in the field, which moves the text to the text view.
    void didChangeText(bool insertedLine);
    void didBeginEditing() { editing_ = true; }
    void didEndEditing() { editing_ = false; }
    void stopIgnoringBeginAndEnd();

    // Keeps the end of the text in sight in `container`, a scroll view holding the editor.
    void scrollContainerToCursor(platform::ScrollView* container);
    void layoutSubviews() override;

private:
    // Shows the other control with the text (plus `suffix`) and makes it first responder; begin and end
    // are swallowed until the next run-loop turn.
    void switchToTextView(const std::string& suffix);
    void switchToTextField();
    void ignoreBeginAndEndUntilNextTurn();

    platform::Ref<TTTextEditorInternal> internal_;
    platform::Ref<platform::TextField> textField_;
    platform::Ref<TTTextView> textView_;
    int minNumberOfLines_ = 0, maxNumberOfLines_ = 0;
    bool editing_ = false, overflowed_ = false, autoresizesToText_ = true, showsExtraLine_ = false;
    platform::Weak<TTTextEditorDelegate> delegate_;
};
