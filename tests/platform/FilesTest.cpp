/*
 * Checks the file helpers, each test in a fresh TempSandbox. Atomic whole-file writes must leave
 * no temporary, and missing files, folders or pipes read as nullopt. It also covers folder
 * creation and removal, modification times, moves that never replace, and deep listings. Readers
 * built on top of these (image, font, sound, property list, keyed archive) must refuse a folder or
 * a FIFO with a log line naming the path. LogCapture gathers the log wherever a failure should be
 * reported.
 */
#include "platform/foundation/Files.h"

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/audio/AudioFile.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "tests/support/TempSandbox.h"

namespace files_test {

using namespace platform;

TEST(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    fixtures::TempSandbox sandbox;
    // The folders "a/b" do not exist yet, so the write is expected to create its parent folders.
    std::string folder = stringByAppendingPathComponent(sandbox.home(), "a/b");
    std::string path = stringByAppendingPathComponent(folder, "f.bin");

    ASSERT_TRUE(writeFileAtomically(path, std::string_view("first, longer contents")));
    // The 3-byte write replaces the 22-byte contents whole: a size of 3 shows no old tail remains.
    ASSERT_TRUE(writeFileAtomically(path, Bytes{1, 2, 3}));
    EXPECT_EQ(readFile(path), Bytes({1, 2, 3}));
    EXPECT_EQ(fileSize(path), 3u);
    // Only the target is listed, so no temporary file is left behind.
    EXPECT_EQ(contentsOfDirectory(folder), std::vector<std::string>{"f.bin"});
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Masking keeps only the permission bits, which are expected to be 0644.
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // An empty write still leaves an existing file, read back as empty Bytes rather than nullopt.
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
    // The failed write left no temporary file beside the folder.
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

    // UTIME_OMIT leaves the access time alone and sets the modification time to 1000000000 s plus
    // 500000000 ns, so the read-back must keep the half second.
    const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 500000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_DOUBLE_EQ(*modificationTime(file), 1000000000.5);

    std::string top = stringByAppendingPathComponent(sandbox.home(), "x");
    EXPECT_TRUE(removeItem(top));
    EXPECT_FALSE(fileExists(top));
    // Removing something already gone still counts as success.
    EXPECT_TRUE(removeItem(top)); // already gone
}

TEST(FilesTest, StaleTemporariesOfAPathGoWithItsNextWrite) {
    fixtures::TempSandbox sandbox;
    std::string path = stringByAppendingPathComponent(sandbox.home(), "f.bin");
    // Each "temporary" is just a file written under that name in the sandbox home.
    auto temporary = [&](const std::string& name) {
        std::string p = stringByAppendingPathComponent(sandbox.home(), name);
        EXPECT_TRUE(writeFileAtomically(p, std::string_view("partial")));
        return p;
    };
    temporary("f.bin.tmp-Ab12Cd");     // left by a writer that was killed
    temporary("other.bin.tmp-Ab12Cd"); // another file's
    // A writer still at work holds a lock on its temporary file.
    std::string live = temporary("f.bin.tmp-Live01");
    int fd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // An exclusive flock stands in for a writer still at work on its temporary.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    // This write of f.bin removes the unlocked f.bin temporary but keeps the locked one and the
    // other file's.
    ASSERT_TRUE(writeFileAtomically(path, std::string_view("whole")));
    ::close(fd);
    EXPECT_EQ(contentsOfDirectory(sandbox.home()),
              (std::vector<std::string>{"f.bin", "f.bin.tmp-Live01", "other.bin.tmp-Ab12Cd"}));
    EXPECT_EQ(readFile(path), Bytes({'w', 'h', 'o', 'l', 'e'}));
}

TEST(FilesTest, ReadersRefuseFoldersAndPipesWithALogLine) {
    fixtures::TempSandbox sandbox;
    std::string folder = stringByAppendingPathComponent(sandbox.home(), "folder.png");
    std::string pipe = stringByAppendingPathComponent(sandbox.home(), "pipe.plist");
    ASSERT_TRUE(createDirectory(folder));
    // A named pipe with no writer would block a plain read, so each reader must refuse it by file
    // type.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<const char*, std::function<bool(const std::string&)>> readers[] = {
        {"image", [](const std::string& p) { return !Image::imageWithContentsOfFile(p); }},
        {"font", [](const std::string& p) { return !FontFace::faceWithFile(p); }},
        {"sound", [](const std::string& p) { return !AudioFileReader::open(p); }},
        {"property list", [](const std::string& p) { return readPropertyListFile(p).isNull(); }},
        {"keyed archive",
         [](const std::string& p) { return KeyedUnarchiver::unarchiveObjectWithFile(p).isNull(); }},
        {"bytes", [](const std::string& p) { return !readFile(p); }},
    };
    for (const std::string& path : {folder, pipe}) {
        for (const auto& [what, refuses] : readers) {
            SCOPED_TRACE(std::string(what) + " from " + path);
            LogCapture logs;
            EXPECT_TRUE(refuses(path));
            // Only the bytes reader is not expected to log.
            if (std::string_view(what) != "bytes") {
                EXPECT_TRUE(logs.contains(path));
            }
        }
    }
}

TEST(FilesTest, ModificationTimesMovesAndDeepListings) {
    fixtures::TempSandbox sandbox;
    std::string root = stringByAppendingPathComponent(sandbox.home(), "walk");
    ASSERT_TRUE(createDirectory(root + "/a/b"));
    ASSERT_TRUE(writeFileAtomically(root + "/a/b/f", std::string_view("1")));
    ASSERT_TRUE(writeFileAtomically(root + "/g", std::string_view("2")));
    // Subpaths are relative to the root and include folders. A plain file has none.
    EXPECT_EQ(subpathsOfDirectory(root), (std::vector<std::string>{"a", "a/b", "a/b/f", "g"}));
    EXPECT_TRUE(subpathsOfDirectory(root + "/g").empty());

    EXPECT_TRUE(setModificationTime(root + "/g", 1767225600.25));
    EXPECT_DOUBLE_EQ(*modificationTime(root + "/g"), 1767225600.25);
    // A missing file answers false instead of being created.
    EXPECT_FALSE(setModificationTime(root + "/missing", 1));

    EXPECT_TRUE(moveItem(root + "/g", root + "/a/h"));
    EXPECT_FALSE(fileExists(root + "/g"));
    EXPECT_EQ(readFile(root + "/a/h"), (Bytes{'2'}));
    LogCapture log;
    // The move fails because a file is already there, and the old contents of f stay in place.
    EXPECT_FALSE(moveItem(root + "/a/h", root + "/a/b/f")); // never replaces
    EXPECT_EQ(readFile(root + "/a/b/f"), (Bytes{'1'}));
    EXPECT_TRUE(log.contains("destination exists"));
    EXPECT_FALSE(moveItem(root + "/missing", root + "/x"));
}

} // namespace files_test
