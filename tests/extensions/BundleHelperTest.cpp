/*
 * Writes an info dictionary into a temporary sandbox and checks that BundleHelper reads the
 * version, identifier and a custom key from it. A missing key must give null, and the bundle and
 * documents paths must match the sandbox.
 */
#include "QuibExtensions/ClassesFreeSourceCode/BundleHelper.h"

#include <gtest/gtest.h>

#include "platform/foundation/Sandbox.h"
#include "tests/support/TempSandbox.h"

namespace bundle_helper_test {

using namespace platform;

TEST(BundleHelperTest, ValuesOfTheTestBundle) {
    fixtures::TempSandbox sandbox;
    Value info = Value::dictionary();
    info.set("CFBundleVersion", "1.2.3");
    info.set("CFBundleIdentifier", "com.example.parkdash");
    info.set("GameLevels", 5);
    sandbox.setInfoDictionary(info);
    EXPECT_EQ(BundleHelper::getBundleVersion(), "1.2.3");
    EXPECT_EQ(BundleHelper::getBundleIdentifier(), "com.example.parkdash");
    EXPECT_EQ(BundleHelper::getBundleCostumKey("GameLevels").intValue(), 5);
    EXPECT_TRUE(BundleHelper::getBundleCostumKey("Missing").isNull());
    EXPECT_EQ(BundleHelper::getBundlePath(), sandbox.bundle());
    EXPECT_EQ(BundleHelper::getDocumentsPathToFile("scores.plist"), Sandbox::documents() + "/scores.plist");

    // After the dictionary is swapped for an empty one, the version reads as an empty string, so
    // values are not held from the earlier call.
    sandbox.setInfoDictionary(Value::dictionary());
    EXPECT_EQ(BundleHelper::getBundleVersion(), "");
}

} // namespace bundle_helper_test
