/*
 * Thin static accessors over the main bundle and the sandbox, each asking the platform afresh with
 * nothing cached. The version is narrowed to strings, custom keys return the raw value, and the
 * documents path joins folder and name as a path component.
 */
#include "QuibExtensions/ClassesFreeSourceCode/BundleHelper.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Sandbox.h"

using namespace platform;

std::string BundleHelper::getBundleVersion() {
    const Value& version = Bundle::main()->objectForInfoDictionaryKey("CFBundleVersion");
    return version.isString() ? version.stringValue() : std::string();
}

Value BundleHelper::getBundleCostumKey(const std::string& key) {
    return Bundle::main()->objectForInfoDictionaryKey(key);
}

std::string BundleHelper::getBundleIdentifier() {
    return Bundle::main()->bundleIdentifier();
}

std::string BundleHelper::getBundlePath() {
    return Bundle::main()->bundlePath();
}

std::string BundleHelper::getDocumentsPathToFile(const std::string& file) {
    return stringByAppendingPathComponent(Sandbox::documents(), file);
}
