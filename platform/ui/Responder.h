// The UI layer: application and lifecycle, windows, the screen, the device, views and touches.
//
// Error model: misuse (adding a view to itself or to one of its own subviews, an index out of range, a
// null view where one is required, rendering or animating off the main thread) is an assertion. The one
// file read is the device's identifier: a damaged one is replaced, with a log line. Text typed or received
// is never trusted (Text.h). Views, windows, touches and the application belong to the main thread.
//
// Units: view geometry is in points; a view's coordinates are its bounds' coordinates, y down.
#pragma once

#include "platform/foundation/Object.h"

namespace platform {

class Event;
class TouchSet;
class Window;

// An object that can receive touches and be the first responder of its window. Touches it does not handle
// go on to the next responder (a view's superview, a window's application).
class Responder : public Object {
public:
    virtual Responder* nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Becomes its window's first responder when it can and the current one resigns; answers whether it is.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    virtual void touchesBegan(const TouchSet& touches, Event* event);
    virtual void touchesMoved(const TouchSet& touches, Event* event);
    virtual void touchesEnded(const TouchSet& touches, Event* event);
    virtual void touchesCancelled(const TouchSet& touches, Event* event);

protected:
    // The window whose first responder this can be (none by default).
    virtual Window* responderWindow() const { return nullptr; }
};

} // namespace platform
