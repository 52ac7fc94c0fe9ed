// The delegate of both of an editor's controls: it turns their questions and notices into the editor's
// steps and its client's callbacks, and swallows the begin and end notices while the editor switches
// from one control to the other (so the client sees one stretch of editing). Main thread only.
#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "uitoolkit/ui/TTTextEditorDelegate.h"

class TTTextEditor;

class TTTextEditorInternal : public platform::Object,
                             public platform::TextFieldDelegate,
                             public platform::TextViewDelegate {
public:
    // The editor is held weakly: a change handed to the next run-loop turn may outlive it.
    bool initWithTextEditor(TTTextEditor* textEditor);

    TTTextEditor* textEditor() const { return textEditor_.get(); }
    bool ignoreBeginAndEnd() const { return ignoreBeginAndEnd_; }
    void setIgnoreBeginAndEnd(bool ignore) { ignoreBeginAndEnd_ = ignore; }
    TTTextEditorDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TTTextEditorDelegate* delegate) { delegate_ = delegate; }

    // The text field's.
    bool textFieldShouldBeginEditing(platform::TextField* textField) override;
    bool textFieldShouldEndEditing(platform::TextField* textField) override;
    void textFieldDidBeginEditing(platform::TextField* textField) override;
    void textFieldDidEndEditing(platform::TextField* textField) override;
    // Allowed changes are measured on the next run-loop turn, once the field holds them.
    bool textFieldShouldChangeCharactersInRange(platform::TextField* textField, platform::Range range,
                                                const std::string& string) override;
    bool textFieldShouldReturn(platform::TextField* textField) override;

    // The text view's.
    bool textViewShouldBeginEditing(platform::TextView* textView) override;
    bool textViewShouldEndEditing(platform::TextView* textView) override;
    void textViewDidBeginEditing(platform::TextView* textView) override;
    void textViewDidEndEditing(platform::TextView* textView) override;
    bool textViewShouldChangeTextInRange(platform::TextView* textView, platform::Range range,
                                         const std::string& text) override;
    void textViewDidChange(platform::TextView* textView) override;

private:
    bool shouldBegin();
    bool shouldEnd();
    void didBegin();
    void didEnd();
    // The field's change, a run-loop turn later.
    void fieldDidChange();

    platform::Weak<TTTextEditor> textEditor_;
    bool ignoreBeginAndEnd_ = false;
    platform::Weak<TTTextEditorDelegate> delegate_;
};
