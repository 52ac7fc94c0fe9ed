// The pasteboard: a string shared with other programs. Setting it posts the platform's changed notification
// with the types it added; in the game's window it follows the desktop clipboard both ways (WindowHost
// hands what the program sets to the clipboard, and on regaining focus takes a string copied elsewhere,
// which posts the same notification).
//
// Main thread only. The general pasteboard is process-wide: tests reset it (`resetGeneralPasteboard`).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

namespace platform {

inline constexpr const char* kPasteboardChangedNotification = "UIPasteboardChangedNotification";
// User-info keys: arrays of type names.
inline constexpr const char* kPasteboardChangedTypesAddedKey = "UIPasteboardChangedTypesAddedKey";
inline constexpr const char* kPasteboardChangedTypesRemovedKey = "UIPasteboardChangedTypesRemovedKey";
// The type of plain text.
inline constexpr const char* kPasteboardTypeString = "public.utf8-plain-text";

class Pasteboard final : public Object {
public:
    static Pasteboard* generalPasteboard();
    // An empty pasteboard with no clipboard attached (tests).
    static void resetGeneralPasteboard();

    const std::string& string() const { return string_; }
    // Posts the changed notification, with the string type added (removed for an empty string).
    void setString(std::string string);
    // The types held now.
    std::vector<std::string> pasteboardTypes() const;
    // Goes up with every change.
    int changeCount() const { return changeCount_; }

    // The desktop clipboard: `set` is given every string the program sets; null detaches it.
    using ClipboardWriter = std::function<void(const std::string&)>;
    void attachClipboard(ClipboardWriter set) { clipboard_ = std::move(set); }
    // A string found on the desktop clipboard: taken, with the notification, when it differs from ours.
    void takeClipboardString(const std::string& string);

private:
    void change(std::string string);

    std::string string_;
    int changeCount_ = 0;
    ClipboardWriter clipboard_;
};

} // namespace platform
