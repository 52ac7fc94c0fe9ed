#include "tests/game/GeneratedBundle.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/CCBitmapFontAtlas.h"
#include "engine/CCConfiguration.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "tools/assetgen/Bundle.h"

namespace test {

namespace {
struct Generated {
    std::string root, folder;
    std::vector<std::string> manifest;
    Generated() {
        std::string pattern = (std::filesystem::temp_directory_path() / "parkdash-bundle-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        root = pattern;
        std::string target = root + "/bundle";
        if (assetgen::writeBundle(target, &manifest)) folder = target;
    }
    ~Generated() {
        if (!root.empty()) platform::removeItem(root);
    }
};

Generated& generated() {
    static Generated instance;
    return instance;
}
} // namespace

const std::string& generatedBundle() {
    const std::string& folder = generated().folder;
    EXPECT_FALSE(folder.empty()) << "the generator failed (see its log lines)";
    return folder;
}

const std::vector<std::string>& generatedManifest() {
    return generated().manifest;
}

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
    CCFileUtils::setContentScaleFactor(1);
}

void GeneratedBundleFixture::useScale(float scale) {
    purgeCaches();
    makeDirector(CGSize{480, 320}, scale);
}

} // namespace test
