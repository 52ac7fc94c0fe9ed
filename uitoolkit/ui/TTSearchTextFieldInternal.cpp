/*
 * Forwards each text-field delegate callback to the client's delegate, held weakly, and answers
 * yes whenever there is no client. Before forwarding, the change and clear callbacks let the
 * owning search field weigh in through shouldUpdate, and an approved return starts the field's
 * search or done action.
 */
#include "uitoolkit/ui/TTSearchTextFieldInternal.h"

#include "uitoolkit/ui/TTSearchTextField.h"

using namespace platform;

// Stores the owning field without a reference and always succeeds.
bool TTSearchTextFieldInternal::initWithTextField(TTSearchTextField* textField) {
    textField_ = textField;
    return true;
}

bool TTSearchTextFieldInternal::textFieldShouldBeginEditing(TextField* textField) {
    auto* client = delegate();
    return !client || client->textFieldShouldBeginEditing(textField);
}

void TTSearchTextFieldInternal::textFieldDidBeginEditing(TextField* textField) {
    if (auto* client = delegate()) client->textFieldDidBeginEditing(textField);
}

bool TTSearchTextFieldInternal::textFieldShouldEndEditing(TextField* textField) {
    auto* client = delegate();
    return !client || client->textFieldShouldEndEditing(textField);
}

void TTSearchTextFieldInternal::textFieldDidEndEditing(TextField* textField) {
    if (auto* client = delegate()) client->textFieldDidEndEditing(textField);
}

bool TTSearchTextFieldInternal::textFieldShouldChangeCharactersInRange(TextField* textField, Range range,
                                                                       const std::string& string) {
    // The field is told whether the replacement text is empty; if it refuses, the client is never
    // asked.
    if (!textField_->shouldUpdate(string.empty())) return false;
    auto* client = delegate();
    return !client || client->textFieldShouldChangeCharactersInRange(textField, range, string);
}

bool TTSearchTextFieldInternal::textFieldShouldClear(TextField* textField) {
    // Clearing reaches the field like an empty replacement, but its answer is ignored, so only the
    // client can veto.
    textField_->shouldUpdate(true);
    auto* client = delegate();
    return !client || client->textFieldShouldClear(textField);
}

bool TTSearchTextFieldInternal::textFieldShouldReturn(TextField* textField) {
    if (auto* client = delegate(); client && !client->textFieldShouldReturn(textField)) return false;
    // The field may go while the client answers; keep it for the rest of the call.
    Ref<TTSearchTextField> keep(textField_);
    // With automatic searching on, return calls doneAction; otherwise it runs search. Either way
    // the answer is yes.
    if (keep->searchesAutomatically())
        keep->doneAction();
    else
        keep->search();
    return true;
}
