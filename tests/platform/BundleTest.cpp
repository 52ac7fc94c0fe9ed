/*
 * Checks how the main bundle resolves resource paths and reads its Info.plist, and where the
 * sandbox folders lie. Each test builds a fixtures::TempSandbox, which the assertions show
 * supplies both the bundle resource path and the home folder that the platform code reads. Files
 * and info dictionaries are added through the sandbox before Bundle::main() or Sandbox is queried.
 */
#include "platform/foundation/Bundle.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempSandbox.h"

namespace bundle_test {

using namespace platform;

TEST(BundleTest, FindsResourcesByNameTypeAndFolder) {
    fixtures::TempSandbox sandbox;
    std::string frames = sandbox.addBundleFile("buttons.plist", "x");
    std::string level = sandbox.addBundleFile("levels/level1.plist", "x");
    std::string strings = sandbox.addBundleFile("en.lproj/Localizable.strings", "x");
    // The main bundle's resource path is the sandbox's bundle folder, so lookup finds the files
    // added above.
    Ref<Bundle> bundle = Bundle::main();
    EXPECT_EQ(bundle->resourcePath(), sandbox.bundle());

    struct Case {
        const char* name;
        const char* type;
        const char* directory;
        std::string expected;
    };
    // The cases show the lookup rules. The type may be empty when the name already carries the
    // extension, and a leading dot on the type is accepted. A subfolder may be given either as the
    // directory or as a prefix of the name, and a file in a subfolder is not found unless that
    // folder is named. Files inside en.lproj are found without naming the folder. An unknown type
    // or an empty name yields "".
    std::vector<Case> cases = {
        {"buttons", "plist", "", frames},
        {"buttons.plist", "", "", frames},
        {"buttons", ".plist", "", frames},
        {"level1", "plist", "levels", level},
        {"levels/level1", "plist", "", level},
        {"Localizable", "strings", "", strings},
        {"level1", "plist", "", ""},
        {"buttons", "png", "", ""},
        {"", "plist", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bundle->pathForResource(c.name, c.type, c.directory), c.expected)
            << c.name << "." << c.type;
}

TEST(BundleTest, InfoDictionaryAndIdentifier) {
    fixtures::TempSandbox sandbox;
    // With no Info.plist, both the info dictionary and the identifier come back empty.
    EXPECT_EQ(Bundle::main()->infoDictionary(), Value::dictionary()); // no Info.plist
    EXPECT_EQ(Bundle::main()->bundleIdentifier(), "");

    sandbox.setInfoDictionary(
        Value::Dictionary{{"CFBundleIdentifier", "com.example.park"}, {"CFBundleVersion", "1.2"}});
    EXPECT_EQ(Bundle::main()->bundleIdentifier(), "com.example.park");
    EXPECT_EQ(Bundle::main()->objectForInfoDictionaryKey("CFBundleVersion").asString(), "1.2");

    // A malformed plist is written over the one set above, and the main bundle path is set again
    // before reading; the result must be an empty dictionary plus a log line naming Info.plist.
    sandbox.addBundleFile("Info.plist", "<plist><dict><key>broken");
    Bundle::setMainBundlePath(sandbox.bundle());
    LogCapture logs;
    EXPECT_EQ(Bundle::main()->infoDictionary(), Value::dictionary());
    EXPECT_TRUE(logs.contains("Info.plist"));
}

TEST(BundleTest, SandboxFoldersFollowTheHomeAndAreCreated) {
    fixtures::TempSandbox sandbox;
    EXPECT_EQ(Sandbox::home(), sandbox.home());
    struct Case {
        std::string path, relative;
    };
    // Each folder must equal the home joined with its relative path and must already exist as a
    // directory once its accessor has returned.
    for (const Case& c : std::vector<Case>{{Sandbox::documents(), "Documents"},
                                           {Sandbox::caches(), "Library/Caches"},
                                           {Sandbox::preferences(), "Library/Preferences"},
                                           {Sandbox::temporary(), "tmp"}}) {
        EXPECT_EQ(c.path, stringByAppendingPathComponent(sandbox.home(), c.relative));
        EXPECT_TRUE(isDirectory(c.path)) << c.path;
    }
}

TEST(BundleTest, DefaultHomeUsesTheDataFolder) {
    fixtures::TempSandbox sandbox;
    // PARKDASH_HOME is saved and cleared so that Sandbox::home() falls back to a parkdash folder
    // under XDG_DATA_HOME.
    std::string saved = std::getenv("PARKDASH_HOME");
    unsetenv("PARKDASH_HOME");
    setenv("XDG_DATA_HOME", sandbox.home().c_str(), 1);
    std::string home = Sandbox::home();
    // Both variables are restored before the assertion, so the environment is left as the sandbox
    // set it even when the check fails.
    unsetenv("XDG_DATA_HOME");
    setenv("PARKDASH_HOME", saved.c_str(), 1);
    EXPECT_EQ(home, stringByAppendingPathComponent(sandbox.home(), "parkdash"));
}

} // namespace bundle_test
