/*
 * Exercises UserDefaults inside a temporary sandbox. Values that are synchronized reach a freshly
 * built instance, and typed getters convert or fall back to registered defaults. Unreadable or
 * unstorable content is refused with a log line, and a writer killed mid-write never leaves a
 * partial file. LogCapture collects log output so tests can check the messages, and each test
 * constructs its TempSandbox before touching UserDefaults.
 */
#include "platform/foundation/UserDefaults.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempSandbox.h"

namespace user_defaults_test {

using namespace platform;

TEST(UserDefaultsTest, SynchronizedValuesReachAFreshInstance) {
    fixtures::TempSandbox sandbox;
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();
    // Here the file is parkdash.plist under the sandbox's preferences folder.
    EXPECT_EQ(defaults->path(), stringByAppendingPathComponent(Sandbox::preferences(), "parkdash.plist"));
    defaults->setFloat(0.25f, "musicVolume");
    defaults->setInteger(3, "launchCount");
    defaults->setBool(true, "rated");
    defaults->setObject(Value(Date{1767225600.5}), "remindAt");
    defaults->setObject(Value::Dictionary{{"token", "abc"}, {"secret", "xyz"}}, "twitter");
    defaults->setObject("gone soon", "temporary");
    // The key is removed before synchronize, so it never reaches the file.
    defaults->removeObjectForKey("temporary");
    ASSERT_TRUE(defaults->synchronize());
    // Tokens live here: only the user may read the file.
    struct stat info {};
    ASSERT_EQ(::stat(defaults->path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Dropping the shared instance makes the next call build one that loads from the file, which
    // shows the values were written and not just cached.
    UserDefaults::resetStandardUserDefaults();
    Ref<UserDefaults> fresh = UserDefaults::standardUserDefaults();
    ASSERT_NE(fresh.get(), defaults.get());
    EXPECT_FLOAT_EQ(fresh->floatForKey("musicVolume"), 0.25f);
    EXPECT_EQ(fresh->integerForKey("launchCount"), 3);
    EXPECT_TRUE(fresh->boolForKey("rated"));
    EXPECT_EQ(fresh->objectForKey("remindAt").dateValue(), 1767225600.5);
    EXPECT_EQ(fresh->dictionaryForKey("twitter")["token"].asString(), "abc");
    EXPECT_TRUE(fresh->objectForKey("temporary").isNull());
    // Keys come back in the order they were first set, and the removed key is absent.
    EXPECT_EQ(fresh->dictionaryRepresentation().asDictionary().keys(),
              (std::vector<std::string>{"musicVolume", "launchCount", "rated", "remindAt", "twitter"}));
}

TEST(UserDefaultsTest, TypedGettersAndRegisteredDefaults) {
    fixtures::TempSandbox sandbox;
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();
    // Registered values sit beneath stored ones. Reads fall back to them only while no stored
    // value exists, as removing volume shows.
    defaults->registerDefaults(Value::Dictionary{{"volume", 1.0}, {"name", "guest"}});
    EXPECT_DOUBLE_EQ(defaults->doubleForKey("volume"), 1.0);
    defaults->setDouble(0.5, "volume");
    EXPECT_DOUBLE_EQ(defaults->doubleForKey("volume"), 0.5);
    defaults->removeObjectForKey("volume");
    EXPECT_DOUBLE_EQ(defaults->doubleForKey("volume"), 1.0);

    // A string of digits reads back as an integer yet stays a string in the file.
    defaults->setObject("12", "count");
    EXPECT_EQ(defaults->integerForKey("count"), 12);
    EXPECT_EQ(defaults->stringForKey("name"), "guest");
    // A getter for the wrong type gives null. Missing keys give zero, false or an empty string.
    EXPECT_TRUE(defaults->arrayForKey("name").isNull());
    EXPECT_EQ(defaults->integerForKey("missing"), 0);
    EXPECT_FALSE(defaults->boolForKey("missing"));
    EXPECT_EQ(defaults->stringForKey("missing"), "");

    LogCapture logs;
    // An array holding a null cannot be stored, so setObject logs the refusal and stores nothing.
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
    // Unparseable contents load as an empty dictionary, with a log line.
    EXPECT_TRUE(defaults->dictionaryRepresentation().asDictionary().empty());
    EXPECT_TRUE(logs.contains("does not hold a dictionary"));
    EXPECT_TRUE(defaults->synchronize()); // nothing changed: the file stays as it was
    EXPECT_EQ(readFile(path), Bytes({'n', 'o', 't', ' ', 'a', ' ', 'p', 'l', 'i', 's', 't'}));

    // The first real change makes synchronize replace the garbage with a valid list.
    defaults->setInteger(1, "k");
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(readPropertyListFile(path)["k"].intValue(), 1);
}

TEST(UserDefaultsTest, TextThatCouldNotBeWrittenBackIsRefused) {
    fixtures::TempSandbox sandbox;
    std::string path = stringByAppendingPathComponent(Sandbox::preferences(), "parkdash.plist");
    // Another writer's file with a key that is not UTF-8: once read, and written back unreadable.
    ASSERT_TRUE(writeFileAtomically(path, fixtures::binaryPropertyListEntry({0x52, 'a', 0xFF}, {0x09})));

    LogCapture logs;
    // This instance is built on an explicit path, apart from the standard instance.
    auto defaults = make<UserDefaults>(path);
    EXPECT_TRUE(logs.contains("a key that is not UTF-8"));
    // The entry with the bad key is dropped at load, so nothing survives.
    EXPECT_TRUE(defaults->dictionaryRepresentation().asDictionary().empty());

    // Three refusals follow, each logging once: a NUL inside a string value, an array element that
    // is not valid UTF-8, and a NUL inside a key.
    defaults->setObject(std::string("cut\0here", 8), "name");
    defaults->setObject(Value::Array{"\xC3"}, "list");
    defaults->setInteger(1, std::string("a\0b", 3));
    EXPECT_TRUE(defaults->objectForKey("name").isNull());
    EXPECT_TRUE(defaults->objectForKey("list").isNull());
    std::vector<std::string> lines = logs.lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.find("cannot store") != std::string::npos; }),
        3);

    defaults->setInteger(7, "kept");
    ASSERT_TRUE(defaults->synchronize());
    // The file now holds only the one accepted key, and the dropped bad key is not written back.
    EXPECT_EQ(readPropertyListFile(path), Value(Value::Dictionary{{"kept", 7}}));

    // What setObject refuses can be asked first, so that a caller stores the rest.
    struct Case {
        const char* name;
        Value value;
        bool stored;
    };
    const Case cases[] = {
        {"text", Value::Dictionary{{"caf\xC3\xA9", Value::Array{"ok", 1, Date{0}}}}, true},
        {"a NUL deep inside", Value::Array{Value::Dictionary{{"url", std::string("a\0b", 3)}}}, false},
        {"a key that is not UTF-8", Value::Dictionary{{"\xFF", 1}}, false},
        {"null in a list", Value::Array{1, Value()}, false},
        {"an object", Value::Array{make<Object>()}, false},
        {"null", Value(), false},
    };
    // canStore must agree with setObject in each case, nested values included. The key is removed
    // after each case so the cases stay independent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UserDefaults::canStore(c.value), c.stored);
        defaults->setObject(c.value, "asked");
        EXPECT_EQ(defaults->objectForKey("asked").isNull(), !c.stored);
        defaults->removeObjectForKey("asked");
    }
}

TEST(UserDefaultsTest, AKillDuringSynchronizeLeavesAWholeFileAndNoTemporaryAfterTheNextWrite) {
    fixtures::TempSandbox sandbox;
    std::string folder = stringByAppendingPathComponent(sandbox.home(), "prefs");
    std::string path = stringByAppendingPathComponent(folder, "killed.plist");
    ASSERT_TRUE(createDirectory(folder));
    // What the writer stores with each generation.
    auto payloadOf = [](std::int64_t generation) { return std::string(20000, char('a' + generation % 26)); };

    // Each round spawns a writer and kills it after one to five writes have begun, the count set
    // by round % 5.
    for (int round = 0; round < 24; ++round) {
        // The writer (tests/platform/helpers/UserDefaultsWriter.cpp) says on its standard output when each
        // write begins, and goes on until killed.
        int ready[2];
        // Close-on-exec keeps both pipe ends out of the child. dup2 gives the child a copy of the
        // write end as standard output without that flag.
        ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
        const char* program = PARKDASH_USER_DEFAULTS_WRITER;
        char* const args[] = {const_cast<char*>(program), const_cast<char*>(path.c_str()), nullptr};
        pid_t child = 0;
        const int spawned = ::posix_spawn(&child, program, &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        // The read end is closed here because a failed ASSERT returns from the test.
        if (spawned != 0) ::close(ready[0]);
        ASSERT_EQ(spawned, 0) << program;
        // Killed after a varying number of writes have begun: mostly in the middle of one.
        for (int started = 0; started < 1 + round % 5;) {
            char byte;
            // Each byte read marks one write that has begun. Interrupted reads retry, while end of
            // file or another error stops the wait.
            ssize_t n = ::read(ready[0], &byte, 1);
            if (n == 1) ++started;
            if (n == 0 || (n < 0 && errno != EINTR)) break;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        // The writer must have died from the signal and not finished on its own.
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        if (!fileExists(path)) continue; // killed before the first file was whole
        Value state = readPropertyListFile(path)["state"];
        ASSERT_TRUE(state.isDictionary()) << "round " << round;
        // Payload and generation must come from the same write, which shows the file was replaced
        // whole.
        EXPECT_EQ(state["payload"].asString(), payloadOf(state["generation"].integerValue()))
            << "round " << round;
    }

    // A normal write after the kills must clear leftover temporaries, so only the plist remains in
    // the folder.
    auto defaults = make<UserDefaults>(path);
    defaults->setInteger(1, "after");
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(contentsOfDirectory(folder), std::vector<std::string>{"killed.plist"});
    EXPECT_EQ(readPropertyListFile(path)["after"].intValue(), 1);
}

} // namespace user_defaults_test
