// String tables of a bundle: read on each look-up (they serve alerts and prompts, not drawing), never
// trusted: anything but a dictionary of strings gives the fallback.
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

namespace platform {

std::string Bundle::localizedStringForKey(std::string_view key, std::string_view value,
                                          std::string_view table) const {
    std::string fallback(value.empty() ? key : value);
    std::string path = pathForResource(table.empty() ? "Localizable" : table, "strings");
    if (path.empty()) return fallback;
    Value strings = readPropertyListFile(path);
    if (!strings.isDictionary()) {
        log("Bundle: the string table %s is not a dictionary", path.c_str());
        return fallback;
    }
    const Value& text = strings[key];
    return text.isString() ? text.stringValue() : fallback;
}

} // namespace platform
