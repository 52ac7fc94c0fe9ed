/*
 * Keeps the general pasteboard in a lasting shared instance. setString and clipboard strings both
 * pass through change(), which raises changeCount and posts the changed notification. Only
 * setString writes to the attached clipboard, so a string taken from the desktop clipboard is not
 * written back.
 */
#include "platform/ui/Pasteboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/Value.h"

namespace platform {

namespace {
SharedInstance<Pasteboard>& slot() {
    return SharedInstance<Pasteboard>::lasting();
}
} // namespace

Pasteboard* Pasteboard::generalPasteboard() {
    return slot().get();
}

void Pasteboard::resetGeneralPasteboard() {
    slot().purge();
}

std::vector<std::string> Pasteboard::pasteboardTypes() const {
    // An empty string counts as holding no types.
    if (string_.empty()) return {};
    return {kPasteboardTypeString};
}

void Pasteboard::change(std::string string) {
    // Holds the pasteboard while observers run.
    Ref<Pasteboard> keep(this);
    bool had = !string_.empty();
    string_ = std::move(string);
    ++changeCount_;
    Value info = Value::dictionary();
    Value types = Value::array();
    types.append(kPasteboardTypeString);
    // Clearing an already empty pasteboard posts the notification with neither key.
    if (!string_.empty())
        info.set(kPasteboardChangedTypesAddedKey, types);
    else if (had)
        info.set(kPasteboardChangedTypesRemovedKey, types);
    NotificationCenter::defaultCenter().postNotificationName(kPasteboardChangedNotification, this,
                                                             std::move(info));
}

void Pasteboard::setString(std::string string) {
    if (clipboard_) clipboard_(string);
    change(std::move(string));
}

void Pasteboard::takeClipboardString(const std::string& string) {
    // An equal string is ignored: no count change and no notification.
    if (string == string_) return;
    change(string);
}

} // namespace platform
