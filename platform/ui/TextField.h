// A one-line editable text. It edits while it is its window's first responder (a tap makes it so), with the
// keyboard up (Keyboard.h); the keys come from the window backend or from a test: `insertText`,
// `deleteBackward` and `returnKey`. The delegate may refuse to begin or end editing and any key's change;
// the return key asks its `textFieldShouldReturn` and then sends the did-end-on-exit event. Traits:
// TextInputTraits.h.
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <string>

#include "platform/foundation/Range.h"
#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextInputTraits.h"

namespace platform {

class Color;
class Font;
class TextField;
enum TextAlignment : int;

// Every operation is optional. Implementers derive from platform::Object too (the field holds its
// delegate weakly).
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField* textField) {
        (void)textField;
        return true;
    }
    virtual void textFieldDidBeginEditing(TextField* textField) { (void)textField; }
    // Not asked when the field leaves its window: it stops editing then whatever the answer.
    virtual bool textFieldShouldEndEditing(TextField* textField) {
        (void)textField;
        return true;
    }
    virtual void textFieldDidEndEditing(TextField* textField) { (void)textField; }
    // Whether `range` of the text (UTF-16 units) becomes `string`; asked before every key's change.
    virtual bool textFieldShouldChangeCharactersInRange(TextField* textField, Range range,
                                                        const std::string& string) {
        (void)textField;
        (void)range;
        (void)string;
        return true;
    }
    // Whether the clear button may empty the field.
    virtual bool textFieldShouldClear(TextField* textField) {
        (void)textField;
        return true;
    }
    // Whether the field should do what its return key does by default (nothing more here).
    virtual bool textFieldShouldReturn(TextField* textField) {
        (void)textField;
        return true;
    }
};

enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };
class TextField : public Control, public TextInput, public TextInputTraitsHolder {
public:
    // Out of line: the members' classes are only declared here.
    TextField();
    ~TextField() override;
    bool initWithFrame(Rect frame) override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    // Never null: null restores the default (system font, 17 points; black).
    Font* font() const { return font_.get(); }
    void setFont(Font* font);
    Color* textColor() const { return textColor_.get(); }
    void setTextColor(Color* color);
    TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    // A view along the left edge (vertically centred), shown by its mode; the text starts after it.
    View* leftView() const { return leftView_.get(); }
    void setLeftView(View* view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    bool isLeftViewVisible() const;
    // A view along the right edge (vertically centred), shown by its mode; the text ends before it.
    View* rightView() const { return rightView_.get(); }
    void setRightView(View* view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);
    bool isRightViewVisible() const;
    // Where the text, the text while editing, the placeholder and the side views go within the bounds;
    // subclasses move them. Editing and placeholder rects are the text rect unless overridden.
    virtual Rect textRectForBounds(Rect bounds) const;
    virtual Rect editingRectForBounds(Rect bounds) const { return textRectForBounds(bounds); }
    virtual Rect placeholderRectForBounds(Rect bounds) const { return textRectForBounds(bounds); }
    virtual Rect leftViewRectForBounds(Rect bounds) const;
    virtual Rect rightViewRectForBounds(Rect bounds) const;
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }

    TextFieldDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    // ---- editing
    bool isEditing() const override { return editing_; }
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    // Outside a window this answers false and the field becomes first responder once it is in one (a
    // field set up before its alert is shown starts editing when the alert shows).
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // Keys; each does nothing while the field is not editing. Text is UTF-8; deleting removes the last
    // character (code point); deleting in an empty field still asks the delegate (an empty range and
    // replacement) and changes nothing.
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void returnKey() override;
    // Whether the clear button shows now, and where (bounds coordinates).
    bool isClearButtonVisible() const;
    Rect clearButtonRect() const;

    void touchesEnded(const TouchSet& touches, Event* event) override;
    void willMoveToWindow(Window* window) override;
    void didMoveToWindow() override;
    void layoutSubviews() override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

protected:
    void secureTextEntryChanged() override { setNeedsDisplay(); }

private:
    // Offers the change to the delegate and makes it when allowed.
    void change(Range range, const std::string& replacement);
    void changed();
    // Places and shows or hides both side views.
    void updateLeftView();
    bool sideViewVisible(View* view, TextFieldViewMode mode) const;
    // The top of a line of text in the text rect, by the vertical alignment.
    float lineTop(Rect textRect, float lineHeight) const;

    std::string text_, placeholder_;
    Ref<Font> font_;
    Ref<Color> textColor_;
    TextAlignment textAlignment_{};
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    Ref<View> leftView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    Ref<View> rightView_;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    bool clearsOnBeginEditing_ = false, editing_ = false, becomesFirstResponderInWindow_ = false;
    bool leavingWindow_ = false; // ends editing without asking the delegate
    Weak<TextFieldDelegate> delegate_;
};

} // namespace platform
