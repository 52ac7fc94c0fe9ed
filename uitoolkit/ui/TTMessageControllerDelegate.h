// The client of a message composer; every callback is optional.
#pragma once

#include <vector>

#include "platform/foundation/Object.h"

class TTMessageController;
class TTMessageField;

// Implementers derive from platform::Object too (the controller holds its delegate weakly).
class TTMessageControllerDelegate {
public:
    virtual ~TTMessageControllerDelegate() = default;
    // Send was pressed; the fields end with an untitled one holding the body.
    virtual void composeControllerDidSendFields(TTMessageController* controller,
                                                const std::vector<platform::Ref<TTMessageField>>& fields) {
        (void)controller;
        (void)fields;
    }
    virtual void composeControllerWillCancel(TTMessageController* controller) { (void)controller; }
    virtual void composeControllerShowRecipientPicker(TTMessageController* controller) { (void)controller; }
};
