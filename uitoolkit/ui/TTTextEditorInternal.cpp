/*
 * Relays both controls' delegate callbacks to the editor and to its client. Begin and end
 * questions and notices pass through shared helpers that answer true and stay silent while
 * ignoreBeginAndEnd_ is set. The field's text changes are reported one run-loop turn late, through
 * the same path the text view uses for its changes. Each callback first locks the weak editor and
 * delegate, and a question with no editor to ask lets the control go ahead.
 */
#include "uitoolkit/ui/TTTextEditorInternal.h"

#include "platform/foundation/RunLoop.h"
#include "uitoolkit/ui/TTTextEditor.h"

using platform::Range;
using platform::Ref;

bool TTTextEditorInternal::initWithTextEditor(TTTextEditor* textEditor) {
    textEditor_ = textEditor;
    return true;
}

bool TTTextEditorInternal::shouldBegin() {
    // While the editor switches controls the client is not asked, so the new control can take
    // first responder and the old one can let it go.
    if (ignoreBeginAndEnd_) return true;
    Ref<TTTextEditor> editor = textEditor_.lock();
    Ref<TTTextEditorDelegate> delegate = delegate_.lock();
    // With no editor or no client there is nobody to refuse, so editing proceeds.
    return !editor || !delegate || delegate->textEditorShouldBeginEditing(editor.get());
}

bool TTTextEditorInternal::shouldEnd() {
    if (ignoreBeginAndEnd_) return true;
    Ref<TTTextEditor> editor = textEditor_.lock();
    Ref<TTTextEditorDelegate> delegate = delegate_.lock();
    return !editor || !delegate || delegate->textEditorShouldEndEditing(editor.get());
}

void TTTextEditorInternal::didBegin() {
    if (ignoreBeginAndEnd_) return;
    Ref<TTTextEditor> editor = textEditor_.lock();
    if (!editor) return;
    // The editor's flag is set before the client hears, so editing() is already true inside the
    // callback.
    editor->didBeginEditing();
    if (Ref<TTTextEditorDelegate> delegate = delegate_.lock())
        delegate->textEditorDidBeginEditing(editor.get());
}

void TTTextEditorInternal::didEnd() {
    if (ignoreBeginAndEnd_) return;
    Ref<TTTextEditor> editor = textEditor_.lock();
    if (!editor) return;
    editor->didEndEditing();
    if (Ref<TTTextEditorDelegate> delegate = delegate_.lock())
        delegate->textEditorDidEndEditing(editor.get());
}

bool TTTextEditorInternal::textFieldShouldBeginEditing(platform::TextField*) {
    return shouldBegin();
}
bool TTTextEditorInternal::textFieldShouldEndEditing(platform::TextField*) {
    return shouldEnd();
}
void TTTextEditorInternal::textFieldDidBeginEditing(platform::TextField*) {
    didBegin();
}
void TTTextEditorInternal::textFieldDidEndEditing(platform::TextField*) {
    didEnd();
}

bool TTTextEditorInternal::textFieldShouldChangeCharactersInRange(platform::TextField*, Range range,
                                                                  const std::string& string) {
    Ref<TTTextEditor> editor = textEditor_.lock();
    Ref<TTTextEditorDelegate> delegate = delegate_.lock();
    // A refused change is dropped without scheduling a measurement.
    if (editor && delegate && !delegate->textEditorShouldChangeTextInRange(editor.get(), range, string))
        return false;
    // A zero delay is needed because the field applies the change only after this returns true, so
    // measuring now would see the old text.
    platform::performSelectorAfterDelay(this, SEL(TTTextEditorInternal, fieldDidChange), 0);
    return true;
}

void TTTextEditorInternal::fieldDidChange() {
    // This reuses the text view's change path, which ignores its argument.
    textViewDidChange(nullptr);
}

bool TTTextEditorInternal::textFieldShouldReturn(platform::TextField*) {
    Ref<TTTextEditor> editor = textEditor_.lock();
    if (!editor) return true;
    Ref<TTTextEditorDelegate> delegate = delegate_.lock();
    // A refused return leaves the text as it is, and no change is reported.
    if (delegate && !delegate->textEditorShouldReturn(editor.get())) return false;
    // Passing true marks a return in the field, which moves the text to the text view; the
    // delegate is then looked up again before the change notice.
    editor->didChangeText(true);
    if (Ref<TTTextEditorDelegate> after = delegate_.lock()) after->textEditorDidChange(editor.get());
    return true;
}

bool TTTextEditorInternal::textViewShouldBeginEditing(platform::TextView*) {
    return shouldBegin();
}
bool TTTextEditorInternal::textViewShouldEndEditing(platform::TextView*) {
    return shouldEnd();
}
void TTTextEditorInternal::textViewDidBeginEditing(platform::TextView*) {
    didBegin();
}
void TTTextEditorInternal::textViewDidEndEditing(platform::TextView*) {
    didEnd();
}

bool TTTextEditorInternal::textViewShouldChangeTextInRange(platform::TextView*, Range range,
                                                           const std::string& text) {
    Ref<TTTextEditor> editor = textEditor_.lock();
    Ref<TTTextEditorDelegate> delegate = delegate_.lock();
    if (!editor || !delegate) return true;
    // A typed line feed counts as the return key, so the client can refuse it before the ordinary
    // change check.
    if (text == "\n" && !delegate->textEditorShouldReturn(editor.get())) return false;
    return delegate->textEditorShouldChangeTextInRange(editor.get(), range, text);
}

void TTTextEditorInternal::textViewDidChange(platform::TextView*) {
    Ref<TTTextEditor> editor = textEditor_.lock();
    if (!editor) return;
    // Passing false means no line was inserted, so the editor only remeasures.
    editor->didChangeText(false);
    if (Ref<TTTextEditorDelegate> delegate = delegate_.lock()) delegate->textEditorDidChange(editor.get());
}
