// Several lines of text, word-wrapped to the view's width, scrolling when taller than the view. An
// editable text view edits while it is its window's first responder (a tap makes it so), with the keyboard
// up; the keys replace the selection (at the end of the text unless set), and the view scrolls to keep
// the end in sight while typing there. The return key types "\n". Each change is offered to the delegate
// first as a range of the text (UTF-16 units) and its replacement, and the delegate may refuse it.
// Traits: TextInputTraits.h (secure entry changes nothing in a text view).
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <string>

#include "platform/foundation/Range.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInputTraits.h"

namespace platform {

class Color;
class Font;
class TextView;
enum TextAlignment : int;

// Every operation is optional. Implementers derive from platform::Object too (held weakly).
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView* textView) {
        (void)textView;
        return true;
    }
    virtual void textViewDidBeginEditing(TextView* textView) { (void)textView; }
    // Not asked when the view leaves its window: it stops editing then whatever the answer.
    virtual bool textViewShouldEndEditing(TextView* textView) {
        (void)textView;
        return true;
    }
    virtual void textViewDidEndEditing(TextView* textView) { (void)textView; }
    // Whether `range` of the text (UTF-16 units) becomes `text`.
    virtual bool textViewShouldChangeTextInRange(TextView* textView, Range range, const std::string& text) {
        (void)textView;
        (void)range;
        (void)text;
        return true;
    }
    virtual void textViewDidChange(TextView* textView) { (void)textView; }
};

class TextView : public ScrollView, public TextInput, public TextInputTraitsHolder {
public:
    TextView();
    ~TextView() override;
    bool initWithFrame(Rect frame) override;

    const std::string& text() const { return text_; }
    // Replaces the text without asking the delegate; the selection goes to its end.
    void setText(std::string text);
    // Shown in grey while the text is empty.
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    // UTF-16 units; kept within the text.
    Range selectedRange() const { return selectedRange_; }
    void setSelectedRange(Range range);
    // Never null: null restores the default (system font, 17 points; black).
    Font* font() const { return font_.get(); }
    void setFont(Font* font);
    Color* textColor() const { return textColor_.get(); }
    void setTextColor(Color* color);
    TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(TextAlignment alignment);
    bool isEditable() const { return editable_; }
    // A text view that stops being editable while editing resigns.
    void setEditable(bool editable);

    TextViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }

    // ---- editing
    bool isEditing() const override { return editing_; }
    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // Keys; each does nothing while the view is not editing. Deleting removes the selection, or the
    // character before an empty one.
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void returnKey() override;

    // The wrapped text's size (points) within the view's width less the insets.
    Size textSize() const;

    void willMoveToWindow(Window* window) override;
    void didMoveToWindow() override;
    void layoutSubviews() override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

protected:
    void touchTapped(Point point) override;

private:
    // Offers the change to the delegate and makes it when allowed.
    void change(Range range, const std::string& replacement);
    void textChanged();

    std::string text_, placeholder_;
    Ref<Font> font_;
    Ref<Color> textColor_;
    TextAlignment textAlignment_{};
    Range selectedRange_;
    bool editable_ = true, editing_ = false;
    bool leavingWindow_ = false; // ends editing without asking the delegate
    Weak<TextViewDelegate> delegate_;
};

} // namespace platform
