/*
 * Gives one test its own temporary home and bundle folders. The constructor creates them, saves
 * the previous PARKDASH_HOME and PARKDASH_BUNDLE values, points the environment and the main
 * bundle at the new folders, and resets the standard user defaults. The destructor undoes these
 * steps and deletes the whole tree. Files written through addBundleFile and setInfoDictionary live
 * inside that tree.
 */
#include "tests/support/TempSandbox.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

namespace fixtures {

TempSandbox::TempSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "parkdash-sandbox-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place. On failure the test records a non-fatal
    // failure and continues with the unreplaced pattern as its root.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
    root_ = pattern;
    home_ = platform::stringByAppendingPathComponent(root_, "home");
    bundle_ = platform::stringByAppendingPathComponent(root_, "bundle");
    platform::createDirectory(home_);
    platform::createDirectory(bundle_);
    // The old values are saved before setenv overwrites them, so the destructor can put them back.
    if (const char* old = std::getenv("PARKDASH_HOME")) oldHome_ = old;
    if (const char* old = std::getenv("PARKDASH_BUNDLE")) oldBundle_ = old;
    setenv("PARKDASH_HOME", home_.c_str(), 1);
    setenv("PARKDASH_BUNDLE", bundle_.c_str(), 1);
    platform::Bundle::setMainBundlePath(bundle_);
    platform::UserDefaults::resetStandardUserDefaults();
}

TempSandbox::~TempSandbox() {
    // The defaults and the bundle path are reset while the sandbox folders still exist, before the
    // environment is restored and the tree is removed.
    platform::UserDefaults::resetStandardUserDefaults();
    platform::Bundle::setMainBundlePath("");
    auto restore = [](const char* name, const std::optional<std::string>& old) {
        // A variable that was unset before the sandbox is unset again rather than left empty.
        if (old)
            setenv(name, old->c_str(), 1);
        else
            unsetenv(name);
    };
    restore("PARKDASH_HOME", oldHome_);
    restore("PARKDASH_BUNDLE", oldBundle_);
    // Removing the root deletes both home and bundle, with everything written into them.
    platform::removeItem(root_);
}

std::string TempSandbox::addBundleFile(std::string_view relativePath, std::string_view contents) {
    std::string path = platform::stringByAppendingPathComponent(bundle_, relativePath);
    EXPECT_TRUE(platform::writeFileAtomically(path, contents)) << path;
    return path;
}

void TempSandbox::setInfoDictionary(const platform::Value& info) {
    std::string path = platform::stringByAppendingPathComponent(bundle_, "Info.plist");
    EXPECT_TRUE(platform::writePropertyListFile(path, info, platform::PropertyListFormat::XML));
    platform::Bundle::setMainBundlePath(bundle_);        // drops the cached Info.plist
    platform::UserDefaults::resetStandardUserDefaults(); // its file name follows the bundle identifier
}

} // namespace fixtures
