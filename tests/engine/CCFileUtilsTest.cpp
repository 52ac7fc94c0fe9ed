/*
 * Exercises the engine's path helpers: `hiResPath` naming, resolving relative names through the
 * loading bundle, choosing an @2x file by content scale, and picking a tablet-specific file name
 * by device idiom. Tests that touch files use the `FileUtilsTest` fixture, whose sandbox puts real
 * files in the bundle so that lookups can succeed or fail. Each case table also feeds its input
 * into the failure message, so a mismatch names the path that went wrong.
 */
#include "engine/CCFileUtils.h"

#include <gtest/gtest.h>

#include "tests/engine/TextureTestSupport.h"

namespace cc_file_utils_test {

class FileUtilsTest : public ::testing::Test {
protected:
    EngineDefaultsReset defaults_;
    // `addBundleFile` creates the file in the bundle and answers its full path, which is the form
    // `fullPathFromRelativePath` must produce for that name.
    fixtures::TempSandbox sandbox_;
};

// The suffix goes before the last dot of the last path component only. A dot in a directory name
// ("art.v2/icon") is ignored, a name with no dot gets "@2x" appended, and "sheet.pvr.ccz" keeps
// ".pvr" in the stem.
TEST(CCFileUtilsHiRes, InsertsBeforeTheLastDotOfTheLastComponent) {
    struct Case {
        const char* path;
        const char* hiRes;
    } cases[] = {
        {"bg.png", "bg@2x.png"},
        {"frames.plist", "frames@2x.plist"},
        {"/bundle/art/bg.jpeg", "/bundle/art/bg@2x.jpeg"},
        {"a.png", "a@2x.png"},
        {"icon", "icon@2x"},
        {"x", "x@2x"},
        {"", "@2x"},
        {"art.v2/icon", "art.v2/icon@2x"},
        {"sheet.pvr.ccz", "sheet.pvr@2x.ccz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCFileUtils::hiResPath(c.path), c.hiRes) << c.path;
}

// Names found in the bundle come back as full sandbox paths, and absolute paths pass through
// unchanged. A name with no file comes back exactly as given, including "art/button.png", whose
// file name exists only under a different directory.
TEST_F(FileUtilsTest, FullPathResolvesThroughTheLoadingBundle) {
    std::string root = sandbox_.addBundleFile("ball.png", "x");
    std::string nested = sandbox_.addBundleFile("art/menu/button.png", "x");
    EXPECT_EQ(CCFileUtils::fullPathFromRelativePath("ball.png"), root);
    EXPECT_EQ(CCFileUtils::fullPathFromRelativePath("art/menu/button.png"), nested);
    EXPECT_EQ(CCFileUtils::fullPathFromRelativePath("/etc/absolute.png"), "/etc/absolute.png");
    EXPECT_EQ(CCFileUtils::fullPathFromRelativePath("missing.png"), "missing.png");
    EXPECT_EQ(CCFileUtils::fullPathFromRelativePath("art/button.png"), "art/button.png");
}

// Only a scale of exactly 2 looks for a variant: 1.5 keeps the plain path. At 2, "bg.png" becomes
// its existing @2x sibling, while "fg.png" has no @2x file and stays as it is.
TEST_F(FileUtilsTest, HiResVariantOnlyAtScaleExactlyTwoAndWhenItExists) {
    std::string plain = sandbox_.addBundleFile("bg.png", "x");
    std::string hiRes = sandbox_.addBundleFile("bg@2x.png", "x");
    std::string lonely = sandbox_.addBundleFile("fg.png", "x");
    struct Case {
        float scale;
        std::string path, expected;
    } cases[] = {
        {1, plain, plain},
        {1.5f, plain, plain},
        {2, plain, hiRes},
        {2, lonely, lonely},
    };
    for (const Case& c : cases) {
        // The scale factor is global state, so each case sets its own before asking.
        CCFileUtils::setContentScaleFactor(c.scale);
        EXPECT_EQ(CCFileUtils::hiResPathIfExists(c.path), c.expected) << c.scale << " " << c.path;
    }
}

// When both "-iPad" and "-ipad" files exist, the upper-case one wins, and the lower-case one is
// used only when it is alone. The suffix goes before the extension, or at the end when there is
// none. An empty name and the phone idiom both leave the name unchanged.
TEST_F(FileUtilsTest, TabletVariantPrefersUpperCaseIPad) {
    sandbox_.addBundleFile("both.png", "x");
    sandbox_.addBundleFile("both-iPad.png", "x");
    sandbox_.addBundleFile("both-ipad.png", "x");
    sandbox_.addBundleFile("lower-ipad.png", "x");
    sandbox_.addBundleFile("art/plain-iPad", "x");
    struct Case {
        platform::UserInterfaceIdiom idiom;
        const char* name;
        const char* expected;
    } cases[] = {
        {platform::UserInterfaceIdiom::Pad, "both.png", "both-iPad.png"},
        {platform::UserInterfaceIdiom::Pad, "lower.png", "lower-ipad.png"},
        {platform::UserInterfaceIdiom::Pad, "none.png", "none.png"},
        {platform::UserInterfaceIdiom::Pad, "art/plain", "art/plain-iPad"},
        {platform::UserInterfaceIdiom::Pad, "", ""},
        {platform::UserInterfaceIdiom::Phone, "both.png", "both.png"},
    };
    for (const Case& c : cases) {
        platform::Device::currentDevice()->setUserInterfaceIdiom(c.idiom);
        EXPECT_EQ(CCFileUtils::deviceSpecificFileName(c.name), c.expected) << c.name;
    }
}

} // namespace cc_file_utils_test
