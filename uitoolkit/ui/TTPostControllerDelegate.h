// What a post controller's client hears. The notices are optional (empty by default); the two questions
// are interfaces of their own, asked only of a delegate that implements them.
#pragma once

#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

class TTPostController;

// Implementers derive from platform::Object too (the controller holds its delegate weakly).
class TTPostControllerDelegate {
public:
    virtual ~TTPostControllerDelegate() = default;
    // After the sheet closed after posting; `result` is the controller's result (may be null).
    virtual void postControllerDidPostText(TTPostController* controller, const std::string& text,
                                           platform::Object* result) {
        (void)controller;
        (void)text;
        (void)result;
    }
    virtual void postControllerDidCancel(TTPostController* controller) { (void)controller; }

    // Done was pressed: true closes the sheet at once, false keeps it open with the activity label.
    // Without it the controller's own willPostText decides.
    class WillPostText {
    public:
        virtual ~WillPostText() = default;
        virtual bool postControllerWillPostText(TTPostController* controller, const std::string& text) = 0;
    };
    // Before the closing animation: a screen rectangle to shrink towards; an empty one keeps the origin.
    class WillAnimateTowards {
    public:
        virtual ~WillAnimateTowards() = default;
        virtual platform::Rect postControllerWillAnimateTowards(TTPostController* controller,
                                                                platform::Rect rect) = 0;
    };
};
