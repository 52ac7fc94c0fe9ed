#include "platform/foundation/Files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "tests/support/TempSandbox.h"

using namespace platform;

TEST(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    fixtures::TempSandbox sandbox;
    std::string folder = stringByAppendingPathComponent(sandbox.home(), "a/b");
    std::string path = stringByAppendingPathComponent(folder, "f.bin");

    ASSERT_TRUE(writeFileAtomically(path, std::string_view("first, longer contents")));
    ASSERT_TRUE(writeFileAtomically(path, Bytes{1, 2, 3}));
    EXPECT_EQ(readFile(path), Bytes({1, 2, 3}));
    EXPECT_EQ(fileSize(path), 3u);
    EXPECT_EQ(contentsOfDirectory(folder), std::vector<std::string>{"f.bin"});
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    ASSERT_TRUE(writeFileAtomically(path, Bytes{}));
    EXPECT_EQ(readFile(path), Bytes{});
}

TEST(FilesTest, FailuresAnswerFalseAndKeepTheOldFile) {
    fixtures::TempSandbox sandbox;
    std::string dir = stringByAppendingPathComponent(sandbox.home(), "dir");
    ASSERT_TRUE(createDirectory(dir));
    LogCapture logs;
    EXPECT_FALSE(writeFileAtomically(dir, std::string_view("x"))); // a folder is in the way
    EXPECT_TRUE(logs.contains("cannot write"));
    EXPECT_TRUE(isDirectory(dir));
    EXPECT_EQ(contentsOfDirectory(sandbox.home()), std::vector<std::string>{"dir"});

    EXPECT_EQ(readFile(stringByAppendingPathComponent(dir, "missing")), std::nullopt);
    EXPECT_EQ(readFile(dir), std::nullopt);
    EXPECT_EQ(modificationTime(stringByAppendingPathComponent(dir, "missing")), std::nullopt);
    EXPECT_FALSE(fileExists(""));
}

TEST(FilesTest, FoldersExistenceRemovalAndTimes) {
    fixtures::TempSandbox sandbox;
    std::string tree = stringByAppendingPathComponent(sandbox.home(), "x/y/z");
    ASSERT_TRUE(createDirectory(tree));
    EXPECT_TRUE(createDirectory(tree)); // already there
    std::string file = stringByAppendingPathComponent(tree, "f");
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("1")));
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(isDirectory(file));
    EXPECT_TRUE(isDirectory(tree));

    const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 500000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_DOUBLE_EQ(*modificationTime(file), 1000000000.5);

    std::string top = stringByAppendingPathComponent(sandbox.home(), "x");
    EXPECT_TRUE(removeItem(top));
    EXPECT_FALSE(fileExists(top));
    EXPECT_TRUE(removeItem(top)); // already gone
}
