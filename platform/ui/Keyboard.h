// The on-screen keyboard as the rest of the program sees it: it comes up when a text field or text view
// becomes first responder and goes when that one resigns, posting the platform's notifications with the
// keyboard's place in the user info. Notices pair up: a will-show is posted only while the keyboard is
// down and a will-hide only while it is up, each followed by its did-notice. Keys come from the window
// backend (typed text, backspace, return) or from tests, into the `TextInput` being edited.
//
// User info (a dictionary): the frame, bounds and centres as strings of Geometry.h's string form
// ("{{0, 264}, {320, 216}}"), in screen points, and the animation duration in seconds.
//
// Main thread only. The keyboard's state is process-wide: tests reset it (`resetSharedKeyboard`).
#pragma once

#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SharedInstance.h"

namespace platform {

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardBoundsUserInfoKey = "UIKeyboardBoundsUserInfoKey";
inline constexpr const char* kKeyboardCenterBeginUserInfoKey = "UIKeyboardCenterBeginUserInfoKey";
inline constexpr const char* kKeyboardCenterEndUserInfoKey = "UIKeyboardCenterEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";

// What keys type into: the first responder while it edits.
class TextInput {
public:
    virtual ~TextInput() = default;
    // UTF-8 text at the end of what is there.
    virtual void insertText(const std::string& text) = 0;
    // Removes the last character (code point).
    virtual void deleteBackward() = 0;
    virtual void returnKey() = 0;
    virtual bool isEditing() const = 0;
};

class Keyboard final : public Object {
public:
    static constexpr double kAnimationDuration = 0.3; // seconds

    static Keyboard* sharedKeyboard();
    // Down, without notices (tests).
    static void resetSharedKeyboard();

    bool isVisible() const { return visible_; }
    // Where the keyboard is while up: along the bottom of the screen, 216 points high when the screen is
    // taller than wide, else 160 (screen points).
    Rect frame() const;
    // Bring the keyboard up or down; a call that changes nothing posts nothing.
    void show();
    void hide();

private:
    void post(const char* name, Rect begin, Rect end);
    bool visible_ = false;
};

} // namespace platform
