/*
 * Keeps one process-wide keyboard in a lasting shared slot and turns show and hide calls into
 * paired will and did notifications. Each change computes the up frame from the main screen and
 * the down frame one keyboard height lower, then posts both notices with the same begin and end
 * frames.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Screen.h"

namespace platform {

namespace {
SharedInstance<Keyboard>& slot() {
    return SharedInstance<Keyboard>::lasting();
}
} // namespace

Keyboard* Keyboard::sharedKeyboard() {
    return slot().get();
}

void Keyboard::resetSharedKeyboard() {
    slot().purge();
}

Rect Keyboard::frame() const {
    Rect screen = Screen::mainScreen()->bounds();
    // A 320 x 480 screen at the origin is taller than wide, so its frame starts at y = 480 - 216 =
    // 264.
    float height = screen.size.height > screen.size.width ? 216 : 160;
    return Rect{{screen.origin.x, rectMaxY(screen) - height}, {screen.size.width, height}};
}

void Keyboard::post(const char* name, Rect begin, Rect end) {
    Value info = Value::dictionary();
    info.set(kKeyboardFrameBeginUserInfoKey, stringFromRect(begin));
    info.set(kKeyboardFrameEndUserInfoKey, stringFromRect(end));
    // Bounds are the end frame's size at the origin.
    info.set(kKeyboardBoundsUserInfoKey, stringFromRect(Rect{{0, 0}, end.size}));
    info.set(kKeyboardCenterBeginUserInfoKey, stringFromPoint(Point{rectMidX(begin), rectMidY(begin)}));
    info.set(kKeyboardCenterEndUserInfoKey, stringFromPoint(Point{rectMidX(end), rectMidY(end)}));
    info.set(kKeyboardAnimationDurationUserInfoKey, kAnimationDuration);
    NotificationCenter::defaultCenter().postNotificationName(name, nullptr, std::move(info));
}

void Keyboard::show() {
    if (visible_) return;
    // Keeps this keyboard alive while the notices are posted, even if an observer purges the
    // shared slot.
    Ref<Keyboard> keep(this);
    // Set before posting, so an observer that calls show again sees the keyboard up and posts
    // nothing.
    visible_ = true;
    Rect up = frame();
    Rect down{{up.origin.x, up.origin.y + up.size.height}, up.size};
    post(kKeyboardWillShowNotification, down, up);
    post(kKeyboardDidShowNotification, down, up);
}

void Keyboard::hide() {
    if (!visible_) return;
    Ref<Keyboard> keep(this);
    visible_ = false;
    Rect up = frame();
    Rect down{{up.origin.x, up.origin.y + up.size.height}, up.size};
    post(kKeyboardWillHideNotification, up, down);
    post(kKeyboardDidHideNotification, up, down);
}

} // namespace platform
