// A one-line editable text. It edits while it is its window's first responder (a tap makes it so), with the
// keyboard up (Keyboard.h); the
// keys come from the window backend or from a test: `insertText`, `deleteBackward` and `returnKey`. The
// return key asks the delegate's `textFieldShouldReturn` and then sends the did-end-on-exit event.
// The keyboard traits are kept for whoever shows a keyboard; nothing here reads them.
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"

namespace platform {

class Color;
class Font;
class TextField;
enum TextAlignment : int;

// Implementers derive from platform::Object too (the field holds its delegate weakly).
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // Whether the field should do what its return key does by default (nothing more here).
    virtual bool textFieldShouldReturn(TextField* textField) {
        (void)textField;
        return true;
    }
};

// The platform's numbers.
enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };
enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
};
enum class ReturnKeyType {
    Default = 0,
    Go = 1,
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    Done = 9
};
enum class TextAutocorrectionType { Default = 0, No = 1, Yes = 2 };
enum class TextAutocapitalizationType { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class KeyboardAppearance { Default = 0, Alert = 1 };

class TextField : public Control, public TextInput {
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
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }

    TextFieldDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    // Keyboard traits.
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    TextAutocorrectionType autocorrectionType() const { return autocorrectionType_; }
    void setAutocorrectionType(TextAutocorrectionType type) { autocorrectionType_ = type; }
    TextAutocapitalizationType autocapitalizationType() const { return autocapitalizationType_; }
    void setAutocapitalizationType(TextAutocapitalizationType type) { autocapitalizationType_ = type; }
    KeyboardAppearance keyboardAppearance() const { return keyboardAppearance_; }
    void setKeyboardAppearance(KeyboardAppearance appearance) { keyboardAppearance_ = appearance; }

    // ---- editing
    bool isEditing() const override { return editing_; }
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    // Outside a window this answers false and the field becomes first responder once it is in one (a
    // field set up before its alert is shown starts editing when the alert shows).
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // Keys; each does nothing while the field is not editing. Text is UTF-8; deleting removes the last
    // character (code point).
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void returnKey() override;
    // Whether the clear button shows now, and where (bounds coordinates).
    bool isClearButtonVisible() const;
    Rect clearButtonRect() const;

    void touchesEnded(const TouchSet& touches, Event* event) override;
    void didMoveToWindow() override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    void changed();

    std::string text_, placeholder_;
    Ref<Font> font_;
    Ref<Color> textColor_;
    TextAlignment textAlignment_{};
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    bool clearsOnBeginEditing_ = false, editing_ = false, becomesFirstResponderInWindow_ = false;
    Weak<TextFieldDelegate> delegate_;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextAutocorrectionType autocorrectionType_ = TextAutocorrectionType::Default;
    TextAutocapitalizationType autocapitalizationType_ = TextAutocapitalizationType::Sentences;
    KeyboardAppearance keyboardAppearance_ = KeyboardAppearance::Default;
};

} // namespace platform
