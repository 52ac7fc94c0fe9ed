// The application bundle: the read-only folder of resources and its Info.plist.
//
// The main bundle's folder is, in order: the path a test set with setMainBundlePath, $PARKDASH_BUNDLE,
// or "bundle" next to the executable. main() follows changes of these at once (a new Bundle object).
//
// Error model: a missing resource answers ""; a missing Info.plist an empty dictionary; a malformed one
// an empty dictionary and a log line. A Bundle is immutable after construction, so any thread may use it.
#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

class Bundle : public Object {
public:
    explicit Bundle(std::string path);

    static Ref<Bundle> main();
    // Drops the main bundle; the next `main` reads it again (tests).
    static void purgeMain();
    // Points the main bundle at `path` ("" returns to the environment and executable lookup).
    static void setMainBundlePath(std::string path);

    const std::string& bundlePath() const { return path_; }
    // Resources sit at the bundle's root.
    const std::string& resourcePath() const { return path_; }

    // `name` may carry its extension when `type` is empty; `directory` is relative to the resource root.
    // Looks in the folder itself, then in its "en.lproj" and "Base.lproj" localisations.
    std::string pathForResource(std::string_view name, std::string_view type,
                                std::string_view directory = {}) const;

    const Value& infoDictionary() const { return info_; }
    const Value& objectForInfoDictionaryKey(std::string_view key) const { return info_[key]; }
    // "CFBundleIdentifier", or "" when absent.
    std::string bundleIdentifier() const;

    // The text for `key` in the string table `table` ("Localizable" when empty): the resource
    // "<table>.strings", a property list holding a dictionary of strings (BundleStrings.cpp). A key the
    // table lacks, or a table that is missing or malformed (with a log line), gives `value`, or the key
    // itself when `value` is empty, so an untranslated text shows its key.
    std::string localizedStringForKey(std::string_view key, std::string_view value,
                                      std::string_view table) const;

private:
    std::string path_;
    Value info_;
};

} // namespace platform
