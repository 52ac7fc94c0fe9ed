/*
 * Finds the bundle folder and manifest the build wrote, parses manifest lines into entries, and
 * implements the fixture that makes that folder the main bundle around a director. The folder and
 * the manifest lines are read once per process into function statics, while every call still
 * records a failure when they are missing. SetUp empties the engine caches and sets the bundle
 * before the director fixture starts; TearDown stops the director first, then empties the caches
 * and puts the content scale back to 1.
 */
#include "tests/game/GeneratedBundle.h"

#include <sstream>

#include <gtest/gtest.h>

#include "engine/CCBitmapFontAtlas.h"
#include "engine/CCConfiguration.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"

namespace test {

// A namespace of its own, not an anonymous one: the game's window tests compile this file with others as one
// unit.
namespace generated_bundle {
// Both written by the build's `bundle` target, which the test programs depend on.
const std::string kFolder = std::string(PARKDASH_BUILD_DIR) + "/bundle";
const std::string kManifest = std::string(PARKDASH_BUILD_DIR) + "/bundle-manifest.txt";

// A missing manifest gives no lines; blank lines and lines starting with '#' are skipped.
std::vector<std::string> readManifest() {
    std::vector<std::string> lines;
    auto bytes = platform::readFile(kManifest);
    if (!bytes) return lines;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}
} // namespace generated_bundle

const std::string& generatedBundle() {
    using namespace generated_bundle;
    // Only the manifest's presence decides; the folder itself is not checked.
    static const std::string folder = platform::fileExists(kManifest) ? kFolder : std::string();
    EXPECT_FALSE(folder.empty()) << kManifest << " is missing: build the `bundle` target";
    return folder;
}

const std::vector<std::string>& generatedManifest() {
    using namespace generated_bundle;
    static const std::vector<std::string> lines = readManifest();
    EXPECT_FALSE(lines.empty()) << kManifest << " is missing: build the `bundle` target";
    return lines;
}

// Fields are split on whitespace: a line of fewer than three words leaves the rest empty, and
// words past the third are ignored.
std::vector<ManifestEntry> manifestEntries(const std::vector<std::string>& lines) {
    std::vector<ManifestEntry> entries;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        ManifestEntry e;
        in >> e.kind >> e.name >> e.list;
        entries.push_back(e);
    }
    return entries;
}

void GeneratedBundleFixture::purgeCaches() {
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    CCBitmapFontAtlas::purgeCachedData();
    CCConfiguration::purgeSharedConfiguration();
}

void GeneratedBundleFixture::SetUp() {
    purgeCaches();
    platform::Bundle::setMainBundlePath(generatedBundle());
    DirectorFixture::SetUp();
}

void GeneratedBundleFixture::TearDown() {
    DirectorFixture::TearDown();
    purgeCaches();
    // useScale may have changed the content scale, so the next test starts again at 1.
    CCFileUtils::setContentScaleFactor(1);
}

void GeneratedBundleFixture::useScale(float scale) {
    // Textures cached at the old scale are dropped before a director of 480 × 320 points at the
    // new scale is made.
    purgeCaches();
    makeDirector(CGSize{480, 320}, scale);
}

} // namespace test
