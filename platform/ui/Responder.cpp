/*
 * Keeps a window's first responder in the window's firstResponder_ slot, changing it only when the
 * current holder agrees to resign. Touch events that a subclass does not override are passed along
 * nextResponder until it returns null.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace platform {

bool Responder::becomeFirstResponder() {
    Window* window = responderWindow();
    // Without a window, or when not allowed, the answer is false and nothing changes.
    if (!window || !canBecomeFirstResponder()) return false;
    Responder* current = window->firstResponder_.get();
    // Already the first responder: true, and no one is asked to resign.
    if (current == this) return true;
    // If the holder refuses to resign, it stays first responder and this call answers false.
    if (current && !current->resignFirstResponder()) return false;
    window->firstResponder_ = this;
    return true;
}

bool Responder::resignFirstResponder() {
    if (!canResignFirstResponder()) return false;
    Window* window = responderWindow();
    // The slot is cleared only when this object holds it; resigning still succeeds for one that
    // does not.
    if (window && window->firstResponder_.get() == this) window->firstResponder_ = nullptr;
    return true;
}

bool Responder::isFirstResponder() const {
    Window* window = responderWindow();
    return window && window->firstResponder_.get() == this;
}

void Responder::touchesBegan(const TouchSet& touches, Event* event) {
    // Default forwarding; the chain ends at a null next responder, where the touch is dropped.
    if (Responder* next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, Event* event) {
    if (Responder* next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, Event* event) {
    if (Responder* next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, Event* event) {
    if (Responder* next = nextResponder()) next->touchesCancelled(touches, event);
}

} // namespace platform
