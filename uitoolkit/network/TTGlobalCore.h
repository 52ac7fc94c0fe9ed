// The toolkit's small helpers: text tests, containers that do not own their elements, number and error
// texts, localisation through "Zodov20.bundle", the local URL forms ("bundle://", "documents://") and
// rectangle arithmetic. Main thread, like the rest of the toolkit.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/net/Error.h"

// True for a string value holding at least one byte.
bool TTIsStringWithAnyText(const platform::Value& object);

// Containers of delegates and observers: they never keep an element alive, and an element that went away
// reads as null.
template <class T> using TTNonRetainingArray = std::vector<platform::Weak<T>>;
template <class T> using TTNonRetainingDictionary = std::map<std::string, platform::Weak<T>>;
template <class T> TTNonRetainingArray<T> TTCreateNonRetainingArray() {
    return {};
}
template <class T> TTNonRetainingDictionary<T> TTCreateNonRetainingDictionary() {
    return {};
}

// "1,234,567".
std::string TTFormatInteger(int number);

// The key's text in the default table of "Zodov20.bundle" in the main bundle's resources; the key itself
// when there is no such bundle or entry. The comment is for translators only.
std::string TTLocalizedString(std::string_view key, std::string_view comment);
// Forgets the bundle's table read so far (tests that change the main bundle).
void TTResetLocalizedStrings();

// "Connection Timed Out", "No Internet Connection", "Connection Error" for URL errors, else "Error",
// localised. A null error gives "Error".
std::string TTDescriptionForError(const platform::Error* error);

std::string TTPathForDocumentsResource(std::string_view relativePath);
std::string TTPathForBundleResource(std::string_view relativePath);
bool TTIsDocumentsURL(std::string_view text);
bool TTIsBundleURL(std::string_view text);

platform::Rect TTRectInset(platform::Rect rect, platform::EdgeInsets insets);
platform::Rect TTRectContract(platform::Rect rect, float dx, float dy);
