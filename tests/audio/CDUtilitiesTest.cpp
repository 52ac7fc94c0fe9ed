/*
 * Checks how CDUtilities::fullPathFromRelativePath resolves names against a main bundle laid out
 * on disk for each test.
 */
#include "audio/CDUtilities.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "tests/support/SoundFixtures.h"

namespace cd_utilities_test {

namespace fs = std::filesystem;

class CDUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        bundle = fs::path(fixtures::soundFixturePath("Bundle"));
        fs::create_directories(bundle / "sounds");
        // The files only need to exist, so one byte each is enough.
        std::ofstream(bundle / "click.wav") << "x";
        std::ofstream(bundle / "sounds" / "pop.mp3") << "x";
        platform::Bundle::setMainBundlePath(bundle.string());
    }
    // Clearing the bundle path keeps it from carrying into other tests.
    void TearDown() override { platform::Bundle::setMainBundlePath(""); }
    fs::path bundle;
};

TEST_F(CDUtilitiesTest, ResolvesWithTheEngineFileRules) {
    struct Case {
        std::string given, expected;
    };
    // A name found in the bundle resolves to its full path, subfolder included; an absolute path
    // and a name not found come back unchanged.
    const Case cases[] = {
        {"click.wav", (bundle / "click.wav").string()},
        {"sounds/pop.mp3", (bundle / "sounds" / "pop.mp3").string()},
        {"/abs/path/click.wav", "/abs/path/click.wav"},
        {"missing.wav", "missing.wav"},
        {"pop.mp3", "pop.mp3"}, // only in a subfolder
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDUtilities::fullPathFromRelativePath(c.given), c.expected) << c.given;
}

} // namespace cd_utilities_test
