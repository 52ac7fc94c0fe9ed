/*
 * Small free functions shared by the toolkit. The only state is a file-static cache of one
 * Localizable.strings table. stringsOfBundle fills it for the main bundle's current resource
 * folder, TTLocalizedString and TTDescriptionForError read through it, and TTResetLocalizedStrings
 * empties it so the next lookup reads the files again.
 */
#include "uitoolkit/network/TTGlobalCore.h"

#include <cstdlib>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace {

// The table of the bundle last found, with the resource folder it was read from: a test that points the
// main bundle elsewhere gets that bundle's table.
struct LocalizedTable {
    // The resource folder the cached table belongs to; a different folder on a later call forces a
    // reread.
    std::string resourcePath;
    // Set once the bundle folder was found, even if no strings file parsed, so a missing table is
    // not searched for again.
    bool found = false;
    platform::Value strings;
};

LocalizedTable& localizedTable() {
    static LocalizedTable table;
    return table;
}

const platform::Value& stringsOfBundle() {
    LocalizedTable& table = localizedTable();
    std::string resources = platform::Bundle::main()->resourcePath();
    if (table.found && table.resourcePath == resources) return table.strings;
    table = LocalizedTable{};
    std::string bundle = platform::stringByAppendingPathComponent(resources, "Zodov20.bundle");
    // Without the bundle folder the cache stays unfound, so each later call checks the disk again.
    if (!platform::isDirectory(bundle)) return table.strings;
    table.resourcePath = resources;
    table.found = true;
    // Tried in order: en.lproj, Base.lproj, then an empty folder name. The first file that reads
    // as a dictionary wins; if none does, the table stays a non-dictionary value and every key
    // falls back to itself.
    for (const char* folder : {"en.lproj", "Base.lproj", ""}) {
        std::string path = platform::stringByAppendingPathComponent(
            platform::stringByAppendingPathComponent(bundle, folder), "Localizable.strings");
        if (!platform::fileExists(path)) continue;
        platform::Value strings = platform::readPropertyListFile(path);
        if (strings.isDictionary()) {
            table.strings = std::move(strings);
            break;
        }
    }
    return table.strings;
}

} // namespace

bool TTIsStringWithAnyText(const platform::Value& object) {
    return object.isString() && !object.asString().empty();
}

std::string TTFormatInteger(int number) {
    // Widened to long long before negating, so the smallest int has a positive counterpart.
    std::string digits = std::to_string(number < 0 ? -static_cast<long long>(number) : number);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it. For 1234567
        // (7 digits) that is before i=1 and i=4, giving 1,234,567; -1000 gives -1,000.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return number < 0 ? "-" + out : out;
}

std::string TTLocalizedString(std::string_view key, std::string_view /*comment*/) {
    const platform::Value& strings = stringsOfBundle();
    if (strings.isDictionary()) {
        const platform::Value* text = strings.asDictionary().find(key);
        if (text && text->isString()) return text->asString();
    }
    return std::string(key);
}

void TTResetLocalizedStrings() {
    localizedTable() = LocalizedTable{};
}

std::string TTDescriptionForError(const platform::Error* error) {
    // The English text doubles as the lookup key, so it is what shows when the table lacks it.
    const char* text = "Error";
    if (error && error->domain() == platform::kURLErrorDomain) {
        if (error->code() == platform::kURLErrorTimedOut) {
            text = "Connection Timed Out";
        } else if (error->code() == platform::kURLErrorNotConnectedToInternet) {
            text = "No Internet Connection";
        } else {
            text = "Connection Error";
        }
    }
    return TTLocalizedString(text, "");
}

std::string TTPathForDocumentsResource(std::string_view relativePath) {
    return platform::stringByAppendingPathComponent(platform::Sandbox::documents(), relativePath);
}

std::string TTPathForBundleResource(std::string_view relativePath) {
    return platform::stringByAppendingPathComponent(platform::Bundle::main()->resourcePath(), relativePath);
}

bool TTIsDocumentsURL(std::string_view text) {
    // A prefix test only, case-sensitive; nothing after the scheme is checked.
    return text.starts_with("documents://");
}

bool TTIsBundleURL(std::string_view text) {
    return text.starts_with("bundle://");
}

platform::Rect TTRectInset(platform::Rect rect, platform::EdgeInsets insets) {
    // For example, rect (0,0,100,50) with insets left 10, right 5, top 2 and bottom 3 gives
    // (10,2,85,45). Nothing is clamped, so insets wider than the rect give a negative size.
    return platform::makeRect(rect.origin.x + insets.left, rect.origin.y + insets.top,
                              rect.size.width - (insets.left + insets.right),
                              rect.size.height - (insets.top + insets.bottom));
}

platform::Rect TTRectContract(platform::Rect rect, float dx, float dy) {
    // The origin stays put and only width and height shrink, so the whole cut comes off the right
    // and bottom edges.
    return platform::makeRect(rect.origin.x, rect.origin.y, rect.size.width - dx, rect.size.height - dy);
}
