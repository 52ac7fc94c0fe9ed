// The bundle the build drew: every manifest entry loads through the engine's caches at both scales and every
// sound through the audio decoder, the checked-in manifest matches what the build's generator run wrote,
// every resource name the game quotes is in it, and the generator draws the same bytes on every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "audio/CDAudioData.h"
#include "engine/CCBitmapFontAtlas.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "tests/game/GeneratedBundle.h"
#include "tools/assetgen/Bundle.h"
#include "tools/assetgen/images/Draw.h"

namespace game_resources_test {

std::string sourcePath(const std::string& relative) {
    // PARKDASH_SOURCE_DIR is a compile-time string to which the relative path is added after a
    // slash.
    return std::string(PARKDASH_SOURCE_DIR) + "/" + relative;
}

std::string readText(const std::string& path) {
    auto bytes = platform::readFile(path);
    // A file that cannot be read gives an empty string, which callers check for.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::set<std::string> manifestNames(const std::vector<test::ManifestEntry>& entries) {
    std::set<std::string> names;
    for (const auto& e : entries)
        names.insert(e.name);
    return names;
}

// Resource names quoted in `source` that no manifest name matches; "%d" and "%02d" in a quoted name stand
// for numbers, so a format is covered when any manifest name fits it.
std::vector<std::string> missingResourceNames(const std::string& source, const std::set<std::string>& names) {
    // Takes a quoted name that has no whitespace or quotes and ends in one of the listed
    // extensions; group 1 is the name without quotes.
    static const std::regex quoted(R"re("([^"\s]+\.(png|plist|fnt|mp3|wav|xml))")re");
    std::vector<std::string> missing;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), quoted); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1];
        // A name that is listed as it stands is covered; only names with a '%' go on to the format
        // check.
        if (names.count(name)) continue;
        if (name.find('%') != std::string::npos) {
            std::string pattern;
            for (size_t i = 0; i < name.size(); ++i) {
                // "%d" is tested first. At the start of "%02d" the first two characters are "%0",
                // so that case falls to the next test. The loop's own step skips the remaining
                // 'd'.
                if (name.compare(i, 2, "%d") == 0) {
                    pattern += "[0-9]+";
                    i += 1;
                } else if (name.compare(i, 4, "%02d") == 0) {
                    pattern += "[0-9]{2}";
                    i += 3;
                } else if (std::string(".[]()*+?^$\\|{}").find(name[i]) != std::string::npos) {
                    pattern += std::string("\\") + name[i];
                } else {
                    pattern += name[i];
                }
            }
            const std::regex format(pattern);
            bool found = false;
            for (const std::string& n : names)
                found = found || std::regex_match(n, format);
            if (found) continue;
        }
        missing.push_back(name);
    }
    return missing;
}

// The server configuration keys of the share, app and facebook families quoted in `source`. A key that
// ends in ".item" is the prefix of a numbered list, read from "<prefix>0" on. Facebook's REST method names
// ("facebook.auth.getSession") have a group between and are not keys.
std::set<std::string> configurationKeysIn(const std::string& source) {
    // Only one segment may follow the family, plus an optional ".item", before the closing quote.
    // That is why "facebook.auth.getSession" never matches.
    static const std::regex quoted(R"re("((share|app|facebook)\.[A-Za-z0-9_]+(\.item)?)")re");
    std::set<std::string> keys;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), quoted); it != std::sregex_iterator();
         ++it)
        keys.insert((*it)[1].str() + ((*it)[3].matched ? "0" : ""));
    return keys;
}

class GameResourcesTest : public test::GeneratedBundleFixture {};

TEST_F(GameResourcesTest, TheCheckedInManifestListsExactlyWhatTheGeneratorWrites) {
    ASSERT_FALSE(test::generatedManifest().empty());
    std::vector<std::string> lines;
    std::string text = readText(sourcePath("tools/assetgen/manifest.txt"));
    ASSERT_FALSE(text.empty());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Empty lines and lines starting with '#' are skipped, so comments in the checked-in file
        // do not count.
        if (!line.empty() && line[0] != '#') lines.push_back(line);
        // After the last line start passes the end of the text, which ends the loop.
        start = end + 1;
    }
    EXPECT_EQ(lines, test::generatedManifest())
        << "regenerate it: assetgen <folder> tools/assetgen/manifest.txt";
}

TEST_F(GameResourcesTest, EveryEntryLoadsThroughTheEngineCachesAtBothScalesAndTwiceAsLargeAt2x) {
    const auto entries = test::manifestEntries(test::generatedManifest());
    ASSERT_GT(entries.size(), 100u);
    std::map<std::string, CGSize> sizeAt1x;
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // Each scale loads every entry again. The 1x sizes are kept so the 2x pass can compare
        // against them.
        useScale(scale);
        auto* textures = CCTextureCache::sharedTextureCache();
        auto* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        for (const auto& e : entries) {
            SCOPED_TRACE(e.kind + " " + e.name);
            CGSize size{};
            if (e.kind == "picture") {
                CCTexture2D* texture = textures->addImage(e.name).get();
                ASSERT_TRUE(texture);
                size = texture->contentSize();
            } else if (e.kind == "frames") {
                // A "frames" entry loads a list into the cache. Any "frame" entry after it in the
                // manifest can then be looked up by name.
                frames->addSpriteFramesWithFile(e.name);
                continue;
            } else if (e.kind == "frame") {
                CCSpriteFrame* frame = frames->spriteFrameByName(e.name);
                ASSERT_TRUE(frame) << "in " << e.list;
                size = frame->rect().size;
            } else if (e.kind == "font") {
                auto label = CCBitmapFontAtlas::bitmapFontAtlasWithString("Best Run: 10", e.name);
                ASSERT_TRUE(label);
                size = label->contentSize();
            } else if (e.kind == "file") {
                auto bytes = platform::readFile(test::generatedBundle() + "/" + e.name);
                ASSERT_TRUE(bytes && !bytes->empty());
                if (e.name.ends_with(".plist")) {
                    EXPECT_TRUE(platform::readPropertyListFile(test::generatedBundle() + "/" + e.name)
                                    .isDictionary());
                }
                continue;
            } else {
                // Sounds are skipped here; EverySoundDecodes checks them.
                continue; // sounds: see below
            }
            EXPECT_GT(size.width, 0);
            EXPECT_GT(size.height, 0);
            if (scale == 1) {
                // Kind and name together form the key, so a frame and a picture with the same name
                // do not overwrite each other.
                sizeAt1x[e.kind + e.name] = size;
            } else {
                const CGSize small = sizeAt1x[e.kind + e.name];
                // A tolerance of 2 points allows for rounding when an odd size is drawn again at
                // twice the scale.
                EXPECT_NEAR(size.width, 2 * small.width, 2) << "drawn again at 2x, twice the pixels";
                EXPECT_NEAR(size.height, 2 * small.height, 2);
            }
        }
    }
}

TEST_F(GameResourcesTest, EverySoundDecodes) {
    int sounds = 0;
    for (const auto& e : test::manifestEntries(test::generatedManifest())) {
        if (e.kind != "sound") continue;
        SCOPED_TRACE(e.name);
        ++sounds;
        ALsizei bytes = 0, rate = 0;
        ALenum format = 0;
        void* data = CDGetOpenALAudioData(test::generatedBundle() + "/" + e.name, &bytes, &format, &rate);
        // Every sound must decode to 16-bit mono at 22050 Hz; the checks below rely on that
        // layout.
        ASSERT_TRUE(data);
        EXPECT_EQ(rate, 22050);
        ASSERT_EQ(format, AL_FORMAT_MONO16);
        // Songs are short loops, effects shorter still, and none of them is silent.
        const auto* samples = static_cast<const int16_t*>(data);
        // Two bytes per mono 16-bit sample. For example 176400 bytes at 22050 Hz is 88200 samples,
        // which is 4 s.
        const double seconds = double(bytes) / 2 / rate;
        int peak = 0;
        for (ALsizei i = 0; i < bytes / 2; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        // A name containing "song" must last 4 to 12 s; any other sound must last 0.05 to 2 s.
        if (e.name.find("song") != std::string::npos) {
            EXPECT_GE(seconds, 4);
            EXPECT_LE(seconds, 12);
        } else {
            EXPECT_GE(seconds, 0.05);
            EXPECT_LE(seconds, 2);
        }
        EXPECT_GT(peak, 8000);
        // The decoder hands over its buffer, so the test frees it.
        std::free(data);
    }
    EXPECT_GT(sounds, 0);
}

TEST(GameResourceNames, AQuotedNameOrFormatThatNoManifestEntryMatchesIsReported) {
    // The manifest names the cases are checked against. One case for each way a quoted name is
    // covered or missing.
    const std::set<std::string> names = {"sprites.plist", "2020_guy3.png", "sfx_guy02.mp3"};
    struct Case {
        const char* source;
        std::vector<std::string> missing;
    } cases[] = {
        {R"(load("sprites.plist");)", {}},
        {R"(format("2020_guy%d.png", i);)", {}},
        {R"(format("sfx_guy%02d.mp3", i);)", {}},
        {R"(load("missing.png"); load("sprites.plist");)", {"missing.png"}},
        {R"(format("2020_girl%d.png", i);)", {"2020_girl%d.png"}},
        {R"(format("sfx_guy%02d.wav", i); log("no resource here");)", {"sfx_guy%02d.wav"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(missingResourceNames(c.source, names), c.missing) << c.source;
}

TEST_F(GameResourcesTest, EveryResourceNameTheGameQuotesIsInTheManifest) {
    const std::set<std::string> names = manifestNames(test::manifestEntries(test::generatedManifest()));
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourcePath("game"))) {
        const std::string path = entry.path().string();
        // Only .cpp and .h files under game/ are scanned; the count proves that the folder was
        // found.
        if (!entry.is_regular_file() || !(path.ends_with(".cpp") || path.ends_with(".h"))) continue;
        ++files;
        EXPECT_EQ(missingResourceNames(readText(path), names), std::vector<std::string>{}) << path;
    }
    EXPECT_GT(files, 0);
}

TEST(GameConfigurationKeys, KeysAndListPrefixesAreFoundAndMethodNamesAreNot) {
    const struct {
        const char* source;
        std::set<std::string> keys;
    } cases[] = {
        {R"(value("share.TwitterTweet");)", {"share.TwitterTweet"}},
        {R"(items("facebook.permissions.item");)", {"facebook.permissions.item0"}},
        {R"(call("facebook.auth.getSession"); value("app.IconUrl");)", {"app.IconUrl"}},
        {R"(value("ratings.Title"); log("share. nothing");)", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(configurationKeysIn(c.source), c.keys) << c.source;
}

// The shipped configuration answers every share, app and facebook key the services read, so that none
// falls back to an empty text before the server has been asked.
TEST_F(GameResourcesTest, TheBundledConfigurationHoldsEveryShareAppAndFacebookKeyRead) {
    // The configuration is searched as text for "<k>key</k>" and is not parsed.
    const std::string config = readText(test::generatedBundle() + "/BundledQuibConfig.xml");
    ASSERT_FALSE(config.empty());
    std::set<std::string> keys;
    for (const char* folder : {"game", "social", "ClassesUIKit"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sourcePath(folder))) {
            const std::string path = entry.path().string();
            if (entry.is_regular_file() && (path.ends_with(".cpp") || path.ends_with(".h")))
                keys.merge(configurationKeysIn(readText(path)));
        }
    // Checks that two known keys were found, so an empty scan cannot pass the loop below by having
    // nothing to check.
    EXPECT_TRUE(keys.count("share.EmailSubject") && keys.count("facebook.apiKey")) << "the sources were read";
    for (const std::string& key : keys)
        EXPECT_NE(config.find("<k>" + key + "</k>"), std::string::npos) << key;
}

// The one test that draws the whole bundle again: a second run, in this process, against the build's.
TEST(GameResourceGenerator, TwoRunsWriteIdenticalBytes) {
    const std::string first = test::generatedBundle();
    ASSERT_FALSE(first.empty());
    // mkdtemp replaces the trailing XXXXXX in place, so it is given the string's own writable
    // buffer.
    std::string root = (std::filesystem::temp_directory_path() / "parkdash-again-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(root.data()));
    std::vector<std::string> manifest;
    // The manifest from the second run must equal the build's before any files are compared.
    ASSERT_TRUE(assetgen::writeBundle(root + "/bundle", &manifest));
    EXPECT_EQ(manifest, test::generatedManifest());
    int compared = 0;
    // Sub-bundles ("FBResources.bundle/images") are compared file by file too; the build's bundle also
    // holds the files copied from resources/.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "/bundle")) {
        if (!entry.is_regular_file()) continue;
        const std::string name = std::filesystem::relative(entry.path(), root + "/bundle").string();
        auto a = platform::readFile(first + "/" + name);
        auto b = platform::readFile(entry.path().string());
        ASSERT_TRUE(a && b) << name;
        EXPECT_TRUE(*a == *b) << name << " differs between two runs";
        ++compared;
    }
    EXPECT_GT(compared, 100);
    // The temporary folder is removed only when the test gets this far; a failed ASSERT above
    // leaves it behind.
    platform::removeItem(root);
}

TEST(GameResourceGenerator, AMissingFontFailsTheRunWithALogLine) {
    std::string root = (std::filesystem::temp_directory_path() / "parkdash-nofont-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(root.data()));
    // Points the generator at a bold font that does not exist, and no regular font.
    assetgen::useFontFiles(root + "/missing-bold.ttf", "");
    platform::LogCapture log;
    const bool written = assetgen::writeBundle(root + "/bundle");
    // Set back to "" before any check, so that later generator runs in this process do not see the
    // missing font.
    assetgen::useFontFiles("", "");
    EXPECT_FALSE(written);
    EXPECT_TRUE(log.contains("missing-bold.ttf is missing"));
    // The run fails before anything is drawn, so no sprite sheet is written.
    EXPECT_FALSE(platform::fileExists(root + "/bundle/sprites.png")) << "nothing is drawn without the font";
    platform::removeItem(root);
}

TEST(GameResourceGenerator, AFolderThatCannotBeMadeFailsWithALogLine) {
    std::string root = (std::filesystem::temp_directory_path() / "parkdash-blocked-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(root.data()));
    // A plain file takes the place of a folder, so the bundle path under it cannot be made.
    ASSERT_TRUE(platform::writeFileAtomically(root + "/file", std::string_view("not a folder")));
    platform::LogCapture log;
    EXPECT_FALSE(assetgen::writeBundle(root + "/file/bundle"));
    EXPECT_TRUE(log.contains("assetgen:"));
    platform::removeItem(root);
}

} // namespace game_resources_test
