/*
 * Tests the font registry, which finds font files in a bundle by name, or by path or file URL. It
 * loads each file once and wraps the loaded platform font in a new ZFont at the requested size.
 * Each test gets a sandbox bundle and its own FontManager. The fixture clears the shared manager
 * and the text lookup hook before and after each test, because the shared manager can serve as the
 * text module's lookup. Font bytes are copied from system fonts into bundle files named as each
 * test needs.
 */
#include "external/zfont/FontManager.h"

#include <gtest/gtest.h>

#include "FontFiles.h"
#include "engine/CCConfiguration.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "tests/support/TempSandbox.h"

namespace font_manager_test {

using platform::Ref;

// Returns the whole file as a std::string, so it can be written as a bundle file's contents.
std::string contentsOf(const char* path) {
    auto bytes = fontfiles::read(path);
    return std::string(bytes.begin(), bytes.end());
}

// Making the shared registry installs the text module's lookup hook: each test starts and ends without
// either, so no lookup asks a registry another test left behind.
class FontManagerTest : public testing::Test {
protected:
    void SetUp() override { resetRegistry(); }
    void TearDown() override { resetRegistry(); }
    static void resetRegistry() {
        platform::Font::setLookupHook({});
        FontManager::resetSharedManager();
    }

    fixtures::TempSandbox sandbox;
    // A private manager per test, apart from sharedManager(), so only the hook test relies on
    // shared state.
    Ref<FontManager> manager = platform::make<FontManager>();
};

TEST_F(FontManagerTest, FindsFontsInTheBundleByName) {
    sandbox.addBundleFile("Dash.ttf", contentsOf(fontfiles::kDejaVuSans));
    sandbox.addBundleFile("Plain", contentsOf(fontfiles::kDejaVuSans));

    Ref<ZFont> font = manager->zFontWithName("Dash", 16);
    ASSERT_TRUE(font);
    // Compared exactly, since 0.0078125 is 1/128 and a float holds it without rounding.
    EXPECT_EQ(font->ratio(), 0.0078125f);
    EXPECT_EQ(font->fontName(), "DejaVu Sans");
    // A new ZFont each time on the one platform font.
    Ref<ZFont> again = manager->zFontWithName("Dash", 16);
    EXPECT_NE(again.get(), font.get());
    // Both ZFonts wrap the same platform font, and fontWithName answers that font too.
    EXPECT_EQ(again->cgFont(), font->cgFont());
    EXPECT_EQ(manager->fontWithName("Dash").get(), font->cgFont());

    // Without a "ttf" resource the file named exactly by the name is used.
    Ref<ZFont> plain = manager->zFontWithName("Plain", 12);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->postScriptName(), "DejaVuSans");
    // Two files were loaded, so two fonts are registered.
    EXPECT_EQ(manager->copyAllFonts().size(), 2u);
}

TEST_F(FontManagerTest, TheTtfResourceComesBeforeTheExtensionlessFile) {
    sandbox.addBundleFile("Both.ttf", contentsOf(fontfiles::kDejaVuSans));
    sandbox.addBundleFile("Both", contentsOf(fontfiles::kLiberationSans));
    // When both files exist, the .ttf wins: the family is the one inside the .ttf file.
    Ref<ZFont> font = manager->zFontWithName("Both", 12);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->familyName(), "DejaVu Sans");
}

TEST_F(FontManagerTest, AMissAnswersNothingAndRecordsNothing) {
    platform::LogCapture log;
    // These misses happen before the file exists; the later success shows they were not
    // remembered.
    EXPECT_FALSE(manager->zFontWithName("Later", 12));
    EXPECT_FALSE(manager->fontWithName("Later"));
    EXPECT_FALSE(manager->loadFont("Later"));
    sandbox.addBundleFile("Broken.ttf", "not a font");
    // A .ttf that does not parse yields no font and is not registered.
    EXPECT_FALSE(manager->zFontWithName("Broken", 12));
    EXPECT_TRUE(manager->copyAllFonts().empty());

    // The next call looks again.
    sandbox.addBundleFile("Later.ttf", contentsOf(fontfiles::kDejaVuSans));
    EXPECT_TRUE(manager->zFontWithName("Later", 12));
    EXPECT_EQ(manager->copyAllFonts().size(), 1u);
}

TEST_F(FontManagerTest, FontsByURLAreLoadedOnce) {
    std::string path = sandbox.addBundleFile("fonts/Dash.ttf", contentsOf(fontfiles::kDejaVuSans));
    Ref<ZFont> byPath = manager->zFontWithURL(path, 10);
    Ref<ZFont> byURL = manager->zFontWithURL("file://" + path, 20);
    ASSERT_TRUE(byPath);
    ASSERT_TRUE(byURL);
    EXPECT_EQ(byPath->cgFont(), byURL->cgFont());
    EXPECT_EQ(byURL->pointSize(), 20.0f);
    EXPECT_EQ(manager->copyAllFonts().size(), 1u);
    platform::LogCapture log;
    EXPECT_FALSE(manager->zFontWithURL(path + ".missing", 10));
    EXPECT_FALSE(manager->loadFontURL(path + ".missing"));
}

// This is not a fixture test, so it clears the hook and the shared manager itself at the end.
TEST(FontManagerSharedTest, OneSharedRegistryUntilReset) {
    FontManager* shared = FontManager::sharedManager();
    EXPECT_EQ(FontManager::sharedManager(), shared);
    FontManager::resetSharedManager();
    EXPECT_TRUE(FontManager::sharedManager());
    platform::Font::setLookupHook({});
    FontManager::resetSharedManager();
}

TEST_F(FontManagerTest, TextLookupsAskTheRegistryFirst) {
    sandbox.addBundleFile("Arial.ttf", contentsOf(fontfiles::kDejaVuSans));
    // Before the hook is installed, the bundle's "Arial" is ignored and the system answers with
    // its own family.
    EXPECT_EQ(platform::Font::fontWithName("Arial", 12)->familyName(), "Liberation Sans");

    // From here on, platform font lookups ask the shared registry first.
    FontManager::installFontLookupHook();
    Ref<platform::Font> arial = platform::Font::fontWithName("Arial", 12);
    ASSERT_TRUE(arial);
    EXPECT_EQ(arial->familyName(), "DejaVu Sans");
    // The platform font wraps the very face that the shared registry loaded.
    EXPECT_EQ(arial->face(), FontManager::sharedManager()->fontWithName("Arial").get());
    EXPECT_EQ(arial->pointSize(), 12.0f);
    // Names the bundle has no font for still reach the system's fonts.
    EXPECT_EQ(platform::Font::fontWithName("Helvetica", 12)->familyName(), "Liberation Sans");
}

TEST_F(FontManagerTest, NamesAreLookedUpInTheEnginesLoadingBundle) {
    std::string elsewhere = sandbox.addBundleFile("other/Moved.ttf", contentsOf(fontfiles::kDejaVuSans));
    // The file sits in a subfolder, so the default bundle does not find it.
    EXPECT_FALSE(manager->zFontWithName("Moved", 12));
    auto bundle = platform::make<platform::Bundle>(sandbox.bundle() + "/other");
    // Pointing the engine's loading bundle at that folder makes the name resolve. It is set back
    // to null afterwards so later tests use the default bundle again.
    CCConfiguration::sharedConfiguration()->setLoadingBundle(bundle.get());
    EXPECT_TRUE(manager->zFontWithName("Moved", 12));
    CCConfiguration::sharedConfiguration()->setLoadingBundle(nullptr);
}

} // namespace font_manager_test
