/*
 * Table tests for the path string helpers: splitting off the last component and the extension, and
 * appending either one. The cases cover trailing slashes, repeated slashes, the root and the empty
 * path.
 */
#include "platform/foundation/Paths.h"

#include <gtest/gtest.h>

namespace paths_test {

using namespace platform;

TEST(PathsTest, ComponentsAndExtensions) {
    struct Case {
        const char* path;
        const char* last;
        const char* extension;
        const char* withoutExtension;
        const char* withoutLast;
    };
    // Trailing slashes are dropped before splitting, so "/tmp/lock/" has last component "lock" and
    // parent "/tmp". Only a dot inside the last component starts an extension, so "/dir.d/file"
    // has none, and neither does ".tiff" with its leading dot.
    std::vector<Case> cases = {
        {"/tmp/scratch.tiff", "scratch.tiff", "tiff", "/tmp/scratch", "/tmp"},
        {"/tmp/scratch", "scratch", "", "/tmp/scratch", "/tmp"},
        {"/tmp/", "tmp", "", "/tmp", "/"},
        {"/tmp/lock/", "lock", "", "/tmp/lock", "/tmp"},
        {"scratch///", "scratch", "", "scratch", ""},
        {"/tmp/scratch..tiff", "scratch..tiff", "tiff", "/tmp/scratch.", "/tmp"},
        {"scratch.bundle/", "scratch.bundle", "bundle", "scratch", ""},
        {".tiff", ".tiff", "", ".tiff", ""},
        {"/dir.d/file", "file", "", "/dir.d/file", "/dir.d"},
        {"/tmp//a.b", "a.b", "b", "/tmp//a", "/tmp"},
        {"/", "/", "", "/", "/"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // Puts the failing path into gtest output, since one loop runs every row.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(lastPathComponent(c.path), c.last);
        EXPECT_EQ(pathExtension(c.path), c.extension);
        EXPECT_EQ(stringByDeletingPathExtension(c.path), c.withoutExtension);
        EXPECT_EQ(stringByDeletingLastPathComponent(c.path), c.withoutLast);
    }
}

TEST(PathsTest, Appending) {
    struct Case {
        const char* path;
        const char* component;
        const char* expected;
    };
    // Slashes at the joint merge into one and the component's trailing slash is dropped, so "a//"
    // plus "/b/" gives "a/b"; an empty component leaves the path unchanged.
    std::vector<Case> components = {
        {"/tmp", "scratch.tiff", "/tmp/scratch.tiff"},
        {"/tmp/", "scratch.tiff", "/tmp/scratch.tiff"},
        {"/", "scratch.tiff", "/scratch.tiff"},
        {"", "scratch.tiff", "scratch.tiff"},
        {"a//", "/b/", "a/b"},
        {"/tmp", "", "/tmp"},
        {"a", "b/c", "a/b/c"},
    };
    for (const Case& c : components)
        EXPECT_EQ(stringByAppendingPathComponent(c.path, c.component), c.expected)
            << c.path << " + " << c.component;

    // The extension goes after the last component with trailing slashes dropped, so "/tmp/" gives
    // "/tmp.tiff". An empty path, the root, or an extension holding a slash returns the input
    // unchanged.
    std::vector<Case> extensions = {
        {"/tmp/scratch.old", "tiff", "/tmp/scratch.old.tiff"},
        {"/tmp/scratch.", "tiff", "/tmp/scratch..tiff"},
        {"/tmp/", "tiff", "/tmp.tiff"},
        {"scratch", "tiff", "scratch.tiff"},
        {"", "tiff", ""},
        {"/", "tiff", "/"},
        {"a", "b/c", "a"},
    };
    for (const Case& c : extensions)
        EXPECT_EQ(stringByAppendingPathExtension(c.path, c.component), c.expected)
            << c.path << " + " << c.component;
}

} // namespace paths_test
