#include "platform/foundation/UserDefaults.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/TempSandbox.h"

using namespace platform;

TEST(UserDefaultsTest, SynchronizedValuesReachAFreshInstance) {
    fixtures::TempSandbox sandbox;
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->path(), stringByAppendingPathComponent(Sandbox::preferences(), "parkdash.plist"));
    defaults->setFloat(0.25f, "musicVolume");
    defaults->setInteger(3, "launchCount");
    defaults->setBool(true, "rated");
    defaults->setObject(Value(Date{1767225600.5}), "remindAt");
    defaults->setObject(Value::Dictionary{{"token", "abc"}, {"secret", "xyz"}}, "twitter");
    defaults->setObject("gone soon", "temporary");
    defaults->removeObjectForKey("temporary");
    ASSERT_TRUE(defaults->synchronize());
    // Tokens live here: only the user may read the file.
    struct stat info {};
    ASSERT_EQ(::stat(defaults->path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    UserDefaults::resetStandardUserDefaults();
    Ref<UserDefaults> fresh = UserDefaults::standardUserDefaults();
    ASSERT_NE(fresh.get(), defaults.get());
    EXPECT_FLOAT_EQ(fresh->floatForKey("musicVolume"), 0.25f);
    EXPECT_EQ(fresh->integerForKey("launchCount"), 3);
    EXPECT_TRUE(fresh->boolForKey("rated"));
    EXPECT_EQ(fresh->objectForKey("remindAt").dateValue(), 1767225600.5);
    EXPECT_EQ(fresh->dictionaryForKey("twitter")["token"].asString(), "abc");
    EXPECT_TRUE(fresh->objectForKey("temporary").isNull());
    EXPECT_EQ(fresh->dictionaryRepresentation().asDictionary().keys(),
              (std::vector<std::string>{"musicVolume", "launchCount", "rated", "remindAt", "twitter"}));
}

TEST(UserDefaultsTest, TypedGettersAndRegisteredDefaults) {
    fixtures::TempSandbox sandbox;
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();
    defaults->registerDefaults(Value::Dictionary{{"volume", 1.0}, {"name", "guest"}});
    EXPECT_DOUBLE_EQ(defaults->doubleForKey("volume"), 1.0);
    defaults->setDouble(0.5, "volume");
    EXPECT_DOUBLE_EQ(defaults->doubleForKey("volume"), 0.5);
    defaults->removeObjectForKey("volume");
    EXPECT_DOUBLE_EQ(defaults->doubleForKey("volume"), 1.0);

    defaults->setObject("12", "count");
    EXPECT_EQ(defaults->integerForKey("count"), 12);
    EXPECT_EQ(defaults->stringForKey("name"), "guest");
    EXPECT_TRUE(defaults->arrayForKey("name").isNull());
    EXPECT_EQ(defaults->integerForKey("missing"), 0);
    EXPECT_FALSE(defaults->boolForKey("missing"));
    EXPECT_EQ(defaults->stringForKey("missing"), "");

    LogCapture logs;
    defaults->setObject(Value::Array{1, Value()}, "bad");
    EXPECT_FALSE(defaults->objectForKey("bad").isArray());
    EXPECT_TRUE(logs.contains("cannot store"));

    ASSERT_TRUE(defaults->synchronize());
    Value onDisk = readPropertyListFile(defaults->path());
    EXPECT_FALSE(onDisk.contains("name")); // registered defaults are not written
    EXPECT_EQ(onDisk["count"].asString(), "12");
}

TEST(UserDefaultsTest, FileIsNamedByBundleIdentifierAndToleratesGarbage) {
    fixtures::TempSandbox sandbox;
    sandbox.setInfoDictionary(Value::Dictionary{{"CFBundleIdentifier", "com.example.park"}});
    std::string path = stringByAppendingPathComponent(Sandbox::preferences(), "com.example.park.plist");
    ASSERT_TRUE(writeFileAtomically(path, std::string_view("not a plist")));

    LogCapture logs;
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->path(), path);
    EXPECT_TRUE(defaults->dictionaryRepresentation().asDictionary().empty());
    EXPECT_TRUE(logs.contains("does not hold a dictionary"));
    EXPECT_TRUE(defaults->synchronize()); // nothing changed: the file stays as it was
    EXPECT_EQ(readFile(path), Bytes({'n', 'o', 't', ' ', 'a', ' ', 'p', 'l', 'i', 's', 't'}));

    defaults->setInteger(1, "k");
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(readPropertyListFile(path)["k"].intValue(), 1);
}
