/*
 * Tests UrlCacheManager, the singleton that maps folder names to cache folders under the sandbox
 * caches directory, names cache files by a digest that depends on both folder and key, and keeps
 * per-folder and overall byte counts against configured maximums. CacheMiss writes bytes and
 * updates the counts, InitCacheForFolder registers a folder and counts the files already in it,
 * Flush deletes one folder's files, and VerifyFootprint compares the maximums with free space.
 * Each test gets a fresh temporary sandbox and singleton. TearDown destroys the singleton and
 * resets the free-space hook and the visible alerts, so no state carries into the next test.
 */
#include "ClassesUIKit/UrlCacheManager.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/AlertView.h"
#include "tests/support/TempSandbox.h"

namespace url_cache_manager_test {

using namespace platform;

class UrlCacheManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UrlCacheManager::CreateSingleton();
        manager = UrlCacheManager::shared();
    }
    void TearDown() override {
        UrlCacheManager::DestroySingleton();
        UrlCacheManager::setFreeSpaceHook(nullptr);
        AlertView::resetVisibleAlerts();
    }
    // Copies a string's characters into a Bytes buffer to pass to CacheMiss.
    Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

    fixtures::TempSandbox sandbox;
    LogCapture logs;
    UrlCacheManager* manager = nullptr;
};

TEST_F(UrlCacheManagerTest, NamesFilesByTheUpperCaseDigestOfTheKeyInALowerCasedFolder) {
    // An empty folder and an empty key still produce a name: the upper-case hex digest plus .dat,
    // directly under the caches directory.
    EXPECT_EQ(UrlCacheManager::MakeFileName("", ""),
              Sandbox::caches() + "/D41D8CD98F00B204E9800998ECF8427E.dat");
    // Folder paths are lower-cased, so names that differ only in case share one folder.
    EXPECT_EQ(UrlCacheManager::MakeFolderPath("UrlCacheStateAnalytics"),
              Sandbox::caches() + "/urlcachestateanalytics");
    // The folder is part of the name, so the same key in two folders does not collide, as the two
    // files written below show.
    EXPECT_NE(UrlCacheManager::MakeFileName("a", "key"), UrlCacheManager::MakeFileName("b", "key"));

    Bytes one = bytes("one"), two = bytes("two");
    ASSERT_TRUE(manager->CacheMiss("a", "key", &one));
    ASSERT_TRUE(manager->CacheMiss("b", "key", &two));
    EXPECT_EQ(*readFile(UrlCacheManager::MakeFileName("a", "key")), one);
    EXPECT_EQ(*readFile(UrlCacheManager::MakeFileName("b", "key")), two);
}

TEST_F(UrlCacheManagerTest, KeepsTheFirstRegistrationAndCountsWhatIsStored) {
    const std::string folder = UrlCacheManager::MakeFolderPath("urlcachestateanalytics");
    ASSERT_TRUE(createDirectory(folder));
    ASSERT_TRUE(writeFileAtomically(folder + "/old.dat", std::string_view("12345")));
    // The five-byte file already in the folder is counted when the folder is registered.
    manager->InitCacheForFolder("UrlCacheStateAnalytics", 0x200000);
    // A second registration that differs only in case is the same folder: it is logged as an
    // error, and neither its spelling nor its 99-byte maximum replaces the first.
    manager->InitCacheForFolder("URLCACHESTATEANALYTICS", 99);
    EXPECT_TRUE(logs.contains(
        "ERROR: UrlCacheManager::InitCacheForFolder called 2x for folder: URLCACHESTATEANALYTICS"));
    ASSERT_NE(manager->folder("urlcachestateanalytics"), nullptr);
    EXPECT_EQ(manager->folder("urlcachestateanalytics")->Folder, "UrlCacheStateAnalytics");
    EXPECT_EQ(manager->OverallMaximumCacheSize(), 0x200000);
    EXPECT_EQ(manager->OverallCacheSize(), 5);

    // Replacing a file swaps its size; a file larger than the books say brings them to zero, never below.
    Bytes three = bytes("abc");
    // The counts go from 5 to 5 + 3 = 8.
    ASSERT_TRUE(manager->CacheMiss("urlcachestateanalytics", "k", &three));
    EXPECT_EQ(manager->OverallCacheSize(), 8);
    // The file is overwritten behind the manager's back with 100 bytes, more than the counts hold
    // for it.
    ASSERT_TRUE(writeFileAtomically(UrlCacheManager::MakeFileName("urlcachestateanalytics", "k"),
                                    std::string(100, 'x')));
    Bytes one = bytes("z");
    // Replacing the file subtracts the old size and adds the new one. 3 − 100 for the folder and 8
    // − 100 overall would go negative, so each count is logged and clamped to 0 before the new
    // byte is added, which leaves 1 in both.
    ASSERT_TRUE(manager->CacheMiss("urlcachestateanalytics", "k", &one));
    EXPECT_TRUE(logs.contains(
        "ERROR: UrlCacheManager::CacheMiss for folder: urlcachestateanalytics is less than 0."));
    EXPECT_TRUE(logs.contains("ERROR: UrlCacheManager::CacheMiss for Overall is less than 0."));
    EXPECT_EQ(manager->folder("urlcachestateanalytics")->CurrentCacheSize, 1);
    EXPECT_EQ(manager->OverallCacheSize(), 1);
    // Null data is refused.
    EXPECT_FALSE(manager->CacheMiss("urlcachestateanalytics", "k", nullptr));
}

TEST_F(UrlCacheManagerTest, FlushEmptiesOnlyItsOwnFiles) {
    // The empty folder name registers a folder of its own, separate from Other.
    manager->InitCacheForFolder("", 0x200000);
    manager->InitCacheForFolder("Other", 0x200000);
    Bytes data = bytes("data");
    ASSERT_TRUE(manager->CacheMiss("", "root key", &data));
    // Registered as Other but addressed in lower case, which matches the lower-cased path.
    ASSERT_TRUE(manager->CacheMiss("other", "other key", &data));
    manager->Flush("");
    EXPECT_FALSE(fileExists(UrlCacheManager::MakeFileName("", "root key")));
    EXPECT_TRUE(fileExists(UrlCacheManager::MakeFileName("other", "other key")));
    // Only the root folder's four bytes leave the overall count. Other's four bytes stay, and the
    // two 2 MB maximums still add up to 4 MB.
    EXPECT_EQ(manager->OverallCacheSize(), 4);
    EXPECT_EQ(manager->OverallMaximumCacheSize(), 0x400000);
}

TEST_F(UrlCacheManagerTest, TooLittleFreeSpaceIsReportedAndShown) {
    manager->InitCacheForFolder("UrlCacheStateAnalytics", 0x200000);
    UrlCacheManager::setFreeSpaceHook([] { return std::int64_t(0x200000); });
    // Free space exactly equal to the total maximum passes, and no alert is shown.
    EXPECT_TRUE(manager->VerifyFootprint(true));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());

    UrlCacheManager::setFreeSpaceHook([] { return std::int64_t(0x100000); });
    // 1 MB free against 2 MB required fails. Both figures are logged in MB with two decimals, and
    // with true passed one alert is shown.
    EXPECT_FALSE(manager->VerifyFootprint(true));
    EXPECT_TRUE(
        logs.contains("ERROR: UrlCacheManager::VerifyFootprint file system does not have enough free space "
                      "required: 2.00 MB, available: 1.00 MB"));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts()[0]->title(), "Not Enough Free Space");
}

} // namespace url_cache_manager_test
